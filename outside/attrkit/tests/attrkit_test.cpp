// The attribute file: lines read into 80-byte records, look-ups, and the choice screen.

#include "outside/attrkit/attr_file.h"
#include "outside/attrkit/attrkit.h"
#include "outside/attrkit/attrkit_resource.h"

#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using olza::testkit::on_next_modal;

TEST(AttrFile, LinesToRecords) {
    struct Case {
        const char* line;
        bool ok;
        int number = 0, klass = 0, mark = 0, layer = 0, colour = 0;
        const char* name = "";
    } cases[] = {
        {"12,13,0,\x8B\xAB\x8A\x45,2,7", true, 12, 13, 0, 2, 7, "\x8B\xAB\x8A\x45"},
        {" 5 , 15 , 3 , mark , 0 , 1\r", true, 5, 15, 3, 0, 1, "mark"},
        // 23 bytes of name: cut to 22.
        {"1,18,0,ABCDEFGHIJKLMNOPQRSTUVW,0,0", true, 1, 18, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUV"},
        // 21 single bytes and a double-byte character: the character does not fit whole.
        {"1,18,0,ABCDEFGHIJKLMNOPQRSTU\x8B\xAB,0,0", true, 1, 18, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTU"},
        {"", false},
        {"; comment", false},
        {"1,2,3", false},
        {"x,13,0,a,0,0", false},
        {"1,300,0,a,0,0", false},
    };
    for (const Case& c : cases) {
        auto r = olza::attrkit::ParseLine(c.line);
        ASSERT_EQ(r.has_value(), c.ok) << c.line;
        if (!r)
            continue;
        EXPECT_EQ(r->number, c.number);
        EXPECT_EQ(r->classCode, c.klass);
        EXPECT_EQ(r->mark, c.mark);
        EXPECT_EQ(r->layer, c.layer);
        EXPECT_EQ(r->colour, c.colour);
        EXPECT_STREQ(r->name, c.name);
    }
}

TEST(AttrFile, ClassNumbers) {
    for (int code : {13, 15, 18})
        EXPECT_EQ(CnvZukeiNo(code), code);
    for (int code : {0, 1, 14, 255})
        EXPECT_EQ(CnvZukeiNo(code), 0);
}

class AttrScreen : public olza::testkit::ScreenTest {
protected:
    void WriteFile(std::string_view bytes) {
        write_host(root() / "Disk" / "olzadata" / "ZOKUSEI.TXT", bytes);
    }
};

TEST_F(AttrScreen, LoadAndLookUp) {
    EXPECT_EQ(JZokuseiFileLoad(), 0); // no file: an empty list
    int code = 3;
    EXPECT_EQ(JZokuseiFileSelect(&code), 1);
    EXPECT_EQ(code, 3);
    WriteFile("10,13,0,road,1,2\r\n20,15,4,pole,0,3\r\nbad line\r\n");
    ASSERT_EQ(JZokuseiFileLoad(), 2);
    EXPECT_EQ(JZokuseiFileCntGet(), 2);
    AttrRecord r{};
    ASSERT_EQ(JZokuseiFileZnoGet(20, &r), 0);
    EXPECT_EQ(r.mark, 4);
    EXPECT_STREQ(r.name, "pole");
    EXPECT_EQ(JZokuseiFileZnoGet(30, &r), -1);
    ASSERT_EQ(JZokuseiFileIdxGet(0, &r), 0);
    EXPECT_EQ(r.number, 10);
    EXPECT_EQ(JZokuseiFileIdxGet(2, &r), -1);
}

TEST_F(AttrScreen, SelectPicksOrCancels) {
    WriteFile("10,13,0,\x93\xB9\x98\x48,1,2\r\n20,15,4,pole,0,3\r\n");
    ASSERT_EQ(JZokuseiFileLoad(), 2);
    int code = 10;
    on_next_modal([](HWND screen) {
        HWND list = olza::testkit::find_control(screen, IDC_ATTR_LIST);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0); // the current code preselected
        SendMessage(list, LB_SETCURSEL, 1, 0);
        olza::testkit::save_screenshot("attrkit_select");
        olza::testkit::tap(olza::testkit::find_control(screen, IDOK));
    });
    EXPECT_EQ(JZokuseiFileSelect(&code), 0);
    EXPECT_EQ(code, 20);
    on_next_modal([](HWND screen) { olza::testkit::tap(olza::testkit::find_control(screen, IDCANCEL)); });
    EXPECT_EQ(JZokuseiFileSelect(&code), 1);
    EXPECT_EQ(code, 20);
}

} // namespace
