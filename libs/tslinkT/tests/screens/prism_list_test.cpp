// The prism list file: reading rules and the written bytes against bytes written out by hand,
// and a save that cannot complete leaving the previous file in place.

#include "libs/tslinkT/screens/prism_list.h"
#include "libs/tslinkT/tests/screens/screen_kit.h"

#include "platform/core/constants.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/power_cut.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<PrismEntry>;

using screen_kit::read_file;

TEST(PrismListFile, ReadingRules) {
    const std::string eleven = [] {
        std::string s;
        for (int i = 0; i < 11; ++i)
            s += "P" + std::to_string(i) + "," + std::to_string(i) + ",\r\n";
        return s;
    }();
    Entries ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i)), i});
    const struct {
        const char* what;
        std::string bytes;
        Entries expected;
    } cases[] = {
        {"constant as written", "Standard,-30,\r\n", {{u"Standard", -30}}},
        {"constant clamped", "Mini,1200,\r\nDeep,-5000,x\r\n", {{u"Mini", 999}, {u"Deep", -999}}},
        {"one comma and none skipped", "Bad,5\r\nNoComma\r\nGood,7,\r\n", {{u"Good", 7}}},
        {"leading digits only", "A, 12mm,\r\nB,x,\r\n", {{u"A", 12}, {u"B", 0}}},
        {"name cut to 20", "ABCDEFGHIJKLMNOPQRSTUVWXYZ,1,\r\n", {{u"ABCDEFGHIJKLMNOPQRST", 1}}},
        {"Shift-JIS name", "\xCC\xDF\xD8\xBD\xDE\xD1,-30,\r\n", {{u"ﾌﾟﾘｽﾞﾑ", -30}}},
        {"an eleventh line ignored", eleven, ten},
        {"unterminated last line lost", "A,1,\r\nB,2,", {{u"A", 1}}},
        {"a line over 512 bytes ends the reading",
         "A,1,\r\n" + std::string(600, 'x') + ",2,\r\nC,3,\r\n",
         {{u"A", 1}}},
        {"LF alone ends a line", "A,1,\nB,2,\n", {{u"A", 1}, {u"B", 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParsePrismList(c.bytes), c.expected);
    }
}

TEST(PrismListFile, WrittenBytes) {
    EXPECT_EQ(FormatPrismList({{u"Standard", -30}, {u"ﾐﾆ", 0}, {u"Big", 999}}),
              "Standard,-30,\r\n\xD0\xC6,0,\r\nBig,999,\r\n");
    EXPECT_EQ(FormatPrismList({}), "");
}

class PrismListSave : public olza::testkit::DeviceTest {};

TEST_F(PrismListSave, SavesLoadsAndAFailedSaveKeepsTheOldFile) {
    const std::u16string path = u"\\prism.prm";
    PrismList list;
    list.Load(path); // no file: empty
    EXPECT_TRUE(list.Entries().empty());
    ASSERT_TRUE(list.Add({u"Standard", -30}));
    ASSERT_TRUE(list.Add({u"Mini", 17}));
    ASSERT_TRUE(list.Save(path));
    EXPECT_EQ(read_file(path), "Standard,-30,\r\nMini,17,\r\n");
    PrismList again;
    again.Load(path);
    EXPECT_EQ(again.Entries(), list.Entries());

    // A write of the new list fails (a full disk): nothing changes.
    list.Remove(0);
    olza::file_ops::inject({olza::FileOp::write, 1, ENOSPC, 3});
    EXPECT_FALSE(list.Save(path));
    olza::file_ops::reset();
    EXPECT_EQ(read_file(path), "Standard,-30,\r\nMini,17,\r\n");
    EXPECT_TRUE(list.Save(path));
    EXPECT_EQ(read_file(path), "Mini,17,\r\n");

    // A folder that does not exist: false, no file.
    EXPECT_FALSE(list.Save(u"\\nowhere\\prism.prm"));
    EXPECT_EQ(read_file(u"\\nowhere\\prism.prm"), "<none>");

    // Full at ten.
    list.Clear();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(list.Add({u"P", i}));
    EXPECT_FALSE(list.Add({u"P", 10}));
    EXPECT_TRUE(DeletePrismList(path));
    EXPECT_EQ(read_file(path), "<none>");
}

// A power cut while the list is saved leaves the old list or the new one, never a list cut
// short (whose last constant could read as another number).
TEST_F(PrismListSave, APowerCutLeavesTheOldListOrTheNew) {
    const std::u16string path = u"\\prism.prm";
    PrismList list;
    ASSERT_TRUE(list.Add({u"Standard", -30}));
    ASSERT_TRUE(list.Save(path));
    ASSERT_TRUE(list.Add({u"Mini", -17}));
    olza::testkit::PowerCut cut(root());
    cut.call([&] { EXPECT_TRUE(list.Save(path)); });
    size_t states = 0;
    cut.each_state([&](const olza::testkit::PowerCut::Cut& at) {
        ++states;
        const std::string now = read_file(path);
        if (at.returned == 1) {
            EXPECT_EQ(now, "Standard,-30,\r\nMini,-17,\r\n");
        } else {
            EXPECT_TRUE(now == "Standard,-30,\r\n" || now == "Standard,-30,\r\nMini,-17,\r\n") << now;
        }
    });
    EXPECT_GT(states, 2u);
    EXPECT_TRUE(DeletePrismList(path));
}

} // namespace
