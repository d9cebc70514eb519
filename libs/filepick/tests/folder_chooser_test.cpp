// The folder chooser: walking the folders, the folder shown as the answer, and the list actions
// it shares with the file chooser.

#include "libs/filepick/tests/chooser_test_env.h"

namespace olza::filepick::test {
namespace {

class FolderChooserTest : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        folder("Disk/images/site-10");
        folder("Disk/images/site-2");
        folder("Disk/images/site-2/day 1");
        file("Disk/images/list.txt");
    }

    static int run(WCHAR (&folder_buffer)[MAX_PATH], std::function<void(HWND dialog, HWND list)> script) {
        return with_screen([&] { return JFolderList(folder_buffer); },
                           [&](HWND dialog) { script(dialog, list_of(dialog)); });
    }

    static void put(WCHAR (&buffer)[MAX_PATH], std::u16string_view text) {
        std::fill(std::begin(buffer), std::end(buffer), u'\0');
        std::copy(text.begin(), text.end(), buffer);
    }
};

TEST_F(FolderChooserTest, ListsFoldersOnlyAndAnswersTheFolderShown) {
    WCHAR chosen[MAX_PATH] = {};
    put(chosen, u"\\Disk\\images");
    int result = run(chosen, [&](HWND dialog, HWND list) {
        EXPECT_EQ(text_of(item(dialog, IDC_TITLE)), u"フォルダ選択");
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\Disk\\images");
        EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"site-10\\", u"site-2\\"}));
        testkit::save_screenshot("filepick_folder");
        double_tap_row(list, row_named(list, u"site-2"));
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\Disk\\images\\site-2");
        advance(1000);
        // A folder selected but not opened is not the answer: the folder shown is.
        tap_row(list, row_named(list, u"day 1"));
        tap(item(dialog, IDOK));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::u16string(chosen), u"\\Disk\\images\\site-2");

    // Up from a folder right below the root shows the root; its answer is the empty text.
    put(chosen, u"\\Disk");
    result = run(chosen, [&](HWND dialog, HWND list) {
        tap(item(dialog, IDC_PARENT_FOLDER));
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\");
        EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"Disk\\", u"My Documents\\"}));
        tap(item(dialog, IDOK));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::u16string(chosen), u"");

    // Cancelled, the buffer stays as it was; a folder that is not there shows nothing.
    put(chosen, u"\\Disk\\nowhere");
    result = run(chosen, [&](HWND dialog, HWND list) {
        EXPECT_EQ(row_count(list), 0);
        tap(item(dialog, IDCANCEL));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::u16string(chosen), u"\\Disk\\nowhere");
}

TEST_F(FolderChooserTest, SortsCreatesRenamesAndDeletesFolders) {
    WCHAR chosen[MAX_PATH] = {};
    put(chosen, u"\\Disk\\images");
    Box question;
    const int result = run(chosen, [&](HWND dialog, HWND list) {
        tap(item(dialog, IDC_DETAIL_LIST));
        EXPECT_EQ(list_type(dialog), static_cast<DWORD>(LVS_REPORT));
        advance(1000);
        tap_header(list, 0);
        EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"site-2\\", u"site-10\\"}));
        advance(1000);
        tap_header(list, 0);
        EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"site-10\\", u"site-2\\"}));
        EXPECT_EQ(cell(list, 0, 1).size(), 17u) << "yy/mm/dd hh:mm:ss";

        advance(1000);
        tap(item(dialog, IDC_NEW_FOLDER));
        type_label(list, u"Site-3");
        EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"site-10\\", u"site-2\\", u"Site-3\\"}));

        advance(1000);
        tap_row(list, row_named(list, u"site-2"));
        advance(1000);
        answer_box(IDC_TMB_YN_YES, &question);
        tap(item(dialog, IDC_DELETE));
        EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"site-10\\", u"Site-3\\"}));
        tap(item(dialog, IDC_NAME_LIST));
        EXPECT_EQ(list_type(dialog), static_cast<DWORD>(LVS_LIST));
        tap(item(dialog, IDCANCEL));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(question.caption, u"ﾌｫﾙﾀﾞの削除の確認");
    EXPECT_EQ(question.focused, IDC_TMB_YN_NO);
    EXPECT_EQ(names_in(root() / "Disk" / "images"), (std::set<std::string>{"list.txt", "site-10", "site-3"}));
    // The folder chooser keeps no view of its own.
    EXPECT_EQ(setting(u"JFileList_Mode"), u"<none>");
}

} // namespace
} // namespace olza::filepick::test
