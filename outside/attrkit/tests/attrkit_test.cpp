// The attribute file: lines read into 80-byte records, look-ups, and the choice screen.

#include "outside/attrkit/attr_file.h"
#include "outside/attrkit/attrkit.h"
#include "outside/attrkit/attrkit_resource.h"

#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <cstring>
#include <string>

namespace {

using olza::testkit::on_next_modal;

TEST(AttrFile, LinesToRecords) {
    struct Case {
        std::string_view line;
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
        // A first byte of a two-byte character at the end or before a byte that cannot follow
        // it: the half character goes (a blank after it is no part of a character).
        {"1,18,0,\x8B\xAB\x8A,0,0", true, 1, 18, 0, 0, 0, "\x8B\xAB"},
        {"1,18,0,A\x8A\tB\x8A\t,0,0", true, 1, 18, 0, 0, 0, "A\tB"},
        {"1,18,0,\x8A\tB,0,0", true, 1, 18, 0, 0, 0, "B"},
        // Cut after a blank or a CR: it goes too.
        {"1,18,0,ABCDEFGHIJKLMNOPQRSTU \x8B\xAB,0,0", true, 1, 18, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTU"},
        {"1,18,0,ABCDEFGHIJKLMNOPQRSTU\rV,0,0", true, 1, 18, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTU"},
        // A zero byte ends the name, and the blanks before it go as at its end.
        {std::string_view("1,18,0,AB \0CD,0,0", 17), true, 1, 18, 0, 0, 0, "AB"},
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

TEST(AttrFile, ClassNamesAndNameTexts) {
    const struct {
        int number;
        const char16_t* name;
    } names[] = {{13, u"線"}, {15, u"記号"}, {18, u"文字"}, {0, u"属性なし"}, {14, u"属性なし"}};
    for (const auto& n : names) {
        WCHAR text[8] = {};
        EXPECT_EQ(GetZukeiName(n.number, text), static_cast<int>(std::u16string_view(n.name).size()));
        EXPECT_EQ(std::u16string(text), n.name) << n.number;
    }
    // A full name field without its end: only its 23 bytes are read.
    AttrRecord r{};
    std::memset(r.name, 'A', sizeof r.name);
    r.layer = 'Z';
    WCHAR text[40] = {};
    EXPECT_EQ(JCharToTChar(r.name, text, 40), 23);
    EXPECT_EQ(std::u16string(text), std::u16string(23, u'A'));
    // Shift-JIS to display text, cut to the limit with its end.
    EXPECT_EQ(JCharToTChar("\x93\xB9\x98\x48", text, 40), 2);
    EXPECT_EQ(std::u16string(text), u"道路");
    EXPECT_EQ(JCharToTChar("ABCDEF", text, 4), 3);
    EXPECT_EQ(std::u16string(text), u"ABC");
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

TEST_F(AttrScreen, AFifoOrAHugeFileInThePlaceOfTheFileNeitherHangsNorFillsMemory) {
    const auto path = root() / "Disk" / "olzadata" / "ZOKUSEI.TXT";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(JZokuseiFileLoad(), 0); // refused at once: nobody ever writes to it
    std::filesystem::remove(path);
    // 8 MB of lines: read up to the limit, whole lines only.
    std::string line = "10,13,0,road,1,2\r\n";
    std::string bytes;
    for (size_t i = 0; bytes.size() < (8u << 20); ++i)
        bytes += line;
    WriteFile(bytes);
    const int loaded = JZokuseiFileLoad();
    EXPECT_GT(loaded, 100000);
    EXPECT_LE(loaded, static_cast<int>((4u << 20) / line.size()));
    AttrRecord r{};
    ASSERT_EQ(JZokuseiFileIdxGet(loaded - 1, &r), 0);
    EXPECT_STREQ(r.name, "road");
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

namespace {

TEST(AttrFile, WrittenFileReadsBack) {
    const std::string bytes = "10,13,0,\x93\xB9\x98\x48,1,2\r\n20,15,4,pole,0,3\r\n";
    const auto list = olza::attrkit::ParseFile(bytes);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(olza::attrkit::FormatFile(list), bytes);
}

// The editor: a row changed through its fields, a bad value refused, a row deleted, a new row
// added, and the file written and loaded again.
TEST_F(AttrScreen, EditorChangesAddsDeletesAndSaves) {
    WriteFile("10,13,0,road,1,2\r\n20,15,4,pole,0,3\r\n");
    ASSERT_EQ(JZokuseiFileLoad(), 2);
    std::u16string refused;
    on_next_modal([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_ATTR_LIST);
        SendMessage(list, LB_SETCURSEL, 0, 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_ATTR_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        olza::testkit::pump();
        EXPECT_EQ(olza::testkit::text_of(GetDlgItem(d, IDC_ATTR_NUMBER)), u"10");
        EXPECT_EQ(olza::testkit::text_of(GetDlgItem(d, IDC_ATTR_NAME)), u"road");
        SetWindowText(GetDlgItem(d, IDC_ATTR_NAME), u"道路");
        SetWindowText(GetDlgItem(d, IDC_ATTR_LAYER), u"5");
        olza::testkit::tap(GetDlgItem(d, IDC_ATTR_PUT));
        // A class above 255 and a name with a comma are refused.
        SetWindowText(GetDlgItem(d, IDC_ATTR_CLASS), u"999");
        olza::testkit::answer_next_message_box(IDOK, &refused);
        olza::testkit::tap(GetDlgItem(d, IDC_ATTR_PUT));
        SetWindowText(GetDlgItem(d, IDC_ATTR_CLASS), u"13");
        SetWindowText(GetDlgItem(d, IDC_ATTR_NAME), u"a,b");
        olza::testkit::answer_next_message_box(IDOK);
        olza::testkit::tap(GetDlgItem(d, IDC_ATTR_PUT));
        // Row 2 deleted; a new number 30 added.
        SendMessage(list, LB_SETCURSEL, 1, 0);
        olza::testkit::tap(GetDlgItem(d, IDC_ATTR_DELETE));
        SetWindowText(GetDlgItem(d, IDC_ATTR_NUMBER), u"30");
        SetWindowText(GetDlgItem(d, IDC_ATTR_CLASS), u"18");
        SetWindowText(GetDlgItem(d, IDC_ATTR_NAME), u"label");
        olza::testkit::tap(GetDlgItem(d, IDC_ATTR_PUT));
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
        olza::testkit::tap(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(JZokuseiFileEdit(), 0);
    EXPECT_EQ(refused, u"属性の値が正しくありません。");
    EXPECT_EQ(read_host(root() / "Disk" / "olzadata" / "ZOKUSEI.TXT"),
              "10,13,0,\x93\xB9\x98\x48,5,2\r\n30,18,0,label,5,2\r\n");
    EXPECT_EQ(JZokuseiFileCntGet(), 2);
    AttrRecord r{};
    ASSERT_EQ(JZokuseiFileZnoGet(30, &r), 0);
    EXPECT_EQ(r.classCode, 18);
    // Cancel keeps file and list.
    on_next_modal([](HWND d) { olza::testkit::tap(GetDlgItem(d, IDCANCEL)); });
    EXPECT_EQ(JZokuseiFileEdit(), 1);
    EXPECT_EQ(JZokuseiFileCntGet(), 2);
}

} // namespace
