// The coordinate list and the traverse field book.

#include "libs/pointstore/field_book_hold.h"
#include "libs/pointstore/point_append.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/tests/store_test.h"
#include "platform/core/constants.h"
#include "platform/files/file_system.h"
#include "platform/files/registry.h"

namespace pointstore_test {
namespace {

using PointListTest = StoreTest;
using FieldBookTest = StoreTest;

std::u16string eda_value(const char16_t* prefix) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\Joken\\EdaNo", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return u"(no key)";
    char16_t data[64] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    LONG rc = RegQueryValueEx(key, prefix, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? std::u16string(data) : u"(none)";
}

// Answers the overwrite question as told and counts the questions.
struct Answer {
    static inline int result = 1;
    static inline bool dont_ask = false;
    static inline int asked = 0;
    static olza::pointstore::OverwriteAnswer prompt(int, const char16_t*) {
        ++asked;
        return {result, dont_ask};
    }
};

TEST_F(PointListTest, FreshListNumbersAndLimits) {
    EXPECT_EQ(JZaNewNo(), 1);
    EXPECT_EQ(JZaGetCnt(), 0);
    EXPECT_EQ(JZaGetLimit(), 10000);
    EXPECT_EQ(JYaGetLimit(), 10000);
    EXPECT_EQ(JZaFindFirst(1), -1);
    for (int bad : {0, 100000, -3})
        EXPECT_EQ(JZaAppendNoName(bad, u"X"), -1) << bad;
    EXPECT_EQ(shown_boxes().size(), 3u);
    EXPECT_EQ(shown_boxes()[0].text, u"座標データがオーバーしました。");
    EXPECT_EQ(shown_boxes()[0].caption, u"エラー");
    EXPECT_EQ(shown_boxes()[0].type, 16u);
}

// The list keeps one record per number: a second record of a number some record carries, by an
// append or by giving a record that number, is refused with its box and changes nothing.
TEST_F(PointListTest, ANumberTheListHoldsGetsNoSecondRecord) {
    ASSERT_EQ(JZaAppendNoName(2, u"K2"), 0);
    ASSERT_EQ(JZaPutXY(0, 1234.5, -678.25), 0);
    ASSERT_EQ(JZaAppendNoName(12345, u"FAR"), 1);
    ASSERT_EQ(JZaAppendNoName(3, u"K3"), 2);
    const std::string before = file(site_file(u"\\MAN\\ZDAT.DAT"));
    struct Case {
        const char* what;
        int (*call)();
    };
    const Case cases[] = {
        {"append", [] { return JZaAppendNoName(2, u""); }},
        {"append above 9999", [] { return JZaAppendNoName(12345, u"FAR"); }},
        {"append with coordinates",
         [] {
             return olza::pointstore::append_point_with_coordinates(3, u"K3", {5.0, 6.0, 7.0});
         }},
        {"another record's number", [] { return JZaPutNoName(2, 2, u"K3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_boxes().clear();
        EXPECT_EQ(c.call(), -1);
        ASSERT_EQ(shown_boxes().size(), 1u);
        EXPECT_EQ(shown_boxes()[0].text, u"指示された点番号は既に登録されています。");
        EXPECT_EQ(shown_boxes()[0].caption, u"エラー");
        EXPECT_EQ(shown_boxes()[0].type, 16u);
    }
    EXPECT_EQ(file(site_file(u"\\MAN\\ZDAT.DAT")), before);
    EXPECT_EQ(JZaGetCnt(), 3);
    EXPECT_EQ(JZaSearchNo(3), 2);
    // A record keeps its own number with a new name, and takes a free one.
    shown_boxes().clear();
    EXPECT_EQ(JZaPutNoName(0, 2, u"K2-NEW"), 0);
    EXPECT_EQ(JZaPutNoName(2, 4, u"K4"), 0);
    EXPECT_EQ(JZaAppendNoName(3, u"K3"), 3) << "3 is free again";
    EXPECT_TRUE(shown_boxes().empty());
    EXPECT_EQ(JZaGetCnt(), 4);
}

// A list written before that rule may hold two records of a number: it loads and lists both, a
// search finds the lower, and the number stays in use until both are gone.
TEST_F(PointListTest, AListWithTwoRecordsOfANumberStillLoads) {
    for (int n : {5, 6, 1, 2, 3, 4})
        ASSERT_GE(JZaAppendNoName(n, u""), 0);
    // Record 1 (number 6) carries number 5 too, as the earlier writer left it.
    std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT");
    std::string bytes = file(zdat);
    const std::string five = le32(5);
    bytes.replace(52 + 4, 4, five);
    put_file(zdat, bytes);
    ASSERT_EQ(JZaInit(), 0);
    EXPECT_EQ(JZaGetCnt(), 6);
    EXPECT_EQ(JZaFindFirst(1), 0);
    EXPECT_EQ(JZaFindNext(0, 1), 1);
    EXPECT_EQ(JZaSearchNo(5), 0);
    EXPECT_EQ(JZaNewNo(), 6);
    ASSERT_EQ(JZaDelete(0), 0);
    EXPECT_EQ(JZaSearchNo(5), 1);
    EXPECT_EQ(JZaNewNo(), 6);
    ASSERT_EQ(JZaDelete(1), 0);
    EXPECT_EQ(JZaNewNo(), 5);
    EXPECT_EQ(JZaSearchNo(5), -1);
    // Renaming moves the mark the same way.
    ASSERT_EQ(JZaPutNoName(2, 5, u""), 0);
    EXPECT_EQ(JZaNewNo(), 1);
    EXPECT_EQ(JZaSearchNo(5), 2);
    ASSERT_EQ(JZaAppendNoName(12345, u""), 0);
    EXPECT_EQ(JZaNewNo(), 1);
    EXPECT_EQ(JZaGetCnt(), 5);
}

TEST_F(PointListTest, SearchByNameComparesThePaddedNameExactly) {
    ASSERT_EQ(JZaAppendNoName(1, u"A1"), 0);
    struct Case {
        const char16_t* name;
        int result;
    };
    const Case cases[] = {{u"A1", 0}, {u"A1              ", 0}, {u"a1", -1}, {u"", -1}, {u"A", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(olza::to_utf8(c.name));
        EXPECT_EQ(JZaSearchName(c.name), c.result);
    }
    WCHAR name[17];
    ASSERT_EQ(JZaGetName(0, name), 0);
    EXPECT_EQ(std::u16string(name), u"A1              ");
    int number = 0;
    ASSERT_EQ(JZaGetNo(0, &number), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(JZaGetNo(1, &number), -1);
    EXPECT_EQ(JZaGetNo(10000, &number), -1);
}

TEST_F(PointListTest, BranchNumbersGoToTheRegistry) {
    ASSERT_GE(JZaAppendNoName(7, u"ST-3"), 0);
    EXPECT_EQ(eda_value(u"ST-"), u"3");
    ASSERT_GE(JZaAppendNoName(8, u"123"), 0);
    ASSERT_GE(JZaAppendNoName(9, u"ABC"), 0);
    EXPECT_EQ(eda_value(u""), u"(none)");
    EXPECT_EQ(eda_value(u"ABC"), u"(none)");
    int r = JZaSearchNo(7);
    ASSERT_EQ(JZaPutNoName(r, 7, u"ST-12"), 0);
    EXPECT_EQ(eda_value(u"ST-"), u"12");
}

TEST_F(PointListTest, MakeNameProposesTheNextName) {
    struct Case {
        int step;
        int down;
        const char16_t* name;
        int result;
        const char16_t* made;
    };
    const Case cases[] = {
        {1, 0, u"P9", 0, u"P10"},   {1, 0, u"A-009", 0, u"A-010"}, {1, 0, u"12", 0, u"13"},
        {1, 1, u"P1", 0, u"P0"},    {1, 1, u"P0", 0, u"P"},        {1, 0, u"P 5", 0, u"P06"},
        {1, 0, u"ABC", -1, u"ABC"}, {0, 0, u"Q7", 0, u"Q8"},       {5, 0, u"X1   ", 0, u"X6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(olza::to_utf8(c.name));
        SetIntJkn(u"NoMov", c.step);
        SetIntJkn(u"NoCount", c.down);
        WCHAR name[17] = {};
        std::u16string in(c.name);
        std::copy(in.begin(), in.end(), name);
        EXPECT_EQ(JZaMakeName(name), c.result);
        EXPECT_EQ(std::u16string(name), c.made);
    }
}

TEST_F(PointListTest, NearlyFullWarnsAndFullRefuses) {
    for (int n = 1; n <= 9990; ++n)
        ASSERT_EQ(JZaAppendNoName(n, u""), n - 1);
    EXPECT_TRUE(shown_boxes().empty());
    ASSERT_EQ(JZaAppendNoName(9991, u""), 9990);
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0].text, u"座標データがオーバーします。");
    EXPECT_EQ(shown_boxes()[0].caption, u"警告");
    EXPECT_EQ(shown_boxes()[0].type, 48u);
    for (int n = 9992; n <= 10000; ++n)
        ASSERT_GE(JZaAppendNoName(n, u""), 0);
    shown_boxes().clear();
    EXPECT_EQ(JZaAppendNoName(10001, u""), -1);
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0].text, u"座標データがオーバーしました。");
    EXPECT_EQ(JZaNewNo(), 10000);
}

TEST_F(PointListTest, CoordinatesZAndTriple) {
    ASSERT_EQ(JZaAppendNoName(1, u"P1"), 0);
    EXPECT_EQ(JZaHasXY(0), -1);
    ASSERT_EQ(JZaPutZ(0, 12.5), 0);
    EXPECT_EQ(JZaHasXY(0), -1);
    EXPECT_EQ(JZaHasZ(0), 0);
    double x = 1, y = 1, z = 0;
    EXPECT_EQ(JZaGetXY(0, &x, &y), -1);
    ASSERT_EQ(JZaGetZ(0, &z), 0);
    EXPECT_EQ(z, 12.5);
    ASSERT_EQ(JZaPutXY(0, 10.0, 20.0), 0);
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 20.0);
    ASSERT_EQ(JZaGetZ(0, &z), 0);
    EXPECT_EQ(z, 12.5);
    double a = 0, b = 0, c = 0;
    EXPECT_EQ(JZaGetAVD(0, &a, &b, &c), -1);
    ASSERT_EQ(JZaPutAVD(0, 1, 2, 3), 0);
    ASSERT_EQ(JZaGetAVD(0, &a, &b, &c), 0);
    EXPECT_EQ(c, 3.0);
    EXPECT_EQ(JZaFindFirst(8), 0);
    EXPECT_EQ(JZaFindNext(0, 8), -1);
    // Free records and indexes outside the list are refused without writing.
    for (int bad : {1, 10000, -1}) {
        EXPECT_EQ(JZaPutXY(bad, 1, 1), -1);
        EXPECT_EQ(JZaPutZ(bad, 1), -1);
        EXPECT_EQ(JZaHasXY(bad), -1);
        EXPECT_EQ(JZaDelete(bad), -1);
    }
}

TEST_F(PointListTest, FreedSlotReusesItsCoordinateRecord) {
    for (int n = 1; n <= 6; ++n)
        ASSERT_EQ(JZaAppendNoName(n, u""), n - 1);
    ASSERT_EQ(JZaPutXY(5, 1.0, 2.0), 0);
    ASSERT_EQ(JZaDelete(5), 0);
    ASSERT_EQ(JZaAppendNoName(50, u"NEW"), 5);
    EXPECT_EQ(JZaHasXY(5), -1);
    ASSERT_EQ(JZaPutXY(5, 3.0, 4.0), 0);
    EXPECT_EQ(file(site_file(u"\\MAN\\ZXYZ.DAT")).size(), 24u);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(5, &x, &y), 0);
    EXPECT_EQ(x, 3.0);
}

// A whole point put in place of the point under its number: the values in a coordinate record no
// record names (the one the point before gave up, once there is one), the record rewritten in
// place; the number's second record in an older list goes.
TEST_F(PointListTest, AWholePointGoesInPlaceOfThePointUnderItsNumber) {
    using olza::pointstore::put_whole_point;
    ASSERT_EQ(olza::pointstore::append_point_with_coordinates(5, u"OLD", {1.0, 2.0, 3.0}), 0);
    ASSERT_EQ(olza::pointstore::append_point_with_coordinates(6, u"SIX", {4.0, 5.0, {}}), 1);
    ASSERT_EQ(JZaPutAVD(0, 7.0, 8.0, 9.0), 0);
    ASSERT_EQ(put_whole_point(5, u"NEW", {std::array{10.0, 20.0}, std::nullopt}, true), 0);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    EXPECT_EQ(x + y, 30.0);
    EXPECT_EQ(JZaGetZ(0, &z), -1);
    EXPECT_EQ(JZaHasAVD(0), -1) << "a copy has no triple";
    EXPECT_EQ(file(site_file(u"\\MAN\\ZXYZ.DAT")).size(), 3 * 24u) << "appended: none to spare";
    ASSERT_EQ(put_whole_point(5, u"AGAIN", {std::nullopt, 6.5}, true), 0);
    ASSERT_EQ(JZaGetZ(0, &z), 0);
    EXPECT_EQ(z, 6.5);
    EXPECT_EQ(JZaHasXY(0), -1);
    EXPECT_EQ(file(site_file(u"\\MAN\\ZXYZ.DAT")).size(), 3 * 24u) << "the record OLD gave up";
    // Without leave to replace, a held number is refused with the store's box.
    EXPECT_EQ(put_whole_point(6, u"X", {}, false), -1);
    EXPECT_EQ(shown_boxes().back().text, u"指示された点番号は既に登録されています。");
    // A number held twice: the first record takes the point, the second goes.
    std::string points = file(site_file(u"\\MAN\\ZDAT.DAT"));
    const int32_t five = 5;
    points.replace(52 + 4, 4, reinterpret_cast<const char*>(&five), 4);
    put_file(site_file(u"\\MAN\\ZDAT.DAT"), points);
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JZaGetCnt(), 2);
    ASSERT_EQ(put_whole_point(5, u"ONE", {std::array{1.5, 2.5}, 3.5}, true), 0);
    EXPECT_EQ(JZaGetCnt(), 1);
    EXPECT_EQ(JZaSearchNo(5), 0);
    // A full table of coordinate records: the point under the number is freed, the new one put in.
    ASSERT_EQ(JZaReset(), 0);
    {
        olza::pointstore::BulkWrites bulk;
        for (int n = 1; n <= 10000; ++n)
            ASSERT_EQ(olza::pointstore::append_point_with_coordinates(n, u"F", {1.0 * n, 2.0, {}}), n - 1);
        ASSERT_TRUE(bulk.finish());
    }
    ASSERT_EQ(put_whole_point(77, u"LAST", {std::array{7.5, 8.5}, 9.5}, true), 76);
    ASSERT_EQ(JZaGetXY(76, &x, &y), 0);
    EXPECT_EQ(x + y, 16.0);
    ASSERT_EQ(JZaGetZ(76, &z), 0);
    EXPECT_EQ(z, 9.5);
    EXPECT_EQ(JZaGetCnt(), 10000);
    EXPECT_EQ(file(site_file(u"\\MAN\\ZXYZ.DAT")).size(), 10000 * 24u);
}

// JZaPutXY used to return 0 when the user declined the overwrite.
TEST_F(PointListTest, DeclinedOverwriteWritesNothingAndReportsIt) {
    olza::pointstore::set_overwrite_prompt(&Answer::prompt);
    SetIntJkn(u"ZhyChk", 1);
    ASSERT_EQ(JZaAppendNoName(1, u"P1"), 0);
    ASSERT_EQ(JZaPutXY(0, 1.0, 2.0), 0);
    ASSERT_EQ(JZaPutZ(0, 3.0), 0);
    Answer::asked = 0;
    Answer::result = IDCANCEL;
    EXPECT_EQ(JZaPutXY(0, 9.0, 9.0), JZA_REFUSED_OVERWRITE);
    EXPECT_EQ(JZaPutZ(0, 9.0), JZA_REFUSED_OVERWRITE);
    EXPECT_EQ(Answer::asked, 1);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(0, &z), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(z, 3.0);
    // A search in between makes the height writable again.
    EXPECT_EQ(JZaPutXY(0, 9.0, 9.0), JZA_REFUSED_OVERWRITE);
    JZaSearchNo(1);
    EXPECT_EQ(JZaPutZ(0, 4.0), 0);
    // Yes writes; the tick against further questions clears ZhyChk even with no.
    Answer::result = IDOK;
    EXPECT_EQ(JZaPutXY(0, 5.0, 6.0), 0);
    Answer::result = IDCANCEL;
    Answer::dont_ask = true;
    EXPECT_EQ(JZaPutXY(0, 7.0, 8.0), JZA_REFUSED_OVERWRITE);
    EXPECT_EQ(GetIntJkn(u"ZhyChk"), 0);
    Answer::dont_ask = false;
    Answer::asked = 0;
    EXPECT_EQ(JZaPutXY(0, 7.0, 8.0), 0);
    EXPECT_EQ(Answer::asked, 0);
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    EXPECT_EQ(x, 7.0);
}

TEST_F(PointListTest, WithoutAScreenTheOverwriteTakesTheDefaultYes) {
    SetIntJkn(u"ZhyChk", 1);
    ASSERT_EQ(JZaAppendNoName(1, u""), 0);
    ASSERT_EQ(JZaPutXY(0, 1.0, 2.0), 0);
    EXPECT_EQ(JZaPutXY(0, 3.0, 4.0), 0);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    EXPECT_EQ(x, 3.0);
}

TEST_F(PointListTest, ReloadRebuildsTheIndex) {
    ASSERT_EQ(JZaAppendNoName(3, u"A"), 0);
    ASSERT_EQ(JZaAppendNoName(4, u"B"), 1);
    ASSERT_EQ(JZaPutXY(1, 1, 1), 0);
    // B carries number 3 too, as a list written before one record per number was kept.
    std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT");
    std::string bytes = file(zdat);
    bytes.replace(52 + 4, 4, le32(3));
    put_file(zdat, bytes);
    ASSERT_EQ(JZaInit(), 0);
    EXPECT_EQ(JZaGetCnt(), 2);
    EXPECT_EQ(JZaSearchNo(3), 0);
    EXPECT_EQ(JZaHasXY(1), 0);
    ASSERT_EQ(JZaDelete(0), 0);
    EXPECT_EQ(JZaNewNo(), 1);
    EXPECT_NE(JZaNewNo(), 3);
}

// While a hold keeps the files open every call is in them when it returns, where another
// reader finds it at once; a reset meanwhile starts new files, and once the hold ends nothing
// keeps them open and a fresh load reads what was written.
TEST_F(PointListTest, AHoldWritesThroughAndLetsGoOfTheFiles) {
    const std::u16string zdat = site_file(u"\\MAN\\ZDAT.DAT"), zxyz = site_file(u"\\MAN\\ZXYZ.DAT"),
                         zavd = site_file(u"\\MAN\\ZAVD.DAT");
    std::string name_p("P", 2); // "P" blank-padded to 16 characters, the NUL, the spare
    for (int i = 0; i < 15; ++i)
        name_p += std::string(" ", 2);
    name_p += zeros(4);
    auto other_reader = [](const std::u16string& path, size_t at) {
        HANDLE h = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return -1.0;
        double v = 0;
        DWORD got = 0;
        SetFilePointer(h, static_cast<LONG>(at), nullptr, FILE_BEGIN);
        bool read = ReadFile(h, &v, sizeof v, &got, nullptr) && got == sizeof v;
        CloseHandle(h);
        return read ? v : -1.0;
    };
    {
        olza::pointstore::PointListHold held;
        ASSERT_EQ(JZaAppendNoName(7, u"P"), 0);
        EXPECT_EQ(record(zdat, 0, 52), le32(1) + le32(7) + name_p + le32(-1) + le32(-1));
        ASSERT_EQ(JZaPutXY(0, 1.5, 2.5), 0);
        EXPECT_EQ(record(zdat, 0, 52), le32(3) + le32(7) + name_p + le32(0) + le32(-1));
        EXPECT_EQ(file(zxyz), f64(1.5) + f64(2.5) + zeros(8));
        EXPECT_EQ(other_reader(zxyz, 8), 2.5);
        ASSERT_EQ(JZaPutXY(0, 3.5, 4.5), 0); // in place, through the handle kept open
        ASSERT_EQ(JZaPutZ(0, 9.0), 0);
        EXPECT_EQ(file(zxyz), f64(3.5) + f64(4.5) + f64(9.0));
        EXPECT_EQ(other_reader(zxyz, 0), 3.5);
        ASSERT_EQ(JZaPutAVD(0, 1.0, 2.0, 3.0), 0);
        EXPECT_EQ(file(zavd), f64(1.0) + f64(2.0) + f64(3.0));
        ASSERT_EQ(JZaPutNoName(0, 8, u"P"), 0);
        EXPECT_EQ(record(zdat, 0, 52), le32(15) + le32(8) + name_p + le32(0) + le32(0));
        double x = 0, y = 0;
        ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
        EXPECT_EQ(y, 4.5);
        EXPECT_FALSE(DeleteFile(zxyz.c_str())); // the platform's sharing rule: it is held open

        ASSERT_EQ(JZaReset(), 0);
        EXPECT_FALSE(exists(zxyz));
        ASSERT_EQ(JZaAppendNoName(5, u"P"), 0);
        ASSERT_EQ(JZaPutXY(0, 6.0, 7.0), 0);
        EXPECT_EQ(file(zxyz), f64(6.0) + f64(7.0) + zeros(8));
        EXPECT_EQ(other_reader(zxyz, 0), 6.0);
    }
    ASSERT_EQ(JZaInit(), 0);
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(5), &x, &y), 0);
    EXPECT_EQ(x, 6.0);
    EXPECT_EQ(y, 7.0);
    {
        olza::pointstore::PointListHold held;
        ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    }
    EXPECT_TRUE(DeleteFile(zxyz.c_str()));
    EXPECT_TRUE(DeleteFile(zdat.c_str()));
}

TEST_F(FieldBookTest, SetsAreFoundByTheirThreeNumbersInOrder) {
    EXPECT_EQ(JYaGetCnt(), 0);
    EXPECT_EQ(JYaFindFirst(1), -1);
    ASSERT_EQ(JYaAppendNo(1, 2, 3), 0);
    EXPECT_EQ(JYaSearchNo(1, 2, 3), 0);
    EXPECT_EQ(JYaSearchNo(1, 3, 2), -1);
    EXPECT_EQ(JYaSearchNo(0, 2, 3), -1);
    int s = 0, b = 0, t = 0;
    ASSERT_EQ(JYaGetNo(0, &s, &b, &t), 0);
    EXPECT_EQ(s * 100 + b * 10 + t, 123);
    EXPECT_EQ(JYaGetNo(1, &s, &b, &t), -1);
    ASSERT_EQ(JYaPutNo(0, 4, 5, 6), 0);
    EXPECT_EQ(JYaSearchNo(4, 5, 6), 0);
    EXPECT_EQ(JYaPutNo(1, 4, 5, 6), -1);
    EXPECT_EQ(JYaAppendNo(1, 2, 100000), -1);
    EXPECT_EQ(shown_boxes().back().text, u"野帳データがオーバーしました。");
}

TEST_F(FieldBookTest, BothGroupsShareOneRecordAndASlotIsReused) {
    ASSERT_EQ(JYaAppendNo(1, 2, 3), 0);
    ASSERT_EQ(JYaPutAVD(0, 10.0, 20.0, 30.0), 0);
    ASSERT_EQ(JYaPutIHFS(0, 1.5, 1.6), 0);
    EXPECT_EQ(JYaHasAVD(0), 0);
    EXPECT_EQ(JYaHasIHFS(0), 0);
    EXPECT_EQ(file(site_file(u"\\TRV\\YAVD.DAT")).size(), 40u);
    double h = 0, v = 0, d = 0, ih = 0, th = 0;
    ASSERT_EQ(JYaGetAVD(0, &h, &v, &d), 0);
    ASSERT_EQ(JYaGetIHFS(0, &ih, &th), 0);
    EXPECT_EQ(d, 30.0);
    EXPECT_EQ(th, 1.6);
    EXPECT_EQ(JYaFindFirst(4), 0);

    ASSERT_EQ(JYaDelete(0), 0);
    EXPECT_EQ(JYaGetCnt(), 0);
    ASSERT_EQ(JYaAppendNo(7, 8, 9), 0);
    EXPECT_EQ(JYaHasAVD(0), -1);
    EXPECT_EQ(JYaGetAVD(0, &h, &v, &d), -1);
    ASSERT_EQ(JYaPutAVD(0, 11.0, 21.0, 31.0), 0);
    EXPECT_EQ(file(site_file(u"\\TRV\\YAVD.DAT")).size(), 40u);
    ASSERT_EQ(JYaInit(), 0);
    ASSERT_EQ(JYaGetAVD(0, &h, &v, &d), 0);
    EXPECT_EQ(h, 11.0);
    EXPECT_EQ(JYaGetCnt(), 1);
}

// Where each set's values live is known without reading YINF.DAT, for free sets too: after a
// reload, values written again and a set reused both go over their own value records.
TEST_F(FieldBookTest, ValuesGoToTheSetsOwnRecordAfterAReload) {
    ASSERT_EQ(JYaAppendNo(1, 2, 3), 0);
    ASSERT_EQ(JYaAppendNo(4, 5, 6), 1);
    ASSERT_EQ(JYaPutAVD(1, 10.0, 20.0, 30.0), 0); // value record 0
    ASSERT_EQ(JYaPutAVD(0, 11.0, 21.0, 31.0), 0); // value record 1
    ASSERT_EQ(JYaDelete(1), 0);
    ASSERT_EQ(JYaInit(), 0);
    ASSERT_EQ(JYaPutAVD(0, 12.0, 22.0, 32.0), 0);
    ASSERT_EQ(JYaAppendNo(7, 8, 9), 1);
    EXPECT_EQ(JYaHasAVD(1), -1);
    ASSERT_EQ(JYaPutAVD(1, 13.0, 23.0, 33.0), 0);
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        EXPECT_EQ(file(site_file(u"\\TRV\\YAVD.DAT")), f64(13.0) + f64(23.0) + f64(33.0) + zeros(16) +
                                                           f64(12.0) + f64(22.0) + f64(32.0) + zeros(16));
        double h = 0, v = 0, d = 0;
        ASSERT_EQ(JYaGetAVD(0, &h, &v, &d), 0);
        EXPECT_EQ(d, 32.0);
        ASSERT_EQ(JYaGetAVD(1, &h, &v, &d), 0);
        EXPECT_EQ(d, 33.0);
        ASSERT_EQ(JYaInit(), 0);
    }
}

// While a hold keeps the files open every call is in them when it returns, a reset meanwhile
// starts new files, and once the hold ends nothing keeps them open.
TEST_F(FieldBookTest, AHoldWritesThroughAndLetsGoOfTheFiles) {
    const std::u16string yinf = site_file(u"\\TRV\\YINF.DAT"), yavd = site_file(u"\\TRV\\YAVD.DAT");
    {
        olza::pointstore::FieldBookHold held;
        ASSERT_EQ(JYaAppendNo(1, 2, 3), 0);
        EXPECT_EQ(record(yinf, 0, 20), le32(1) + le32(1) + le32(2) + le32(3) + le32(-1));
        ASSERT_EQ(JYaPutAVD(0, 10.0, 20.0, 30.0), 0);
        EXPECT_EQ(record(yinf, 0, 20), le32(3) + le32(1) + le32(2) + le32(3) + le32(0));
        EXPECT_EQ(file(yavd), f64(10.0) + f64(20.0) + f64(30.0) + zeros(16));
        EXPECT_FALSE(DeleteFile(yavd.c_str())); // the platform's sharing rule: it is held open

        ASSERT_EQ(JYaReset(), 0);
        EXPECT_FALSE(std::filesystem::exists(host(yavd)));
        ASSERT_EQ(JYaAppendNo(4, 5, 6), 0);
        ASSERT_EQ(JYaPutAVD(0, 11.0, 21.0, 31.0), 0);
        EXPECT_EQ(record(yinf, 0, 20), le32(3) + le32(4) + le32(5) + le32(6) + le32(0));
        EXPECT_EQ(file(yavd), f64(11.0) + f64(21.0) + f64(31.0) + zeros(16));
    }
    EXPECT_TRUE(DeleteFile(yavd.c_str()));
    EXPECT_TRUE(DeleteFile(yinf.c_str()));
}

TEST_F(FieldBookTest, NearlyFullWarnsAndFullRefuses) {
    for (int i = 0; i < 9990; ++i)
        ASSERT_EQ(JYaAppendNo(1 + i % 99999, 2, 3), i);
    EXPECT_TRUE(shown_boxes().empty());
    ASSERT_EQ(JYaAppendNo(1, 2, 4), 9990);
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0].text, u"野帳データがオーバーします。");
    EXPECT_EQ(shown_boxes()[0].type, 48u);
    for (int i = 9991; i < 10000; ++i)
        ASSERT_EQ(JYaAppendNo(5, 6, 7), i);
    EXPECT_EQ(JYaAppendNo(5, 6, 8), -1);
    EXPECT_EQ(shown_boxes().back().text, u"野帳データがオーバーしました。");
    EXPECT_EQ(shown_boxes().back().type, 16u);
}

} // namespace
} // namespace pointstore_test
