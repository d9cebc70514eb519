// What the surveyor does to the list itself: new folders, renaming, deleting, sorting and the
// two views, whose choice and column widths the file chooser remembers.

#include "libs/filepick/tests/chooser_test_env.h"

#include "platform/core/format.h"
#include "platform/files/file_system.h"

#include <cstring>

namespace olza::filepick::test {
namespace {

// Drives the file chooser's list with taps, keys and typed labels, then checks the rows on screen
// against the host folder behind them. The tests start from one small tree under Disk/data, and a
// script handed to in_chooser, or to with_screen where another folder is needed, runs while the
// chooser is open. Tests with a case table open the chooser once per case while the disk carries
// over, so the order of the cases matters unless a test rebuilds the tree itself. Stored settings
// likewise pass from one opening to the next.
class ListActionsTest : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        folder("Disk/data/site");
        file("Disk/data/site/p.frm");
        file("Disk/data/old.frm", "old");
        file("Disk/data/keep.frm", "keep");
    }

    // The file chooser on "\Disk\data" listing "*.frm"; the surveyor cancels in the end.
    static void in_chooser(std::function<void(HWND dialog, HWND list)> script) {
        // Fresh buffers for every opening, so a name or folder from one run cannot reach the next.
        // The chooser's result is dropped; the callers judge by rows, disk and settings.
        Buffers b(u"*.frm", u"\\Disk\\data");
        with_screen([&] { return JFileListOpen(b.name, b.folder, u"F(*.frm)"); },
                    [&](HWND dialog) { script(dialog, list_of(dialog)); });
    }
};

TEST_F(ListActionsTest, NewFolderIsNumberedAndOpenedForRenaming) {
    // With the plain name and number 1 both taken, the first free name is New Folder2.
    folder("Disk/data/New Folder");
    folder("Disk/data/New Folder1");
    in_chooser([&](HWND dialog, HWND list) {
        tap(item(dialog, IDC_NEW_FOLDER));
        EXPECT_TRUE(fs::is_directory(root() / "Disk" / "data" / "New Folder2"));
        // The row is counted after the tap, so it is the new entry's own: five entries stood
        // before, which puts the new one at index 5, behind the files rather than among the
        // folders.
        const int row = row_count(list) - 1;
        EXPECT_EQ(rows(list)[static_cast<size_t>(row)], u"New Folder2\\");
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTIONMARK, 0, 0), row);
        // The label's edit control already has the focus, so the surveyor can type the name
        // without tapping the row first.
        EXPECT_EQ(GetFocus(), reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0)));
        testkit::save_screenshot("filepick_new_folder");
        type_label(list, u"Site B");
        EXPECT_EQ(cell(list, row, 0), u"Site B");
    });
    // The typed "Site B" reaches the disk as "site b", and New Folder2 must be gone: the folder
    // was renamed, not made a second time.
    EXPECT_EQ(names_in(root() / "Disk" / "data"),
              (std::set<std::string>{"New Folder", "New Folder1", "keep.frm", "old.frm", "site", "site b"}));
}

TEST_F(ListActionsTest, NewFolderThatCannotBeMadeIsReported) {
    struct Case {
        bool plain_name_taken;
        const WCHAR* message;
    };
    // If the plain name is free, the message starts with the path that was tried. If it is taken,
    // the message is the bare text without a path.
    static const Case cases[] = {
        {false, u"\\Disk\\locked\\New Folderﾌｫﾙﾀﾞの作成に失敗しました。"},
        {true, u"ﾌｫﾙﾀﾞの作成に失敗しました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain_name_taken);
        // A folder nothing can be written to, such as a write-protected card.
        const fs::path locked = outside() / (c.plain_name_taken ? "locked-taken" : "locked");
        // Each case has a host folder of its own, so the New Folder made for the second cannot
        // disturb the first.
        fs::create_directories(locked);
        // Made directly on the host and before the mount, since nothing can be written through the
        // mounted folder.
        if (c.plain_name_taken)
            fs::create_directories(locked / "New Folder");
        mount(u"\\Disk\\locked", locked, true);
        Buffers b(u"*.frm", u"\\Disk\\locked");
        Box failed;
        with_screen([&] { return JFileListOpen(b.name, b.folder, u"F(*.frm)"); },
                    [&](HWND dialog) {
                        // Taken before the attempt, to show that a failure leaves no stray row
                        // behind.
                        const auto before = rows(list_of(dialog));
                        answer_box(IDC_TMB_OK, &failed);
                        tap(item(dialog, IDC_NEW_FOLDER));
                        EXPECT_EQ(rows(list_of(dialog)), before);
                    });
        // Frees the device path, which the next case mounts again over a different host folder.
        unmount(u"\\Disk\\locked");
        EXPECT_EQ(failed.text, without_line_feeds(c.message));
        EXPECT_EQ(failed.caption, u"エラー");
        // The one name allowed in the second case is the New Folder prepared above; the attempt
        // itself must add nothing.
        EXPECT_EQ(names_in(locked).size(), c.plain_name_taken ? 1u : 0u);
    }
}

// The disk takes the lower-case name and the list shows it as typed; names are looked up
// without regard to case, so a change of case alone renames nothing.
TEST_F(ListActionsTest, RenameGivesTheDiskTheLowerCaseName) {
    // A name in capitals on the host, so that a rename starting from one is covered too.
    file("Disk/data/OLD-A.FRM", "a");
    struct Case {
        const WCHAR* from;
        const WCHAR* to;
        const WCHAR* shown;
        const char* on_disk;
    };
    // The order counts: the second case renames the file that the first one left as station-b.frm.
    // There the typed capitals are dropped and the row goes back to its old text, whereas a real
    // rename shows what was typed.
    static const Case cases[] = {
        {u"old.frm", u"Station-B.FRM", u"Station-B.FRM", "station-b.frm"},
        {u"station-b.frm", u"STATION-b.frm", u"station-b.frm", "station-b.frm"}, // a change of case only
        {u"OLD-A.FRM", u"Station-A.frm", u"Station-A.frm", "station-a.frm"},     // from a name in capitals
        {u"site", u"Site North", u"Site North", "site north"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(host(c.to));
        in_chooser([&](HWND, HWND list) {
            const int row = row_named(list, c.from);
            // A failed ASSERT here leaves only the script, not the whole test, so the remaining
            // cases still run.
            ASSERT_NE(start_rename(list, row), nullptr);
            type_label(list, c.to);
            // The row index taken before the rename is used again: the entry stays in its place
            // and is not sorted anew.
            EXPECT_EQ(cell(list, row, 0), c.shown);
        });
        EXPECT_TRUE(names_in(root() / "Disk" / "data").contains(c.on_disk));
    }
    // The full set shows that the old names, OLD-A.FRM included, did not survive beside the new
    // ones.
    EXPECT_EQ(names_in(root() / "Disk" / "data"),
              (std::set<std::string>{"keep.frm", "site north", "station-a.frm", "station-b.frm"}));
    // The contents prove that the files themselves moved to the new names; "old" was written to
    // old.frm in SetUp.
    EXPECT_EQ(read_host(root() / "Disk" / "data" / "station-b.frm"), "old");
    EXPECT_EQ(read_host(root() / "Disk" / "data" / "station-a.frm"), "a");
    EXPECT_TRUE(fs::exists(root() / "Disk" / "data" / "site north" / "p.frm"));
}

TEST_F(ListActionsTest, RenameToATakenOrBadNameAsksForAnotherName) {
    struct Case {
        const WCHAR* typed;
        const WCHAR* message;
    };
    // KEEP.frm clashes with keep.frm although the case differs, and a file cannot take the name of
    // a folder either. The others hold a path separator or a colon, or are the parent folder's
    // name.
    static const Case cases[] = {
        {u"KEEP.frm", u"指定された名前は既に存在します。\n別の名前を指定してください。"},
        {u"site", u"指定された名前は既に存在します。\n別の名前を指定してください。"},
        {u"..\\out.frm", u"ﾌｧｲﾙ名が正しくありません。"},
        {u"site\\in.frm", u"ﾌｧｲﾙ名が正しくありません。"},
        {u"a:b.frm", u"ﾌｧｲﾙ名が正しくありません。"},
        {u"..", u"ﾌｧｲﾙ名が正しくありません。"},
    };
    // Covers all of Disk and not just data, because "..\out.frm" would land one level up and
    // "site\in.frm" one level down.
    const auto before = tree_of(root() / "Disk");
    for (const Case& c : cases) {
        SCOPED_TRACE(host(c.typed));
        in_chooser([&](HWND dialog, HWND list) {
            const int row = row_named(list, u"old.frm");
            ASSERT_NE(start_rename(list, row), nullptr);
            Box refused;
            // Set up before the label is typed, since finishing the label is what raises the box.
            answer_box(IDC_TMB_OK, &refused);
            type_label(list, c.typed);
            EXPECT_EQ(refused.text, without_line_feeds(c.message));
            EXPECT_EQ(refused.caption, u"ﾌｧｲﾙまたはﾌｫﾙﾀﾞ名の変更ｴﾗｰ");
            // The name is open for editing again; Esc leaves it as it was.
            HWND edit = reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(GetFocus(), edit);
            press(VK_ESCAPE);
            EXPECT_EQ(cell(list, row, 0), u"old.frm");
            EXPECT_TRUE(still_open(dialog)) << "Esc in the name closed the chooser";
        });
    }
    EXPECT_EQ(tree_of(root() / "Disk"), before);
}

TEST_F(ListActionsTest, DeleteAsksFirstAndRemovesTheEntry) {
    struct Case {
        const char* what;
        const WCHAR* name;
        bool with_key; // the device's delete key instead of the button
        int answer;
        const WCHAR* text;
        const WCHAR* caption;
        int focused; // the answer the question starts on
        bool gone;
    };
    // The two refusals come first because the later cases remove the same entries. The question
    // starts on No when the button raised it and on Yes when the key did.
    static const Case cases[] = {
        {"folder, no", u"site", false, IDC_TMB_YN_NO,
         u"ﾌｫﾙﾀﾞとﾌｫﾙﾀﾞ内のすべてのﾌｧｲﾙを\n削除してもよろしいですか？", u"ﾌｫﾙﾀﾞの削除の確認", IDC_TMB_YN_NO,
         false},
        {"file, no", u"old.frm", false, IDC_TMB_YN_NO, u"ﾌｧｲﾙを削除してもよろしいですか？\n",
         u"ﾌｧｲﾙの削除の確認", IDC_TMB_YN_NO, false},
        {"file by key, yes", u"old.frm", true, IDC_TMB_YN_YES, u"ﾌｧｲﾙを削除してもよろしいですか？\n",
         u"ﾌｧｲﾙの削除の確認", IDC_TMB_YN_YES, true},
        {"folder by key, yes", u"site", true, IDC_TMB_YN_YES,
         u"ﾌｫﾙﾀﾞとﾌｫﾙﾀﾞ内のすべてのﾌｧｲﾙを\n削除してもよろしいですか？", u"ﾌｫﾙﾀﾞの削除の確認", IDC_TMB_YN_YES,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in_chooser([&](HWND dialog, HWND list) {
            tap_row(list, row_named(list, c.name));
            advance(1000);
            Box question;
            answer_box(c.answer, &question);
            if (c.with_key)
                press(VK_BACK);
            else
                tap(item(dialog, IDC_DELETE));
            EXPECT_EQ(question.text, without_line_feeds(c.text));
            EXPECT_EQ(question.caption, c.caption);
            EXPECT_EQ(question.focused, c.focused);
            const auto names = rows(list);
            // Rows show a folder with a backslash behind its name and a file without one, so both
            // forms are looked for.
            const bool listed = std::find_if(names.begin(), names.end(), [&](const std::u16string& n) {
                                    return n == c.name || n == std::u16string(c.name) + u"\\";
                                }) != names.end();
            EXPECT_EQ(listed, !c.gone);
        });
        EXPECT_EQ(fs::exists(root() / "Disk" / "data" / host(c.name)), !c.gone);
    }
    // Both confirmed deletions have happened by now; site went together with the p.frm inside it.
    EXPECT_EQ(names_in(root() / "Disk" / "data"), std::set<std::string>{"keep.frm"});
}

TEST_F(ListActionsTest, FolderThatCannotBeDeletedWhollyIsReportedAndKeepsItsEntry) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
    };
    // Two different obstacles inside the folder, each of which has to stop the deletion from
    // completing.
    const Case cases[] = {
        {"a file the device may not delete",
         [](const fs::path& site) {
             write_host(site / "locked.frm", "locked");
             // The attribute is set through the device path, and only once the file exists.
             ASSERT_TRUE(SetFileAttributes(u"\\Disk\\data\\site\\locked.frm", FILE_ATTRIBUTE_READONLY));
         }},
        {"a folder starting with a dot",
         [](const fs::path& site) { fs::create_directories(site / ".keep"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path site = root() / "Disk" / "data" / "site";
        fs::create_directories(site / "inner");
        write_host(site / "inner" / "q.frm", "q");
        c.prepare(site);
        in_chooser([&](HWND dialog, HWND list) {
            tap_row(list, row_named(list, u"site"));
            advance(1000);
            // Two answers are lined up in the order the boxes come: Yes to the question, then OK
            // to the failure message.
            answer_box(IDC_TMB_YN_YES);
            Box failed;
            answer_box(IDC_TMB_OK, &failed);
            tap(item(dialog, IDC_DELETE));
            EXPECT_EQ(failed.text, without_line_feeds(u"ﾌｫﾙﾀﾞの削除に失敗しました。"));
            EXPECT_EQ(failed.caption, u"エラー");
            EXPECT_GE(row_named(list, u"site"), 0);
        });
        // What could go went; the folder stays with what could not.
        EXPECT_TRUE(fs::is_directory(site));
        EXPECT_FALSE(fs::exists(site / "inner"));
        EXPECT_FALSE(fs::exists(site / "p.frm"));
        // The read-only mark comes off before the folder is cleared. The second case has no such
        // file, so the result is not checked.
        SetFileAttributes(u"\\Disk\\data\\site\\locked.frm", FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(site);
        // Puts site back with its p.frm, because the next case again expects that file to be
        // deleted.
        fs::create_directories(site);
        write_host(site / "p.frm", "x");
    }
}

TEST_F(ListActionsTest, SortingByAColumnTogglesTheDirection) {
    // As plain text 1-10 would come before 1-2; the expected order 1-2, 1-9, 1-10 compares the
    // number parts by value.
    for (const char* name : {"1-10", "1-2", "1-9"})
        folder(fs::path("Disk/data") / name);
    // Ten bytes, against four in keep.frm and three in old.frm. Compared as text, 10 would come
    // before 3.
    file("Disk/data/big.frm", "0123456789");
    in_chooser([&](HWND dialog, HWND list) {
        tap(item(dialog, IDC_DETAIL_LIST));
        advance(1000);
        tap_header(list, 0);
        const std::vector<std::u16string> ascending = {u"1-2\\",   u"1-9\\",    u"1-10\\", u"site\\",
                                                       u"big.frm", u"keep.frm", u"old.frm"};
        EXPECT_EQ(rows(list), ascending);
        advance(1000);
        // The same column again: the other way round, folders last.
        tap_header(list, 0);
        EXPECT_EQ(rows(list), std::vector<std::u16string>(ascending.rbegin(), ascending.rend()));
        advance(1000);
        // Sizes sort as numbers; the folders' equal texts keep their order.
        tap_header(list, 1);
        // A new column starts ascending even though the last sort was descending: 3, 4, 10. The
        // folders stand as the reversed name sort left them, from site down to 1-2.
        EXPECT_EQ(rows(list), (std::vector<std::u16string>{u"site\\", u"1-10\\", u"1-9\\", u"1-2\\",
                                                           u"old.frm", u"keep.frm", u"big.frm"}));
        testkit::save_screenshot("filepick_detail_sorted");
    });
}

TEST_F(ListActionsTest, ViewAndColumnWidthsAreRemembered) {
    // Nothing is stored until a chooser has been used, so the first opening below shows the
    // default view.
    EXPECT_EQ(setting(u"JFileList_Mode"), u"<none>");
    int sample_widths[3] = {};
    in_chooser([&](HWND dialog, HWND list) {
        EXPECT_EQ(list_type(dialog), static_cast<DWORD>(LVS_LIST));
        EXPECT_TRUE(pushed(dialog, IDC_NAME_LIST));
        EXPECT_FALSE(pushed(dialog, IDC_DETAIL_LIST));
        tap(item(dialog, IDC_DETAIL_LIST));
        EXPECT_EQ(list_type(dialog), static_cast<DWORD>(LVS_REPORT));
        // Read before the drag, so that the second and third columns can be compared with what is
        // stored on closing.
        for (int c = 0; c < 3; ++c)
            sample_widths[c] =
                static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
        EXPECT_TRUE(pushed(dialog, IDC_DETAIL_LIST));
        EXPECT_FALSE(pushed(dialog, IDC_NAME_LIST));
        // The surveyor drags the name column wider.
        SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 150);
        tap(item(dialog, IDCANCEL));
    });
    EXPECT_GT(sample_widths[0], sample_widths[1]);
    EXPECT_GT(sample_widths[2], sample_widths[0]);
    // 1 stands for the detail list and 0 for the name list. The view and widths are stored even
    // though the chooser was cancelled.
    EXPECT_EQ(setting(u"JFileList_Mode"), u"1");
    EXPECT_EQ(setting(u"JFileList_TTL1W"), u"150");
    EXPECT_EQ(setting(u"JFileList_TTL2W"), format(u"%d", sample_widths[1]));
    EXPECT_EQ(setting(u"JFileList_TTL3W"), format(u"%d", sample_widths[2]));

    in_chooser([&](HWND dialog, HWND list) {
        EXPECT_EQ(list_type(dialog), static_cast<DWORD>(LVS_REPORT));
        EXPECT_TRUE(pushed(dialog, IDC_DETAIL_LIST));
        EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 150);
        // This 90 must not be stored: the chooser is closed from the name list, so the 150 of the
        // first closing still stands at the end.
        SendMessage(list, LVM_SETCOLUMNWIDTH, 0, 90);
        tap(item(dialog, IDC_NAME_LIST));
        EXPECT_EQ(list_type(dialog), static_cast<DWORD>(LVS_LIST));
        tap(item(dialog, IDCANCEL));
    });
    // Closing in the name list keeps the widths of the last detail list.
    EXPECT_EQ(setting(u"JFileList_Mode"), u"0");
    EXPECT_EQ(setting(u"JFileList_TTL1W"), u"150");
}

} // namespace
} // namespace olza::filepick::test
