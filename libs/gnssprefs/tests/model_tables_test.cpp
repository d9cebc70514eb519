// The receiver and antenna tables through their exports, and every export by its plain name.

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/gnssprefs/model_tables.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <string>

namespace olza::gnssprefs::test {
namespace {

// Reads the receiver and antenna tables through the exported functions and checks the row counts,
// sample rows, indexes just outside the tables and lookups by antenna code. Output variables are
// filled with marker values before the calls, which shows whether a function wrote to them or left
// them alone. The last test finds the exports by name in the loaded library.
TEST(ModelTables, ReceiverRowsAndBounds) {
    ASSERT_EQ(GetRcvCnt(), 15);
    struct Case {
        int index;
        int result;
        int code;
        std::u16string name;
    } cases[] = {
        {0, 0, 26, u"Velmar 10"},  {3, 0, 50, u"Velmar 20-GNSS"},
        {4, 0, 115, u"Velmar 30"}, {14, 0, 80, u"Velmar 70-3"},
        {15, -1, 777, u""},        {-1, -1, 777, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The marker must survive an index outside the table, while the name is emptied.
        int code = 777;
        WCHAR name[260] = u"untouched";
        EXPECT_EQ(GetRcvList(c.index, &code, name), c.result);
        EXPECT_EQ(code, c.code); // untouched outside the table
        EXPECT_EQ(std::u16string(name), c.name);
    }
    // Codes are the receivers' model numbers and never repeat.
    std::set<int> codes;
    // insert reports false in second when the code is already in the set.
    for (const GpsRcvEntry& row : receiver_models())
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
}

TEST(ModelTables, AntennaRowsAndLookups) {
    ASSERT_EQ(GetAntCnt(), 13);
    struct Case {
        int index;
        int result;
        int code;
        std::u16string name;
    } rows[] = {
        {0, 0, 0, u"Unknown External"},
        {5, 0, 265, u"Sirocan Geodetic 2 RoHS"},
        {12, 0, 381, u"Velmar 70-3 Internal"},
        {13, -1, 0, u""},
        {-1, -1, 0, u""},
    };
    for (const Case& c : rows) {
        SCOPED_TRACE(c.index);
        // Unlike the receiver list, the antenna list sets the code to 0 outside the table. Row 0
        // also has code 0, so only the result of -1 tells the two apart.
        int code = 777;
        WCHAR name[260] = u"untouched";
        EXPECT_EQ(GetAntList(c.index, &code, name), c.result);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(std::u16string(name), c.name);
    }

    struct Lookup {
        int code;
        int row;
        std::u16string name;
        std::u16string short_code;
        double offset;
    } lookups[] = {
        {0, 0, u"Unknown External", u"E", 0.0},
        {86, 2, u"Sirocan Geodetic", u"GZ", 0.053},      // 0.05326 to three decimals
        {184, 3, u"Sirocan - Model 2", u"KS", 0.084},    // 0.0843
        {185, 4, u"Sirocan Geodetic 2", u"GS", 0.085},   // 0.08546
        {97, 6, u"Velmar 50/40 Internal", u"K4", 0.065}, // 0.0649
        {381, 12, u"Velmar 70-3 Internal", u"K7", 0.065},
        {1, -1, u"", u"", 0.0},
        {26, -1, u"", u"", 0.0}, // a receiver code is no antenna
    };
    for (const Lookup& c : lookups) {
        SCOPED_TRACE(c.code);
        WCHAR text[260] = u"untouched";
        EXPECT_EQ(GetAntName(c.code, text), c.row);
        EXPECT_EQ(std::u16string(text), c.name);
        // Without the refill, an empty text left by GetAntName for an unknown code would pass as
        // the answer of GetAntCode.
        std::u16string(u"untouched").copy(text, 10);
        EXPECT_EQ(GetAntCode(c.code, text), c.row);
        EXPECT_EQ(std::u16string(text), c.short_code);
        // A negative start value proves that 0.0 was written, also for an unknown code.
        double offset = -1.0;
        EXPECT_EQ(GetAntOffs(c.code, &offset), c.row);
        EXPECT_DOUBLE_EQ(offset, c.offset);
    }
}

TEST(ModelTables, ExportsByPlainName) {
    const char* names[] = {"GetRcvCnt",         "GetRcvList", "GetAntCnt",    "GetAntList",    "GetAntName",
                           "GetAntCode",        "GetAntOffs", "GnssprefsSet", "DgnssprefsSet", "GpsTelSet",
                           "GetGpsJknZahyoKei", "GpsPortGet", "GpsPortSet"};
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in the process,
    // so the names are looked up in the copy under test. The handle still counts as a reference,
    // hence the dlclose.
    void* library = dlopen("libgnssprefs.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    for (const char* name : names)
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

} // namespace
} // namespace olza::gnssprefs::test
