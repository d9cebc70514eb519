// The file chooser driven as a surveyor drives it: choosing a file to read, a name to write,
// the folder and name the caller starts with, file types, walking folders, the memory card and
// the keypad's input mode beside the name.

#include "libs/filepick/tests/chooser_test_env.h"

#include "libs/formkit/tdialog.h"
#include "platform/files/disk.h"
#include "platform/screen/screen.h"
#include "platform/user/metrics.h"

namespace olza::filepick::test {
namespace {

constexpr const WCHAR* kFormFilter = u"出力ﾌｫｰﾑﾌｧｲﾙ(*.frm)";

// Each test starts with \Disk\data holding the folders a and b, two form files whose extensions
// differ in case, and a .txt file that the form type must hide. Folder b is made before a, so the
// expected order a, b cannot simply be the order of creation.
class FileChooserTest : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        folder("Disk/data/b");
        folder("Disk/data/a");
        file("Disk/data/x.frm", "form x");
        file("Disk/data/Z.FRM");
        file("Disk/data/notes.txt");
    }

    // Runs the open (save false) or save chooser on the buffers.
    static int run(bool save, Buffers& b, const WCHAR* filter, std::function<void(HWND)> script,
                   int overwrite = 1) {
        // The chooser call blocks in its modal loop, and the script runs inside that loop. Checks
        // on the open screen therefore belong in the script, and checks on the buffers after run
        // has returned.
        return with_screen(
            [&] {
                return save ? JFileListSave(overwrite, b.name, b.folder, filter)
                            : JFileListOpen(b.name, b.folder, filter);
            },
            std::move(script));
    }
};

TEST_F(FileChooserTest, OpenListsFoldersThenFilesOfTheTypeAndTakesAnExistingFile) {
    // 300 bytes above 2048 KB: the screen is expected to show 2048, with the started kilobyte
    // dropped.
    set_free_space_override(2048 * 1024 + 300);
    Buffers b(u"*.frm", u"\\Disk\\data");
    Box missing;
    const int result = run(false, b, kFormFilter, [&](HWND dialog) {
        EXPECT_EQ(text_of(item(dialog, IDC_TITLE)), u"ファイルを開く");
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\Disk\\data");
        EXPECT_EQ(text_of(item(dialog, IDC_FREE_SPACE)), u"2048");
        // Folders come first, then files, each group sorted without regard to case: by character
        // code Z.FRM would stand before x.frm. Z.FRM also shows that the pattern *.frm matches in
        // either case, and notes.txt is left out.
        const std::vector<std::u16string> expected = {u"a\\", u"b\\", u"x.frm", u"Z.FRM"};
        EXPECT_EQ(rows(list_of(dialog)), expected);
        testkit::save_screenshot("filepick_open");

        enter_name(dialog, u"abc");
        // The answer is prepared before the tap, because the message box opens and runs its own
        // modal loop while the tap is still being handled.
        answer_box(IDC_TMB_OK, &missing);
        tap(item(dialog, IDOK));
        EXPECT_TRUE(still_open(dialog)) << "a missing file ends the chooser";

        // Lets the double-tap time pass, so that the next tap on OK is not paired with the
        // previous one.
        advance(1000);
        // Typed without a dot, "x" becomes x.frm, which exists; "abc" above became a name that
        // does not.
        enter_name(dialog, u"x");
        tap(item(dialog, IDOK));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(missing.text, without_line_feeds(u"指示されたﾌｧｲﾙが見つかりません。"));
    EXPECT_EQ(missing.caption, u"エラー");
    EXPECT_EQ(std::u16string(b.name), u"x.frm");
    EXPECT_EQ(std::u16string(b.folder), u"\\Disk\\data");
}

TEST_F(FileChooserTest, FolderArgumentGivesTheStartingFolderAndName) {
    struct Case {
        const WCHAR* argument;
        const WCHAR* shown_folder;
        const WCHAR* typed_name;
    };
    // A path that is an existing folder is shown whole and leaves the name empty, as \Disk\data\a
    // does. Otherwise the text after the last backslash becomes the name, whether or not such a
    // file exists, and the part before it the folder. A folder that does not exist is replaced by
    // \My Documents while the name is kept: \Nowhere\y.frm gives y.frm there. A slash does not
    // separate, so /etc/passwd is one name, and the root is shown as a single backslash.
    static const Case cases[] = {
        {u"\\Disk\\data\\x.frm", u"\\Disk\\data", u"x.frm"},
        {u"\\Disk\\data\\new.frm", u"\\Disk\\data", u"new.frm"},
        {u"\\Disk\\data\\", u"\\Disk\\data", u""},
        {u"\\Disk\\data", u"\\Disk\\data", u""},
        {u"\\Disk\\data\\a", u"\\Disk\\data\\a", u""},
        {u"\\Nowhere\\y.frm", u"\\My Documents", u"y.frm"},
        {u"\\Nowhere\\", u"\\My Documents", u""},
        {u"plain.frm", u"\\My Documents", u"plain.frm"},
        {u"/etc/passwd", u"\\My Documents", u"/etc/passwd"},
        {u"\\top.frm", u"\\", u"top.frm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(host(c.argument));
        Buffers b(u"*.frm", c.argument);
        const int result = run(false, b, kFormFilter, [&](HWND dialog) {
            EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), c.shown_folder);
            EXPECT_EQ(text_of(item(dialog, IDC_FILE_NAME)), c.typed_name);
            tap(item(dialog, IDCANCEL));
        });
        EXPECT_EQ(result, 1);
        // A cancelled chooser gives the caller's buffers back as they were.
        EXPECT_EQ(std::u16string(b.folder), c.argument);
        EXPECT_EQ(std::u16string(b.name), u"*.frm");
    }
}

TEST_F(FileChooserTest, SaveTakesANewNameAndAsksBeforeOverwriting) {
    struct Case {
        const char* what;
        int overwrite;
        const WCHAR* typed;
        int answer; // the button of the overwrite question, 0 when none is expected
        int result;
        // The name buffer after the run; when the overwrite is refused it must still hold the
        // caller's *.frm.
        const WCHAR* chosen;
    };
    // Only a name without a dot gets the extension: "new" becomes new.frm, while new.txt stays
    // although the type is *.frm. The question is asked about the completed name, so typing "x"
    // already meets the existing x.frm.
    static const Case cases[] = {
        {"a new name gets the extension", 1, u"new", 0, 0, u"new.frm"},
        {"a name with a dot is taken as it is", 1, u"new.txt", 0, 0, u"new.txt"},
        {"an existing file, overwrite agreed", 1, u"x", IDC_TMB_OC_OK, 0, u"x.frm"},
        {"an existing file, overwrite refused", 1, u"x.frm", IDC_TMB_OC_CANCEL, kLeftOpen, u"*.frm"},
        {"an existing file without the question", 0, u"x", 0, 0, u"x.frm"},
        {"dots within a name", 1, u"a..b", 0, 0, u"a..b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The trailing backslash marks the whole argument as a folder, so no name is taken from
        // it.
        Buffers b(u"*.frm", u"\\Disk\\data\\");
        Box question;
        bool open_after = false;
        const int result = run(
            true, b, kFormFilter,
            [&](HWND dialog) {
                EXPECT_EQ(text_of(item(dialog, IDC_TITLE)), u"ファイルを保存");
                enter_name(dialog, c.typed);
                if (c.answer != 0)
                    answer_box(c.answer, &question);
                tap(item(dialog, IDOK));
                // Has to be read inside the script: once run has returned, the modal loop is over
                // and the answer would be false in every case.
                open_after = still_open(dialog);
            },
            c.overwrite);
        // Any result other than 0 is folded into kLeftOpen, so a refused overwrite is only
        // required not to report a chosen file.
        EXPECT_EQ(result == 0 ? 0 : kLeftOpen, c.result);
        EXPECT_EQ(open_after, c.result != 0);
        EXPECT_EQ(std::u16string(b.name), c.chosen);
        if (c.answer != 0) {
            EXPECT_EQ(question.text,
                      without_line_feeds(u"指示されたﾌｧｲﾙは既に存在します。\n上書きを行いますか？"));
            EXPECT_EQ(question.caption, u"上書き確認");
        }
        // The chooser only names the file: nothing is written, nothing left behind.
        EXPECT_EQ(read_host(root() / "Disk" / "data" / "x.frm"), "form x");
        EXPECT_EQ(names_in(root() / "Disk" / "data"),
                  (std::set<std::string>{"a", "b", "notes.txt", "x.frm", "Z.FRM"}));
    }
}

TEST_F(FileChooserTest, BadNamesAreRefusedAndNothingIsMadeOutsideTheFolder) {
    // A folder so deep that a longer name no longer fits a path.
    const std::string deep(230, 'd');
    folder(fs::path("Disk") / deep);
    // The folder takes 6 + 230 = 236 characters and the next backslash makes 237. The 21 letters
    // typed in the last case would still fit at 258, but with ".frm" the path reaches 262, more
    // than the 259 that MAX_PATH leaves beside the terminating zero. The length must therefore be
    // judged after the extension is added.
    const std::u16string deep_folder = u"\\Disk\\" + std::u16string(deep.begin(), deep.end());
    struct Case {
        const WCHAR* typed;
        bool in_deep_folder;
    };
    // Separators, a drive colon, wildcards and the other reserved characters are refused, and so
    // are names made of dots alone. Dots between letters, as in a..b, are allowed and tested
    // elsewhere.
    static const Case cases[] = {
        {u"..\\evil", false}, {u"..", false},   {u"a\\b", false}, {u"a/b", false},
        {u"a:b", false},      {u"a*b", false},  {u"a?b", false},  {u"<a>", false},
        {u"a|b", false},      {u"a\"b", false}, {u"...", false},  {u"abcdefghijklmnopqrstu", true},
    };
    // The whole device tree is recorded, not just \Disk\data, so that a file made through
    // "..\evil" in the parent folder would show up too.
    const auto before = tree_of(root());
    for (bool save : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(host(c.typed) + (save ? " saving" : " opening"));
            Buffers b(u"*.frm", c.in_deep_folder ? deep_folder : u"\\Disk\\data");
            Box refused;
            const int result = run(save, b, kFormFilter, [&](HWND dialog) {
                enter_name(dialog, c.typed);
                answer_box(IDC_TMB_OK, &refused);
                tap(item(dialog, IDOK));
                EXPECT_TRUE(still_open(dialog));
            });
            // The script leaves the chooser open after the refusal, and such a run counts as
            // cancelled.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(refused.text, without_line_feeds(u"ﾌｧｲﾙ名が正しくありません。"));
            EXPECT_EQ(refused.caption, u"エラー");
        }
    }
    auto after = tree_of(root());
    // Entries whose relative path starts with ".olza" are dropped from both sets, so changes there
    // do not count as files made by the chooser.
    std::erase_if(after, [](const std::string& name) { return name.starts_with(".olza"); });
    auto expected = before;
    std::erase_if(expected, [](const std::string& name) { return name.starts_with(".olza"); });
    EXPECT_EQ(after, expected);
}

TEST_F(FileChooserTest, ExistingNameWithDotsWithinOpens) {
    file("Disk/data/x..y.frm");
    Buffers b(u"*.frm", u"\\Disk\\data");
    Box refused;
    const int result = run(false, b, kFormFilter, [&](HWND dialog) {
        enter_name(dialog, u"x..y.frm");
        // No box should open here. The answer is prepared all the same, so that an unwanted
        // refusal is closed and leaves its text in refused for the check below.
        answer_box(IDC_TMB_OK, &refused);
        tap(item(dialog, IDOK));
        // If the name was not accepted, Escape cancels the chooser and the result check reports
        // it.
        if (still_open(dialog))
            press(VK_ESCAPE);
    });
    EXPECT_EQ(refused.text, u"");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::u16string(b.name), u"x..y.frm");
}

TEST_F(FileChooserTest, FileTypesChooseTheExtension) {
    // A file without an extension: hidden by *.frm, listed by *.*, and only reachable by name if
    // no extension is added to what the user types.
    file("Disk/data/readme");
    Buffers b(u"*.frm", u"\\Disk\\data");
    const int result = run(false, b, u"A(*.frm)|B(*.*)", [&](HWND dialog) {
        HWND types = item(dialog, IDC_FILE_TYPE);
        EXPECT_EQ(SendMessage(types, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessage(types, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(rows(list_of(dialog)), (std::vector<std::u16string>{u"a\\", u"b\\", u"x.frm", u"Z.FRM"}));

        // Every file of the second type; a name typed without a dot then stays as it is.
        SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(types), TRUE);
        pump();
        // Moving the selection with the key goes through the chooser's own handling of a changed
        // type, which must refill the list at once.
        press(VK_DOWN);
        EXPECT_EQ(SendMessage(types, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(rows(list_of(dialog)),
                  (std::vector<std::u16string>{u"a\\", u"b\\", u"notes.txt", u"readme", u"x.frm", u"Z.FRM"}));
        enter_name(dialog, u"readme");
        tap(item(dialog, IDOK));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::u16string(b.name), u"readme");

    // A type that matches no entry selects none; a single type is selected whatever it says.
    struct Case {
        const WCHAR* filter;
        int selected;
        int count;
    };
    // The caller's name is *.frm, which neither *.txt nor *.dat matches, hence -1 with two types.
    // An empty filter adds no entry at all, so there is nothing to select.
    static const Case cases[] = {{u"A(*.txt)|B(*.dat)", -1, 2}, {u"A(*.txt)", 0, 1}, {u"", -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(host(c.filter));
        Buffers again(u"*.frm", u"\\Disk\\data");
        run(false, again, c.filter, [&](HWND dialog) {
            EXPECT_EQ(SendMessage(item(dialog, IDC_FILE_TYPE), CB_GETCOUNT, 0, 0), c.count);
            EXPECT_EQ(SendMessage(item(dialog, IDC_FILE_TYPE), CB_GETCURSEL, 0, 0), c.selected);
        });
    }
}

TEST_F(FileChooserTest, UpGoesToTheParentFolderAndThenToTheRoot) {
    file("top.frm");
    Buffers b(u"*.frm", u"\\Disk\\data\\a");
    const int result = run(false, b, kFormFilter, [&](HWND dialog) {
        tap(item(dialog, IDC_PARENT_FOLDER));
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\Disk\\data");
        // Each tap on the same button needs this pause, or two of them would count as a double
        // tap.
        advance(1000);
        tap(item(dialog, IDC_PARENT_FOLDER));
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\Disk");
        advance(1000);
        tap(item(dialog, IDC_PARENT_FOLDER));
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\");
        EXPECT_EQ(rows(list_of(dialog)),
                  (std::vector<std::u16string>{u"Disk\\", u"My Documents\\", u"top.frm"}));
        enter_name(dialog, u"top");
        tap(item(dialog, IDOK));
    });
    EXPECT_EQ(result, 0);
    // The root is shown as "\" but handed back as the empty text, so that folder, "\" and name
    // still join to \top.frm.
    EXPECT_EQ(std::u16string(b.folder), u"");
    EXPECT_EQ(std::u16string(b.name), u"top.frm");
}

TEST_F(FileChooserTest, TapPicksAFileAndDoubleTapOpensAFolderOrTakesTheFile) {
    file("Disk/data/b/deep.frm");
    Buffers b(u"*.frm", u"\\Disk\\data");
    const int result = run(false, b, kFormFilter, [&](HWND dialog) {
        HWND list = list_of(dialog);
        tap_row(list, row_named(list, u"x.frm"));
        EXPECT_EQ(text_of(item(dialog, IDC_FILE_NAME)), u"x.frm");
        advance(1000);
        // A folder does not change the name.
        tap_row(list, row_named(list, u"a"));
        EXPECT_EQ(text_of(item(dialog, IDC_FILE_NAME)), u"x.frm");
        advance(1000);
        // The double tap replaces the list's contents, so row numbers taken before it no longer
        // hold.
        double_tap_row(list, row_named(list, u"b"));
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\Disk\\data\\b");
        EXPECT_EQ(rows(list), std::vector<std::u16string>{u"deep.frm"});
        advance(1000);
        // Row 0 is now deep.frm. A double tap on a file takes it as OK would, so the script does
        // not tap OK.
        double_tap_row(list, 0);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::u16string(b.folder), u"\\Disk\\data\\b");
    EXPECT_EQ(std::u16string(b.name), u"deep.frm");
}

TEST_F(FileChooserTest, MemoryCardIsChosenLikeAnyFolderAndLongPathsAreShortened) {
    fs::create_directories(outside() / "card" / "export" / "site 2024" / "stations" / "second round");
    write_host(outside() / "card" / "export" / "site 2024" / "stations" / "second round" / "p.frm", "card");
    // The card's files lie outside the device root and appear in it only through this mount, as
    // with an inserted card.
    mount(u"\\ﾒﾓﾘ ｶｰﾄﾞ", outside() / "card", false);
    set_free_space_override(512 * 1024);
    ASSERT_EQ(CheckCardDrive(), 0);
    WCHAR card[16] = {};
    GetCardDriveName(card);
    // The path ends in an existing file, so p.frm is already the typed name and OK alone takes it.
    Buffers b(u"*.frm", std::u16string(card) + u"\\export\\site 2024\\stations\\second round\\p.frm");
    const int result = run(false, b, kFormFilter, [&](HWND dialog) {
        // Only the display is shortened: 48 characters become 28, made of the volume, five dots
        // and the last folder. The caller must still get the full path, which is checked after the
        // run.
        EXPECT_EQ(text_of(item(dialog, IDC_CURRENT_FOLDER)), u"\\ﾒﾓﾘ ｶｰﾄﾞ\\.....\\second round");
        EXPECT_EQ(text_of(item(dialog, IDC_FREE_SPACE)), u"512");
        EXPECT_EQ(rows(list_of(dialog)), std::vector<std::u16string>{u"p.frm"});
        tap(item(dialog, IDOK));
    });
    unmount(u"\\ﾒﾓﾘ ｶｰﾄﾞ");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::u16string(b.folder), u"\\ﾒﾓﾘ ｶｰﾄﾞ\\export\\site 2024\\stations\\second round");
    EXPECT_EQ(std::u16string(b.name), u"p.frm");
}

TEST_F(FileChooserTest, KeypadInputModeIsShownBesideTheName) {
    Buffers b(u"*.frm", u"\\Disk\\data");
    run(false, b, kFormFilter, [&](HWND dialog) {
        RECT field{};
        GetWindowRect(item(dialog, IDC_FILE_NAME), &field);
        const int height = field.bottom - field.top;
        // The label is a square as high as the name field, 3 pixels to its right. The test works
        // out the place itself because it reads the label from the screen's pixels.
        const RECT label{field.right + 3, field.top, field.right + 3 + height, field.bottom};
        const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
        // Counts text-coloured pixels, leaving out a 2-pixel margin so that the frame, drawn in
        // the same colour, is not taken for text.
        auto inked_pixels = [&] {
            int n = 0;
            for (int y = label.top + 2; y < label.bottom - 2; ++y)
                for (int x = label.left + 2; x < label.right - 2; ++x)
                    n += screen_pixel(x, y) == ink;
            return n;
        };
        struct Step {
            WPARAM mode;
            // Whether this mode puts text in the label; the frame is expected in either case.
            bool text;
        };
        // The mode without text stands between two with text, so the old text must be erased and
        // new text drawn. The last mode has text, which the repaint check at the end relies on.
        for (const Step& s : {Step{1, true}, Step{7, false}, Step{2, true}}) {
            SCOPED_TRACE(s.mode);
            SendMessage(dialog, WM_INPSTATE, s.mode, 0);
            pump();
            EXPECT_EQ(screen_pixel(label.left, (label.top + label.bottom) / 2), ink) << "the label's frame";
            EXPECT_EQ(inked_pixels() > 0, s.text);
        }
        testkit::save_screenshot("filepick_input_mode");
        // Painting the screen again draws the label again.
        InvalidateRect(dialog, nullptr, TRUE);
        pump();
        EXPECT_GT(inked_pixels(), 0);
    });
}

} // namespace
} // namespace olza::filepick::test
