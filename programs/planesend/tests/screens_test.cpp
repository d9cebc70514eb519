// The main screen, the selection screen and its detail settings, opened on their own with the
// program's settings, and the program started through its entry points as the main program
// does it.

#include "programs/planesend/detail_dialogs.h"
#include "programs/planesend/file_name_rules.h"
#include "programs/planesend/main_dialog.h"
#include "programs/planesend/planesend_resource.h"
#include "programs/planesend/select_dialog.h"
#include "programs/planesend/send_settings.h"

#include "outside/seriallink/seriallink_resource.h"

#include "libs/filepick/filepick_resource.h"

#include "libs/formkit/numbered_name.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
using namespace olza::formkit::screen_test;
using olza::formkit::screen_test::ProgramHostTest;
using olza::testkit::find_control;
using olza::testkit::tap;
using olza::testkit::text_of;

// Fixture that runs one screen at a time. A test hands Main or Select a script, the script works
// the controls while the modal loop runs, and the screen's result comes back for checking. The
// settings are program-wide state that Start loads, so a test that needs another program calls
// Start again before opening a screen.
class Screens : public olza::testkit::ScreenTest {
protected:
    // JKJknInit and JDbInit run before Start, which loads from the settings. Program 33 is the
    // starting point for tests that call no Start themselves. A failed JDbInit leaves SetUp at
    // once, before the folder and the program context exist.
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JDbInit(), 0);
        std::filesystem::create_directories(root() / "My Documents");
        Start(33);
    }
    // Sets the context first because the loaded settings depend on the program number: 33 comes up
    // with kind 0, 353 with kind 8. Calling it again mid-test picks up values written with
    // SetAppJkn.
    static void Start(int programNo) {
        SetProgramContext(programNo, u"平面データ送信");
        LoadSendSettings();
    }
    // The script is queued before DoModal, since DoModal does not return until the screen is over.
    // The result is 2 when Next is accepted and kLeftOpen when the script ends with the screen
    // still up.
    static int Main(std::function<void(HWND)> script) {
        next_screen(std::move(script));
        SendMainDialog screen;
        return static_cast<int>(screen.DoModal());
    }
    // Works as Main does; here Back gives 1 and End gives 0.
    static int Select(std::function<void(HWND)> script) {
        next_screen(std::move(script));
        SendSelectDialog screen;
        return static_cast<int>(screen.DoModal());
    }
    // index is the row in the box, not a kind number; the two agree for program 33, whose kinds
    // start at 0. CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent
    // by hand; without it the dialog would not hear of the choice.
    static void Choose(HWND dialog, int id, int index) {
        HWND box = GetDlgItem(dialog, id);
        SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
        olza::testkit::pump();
    }
    // Gives the row, or -1 (CB_ERR) when nothing is selected.
    static int Chosen(HWND dialog, int id) {
        return static_cast<int>(SendMessage(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
    }
    // An id the dialog does not have gives a null handle and so reads as hidden. IsWindowVisible
    // also looks at the parents, so the dialog itself must be showing for a true result.
    static bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
};

// Kinds are numbered across the programs, and each of these three offers one run of them: 33 has
// eight, 0 to 7; 353 has three, 8 to 10; 361 has two, 11 and 12. The table expects the first kind
// of the run and the run's length.
TEST_F(Screens, DefaultsPerProgram) {
    struct Case {
        int program;
        int kind;
        const char16_t* text;
        int count;
    } cases[] = {{33, 0, u"平面観測", 8}, {353, 8, u"図根点観測", 3}, {361, 11, u"基準座標観測", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Start(c.program);
        EXPECT_EQ(GetSendKind(), c.kind);
        Main([&](HWND d) {
            EXPECT_EQ(SendMessage(GetDlgItem(d, IDC_SEND_KIND), CB_GETCOUNT, 0, 0), c.count);
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_KIND)), c.text);
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_TITLE)), u"平面データ送信");
            olza::testkit::save_screenshot("planesend_main_" + std::to_string(c.program));
            olza::testkit::expect_reads_whole(d);
        });
    }
    // A stored choice within the program's group; one it does not offer reads as its first.
    SetAppJkn(353, u"SendData", u"2");
    // SendData holds a position within the run, not the kind number: 353 starts at 8, so 2 becomes
    // 10.
    Start(353);
    EXPECT_EQ(GetSendKind(), 10);
    // Position 5 lies outside the two rows of 361, so loading falls back to 11 and does not give
    // 11 + 5 = 16.
    SetAppJkn(361, u"SendData", u"5");
    Start(361);
    EXPECT_EQ(GetSendKind(), 11);
}

// Kind 1, the boundary distances, cannot go out in format 1. Both orders of choosing are run,
// since the conflict can arise from a change in either box, and both must end on format row 0.
TEST_F(Screens, BoundaryDistancesStayStandard) {
    for (bool formatFirst : {true, false}) {
        SCOPED_TRACE(formatFirst);
        Box seen;
        Main([&](HWND d) {
            // Armed before the choices because the message box opens inside the second Choose and
            // holds it until answered. The first choice alone is no conflict and uses up no
            // answer.
            answer_box(IDC_TMB_OK, &seen);
            if (formatFirst) {
                Choose(d, IDC_SEND_FORMAT, 1);
                Choose(d, IDC_SEND_KIND, 1);
            } else {
                Choose(d, IDC_SEND_KIND, 1);
                Choose(d, IDC_SEND_FORMAT, 1);
            }
            EXPECT_EQ(Chosen(d, IDC_SEND_FORMAT), 0);
            // The screen the box closed over, used at once: the format shown is the changed one.
            tap(GetDlgItem(d, IDC_SEND_FILE));
            olza::testkit::save_screenshot(std::string("planesend_main_after_boundary_box_") +
                                           (formatFirst ? "format_first" : "kind_first"));
        });
        EXPECT_EQ(seen.text, u"境界点間観測データは、[ＡＰＡ]で送信する事ができません。フォーマットを[標準]に変更します。");
        EXPECT_EQ(seen.caption, u"変更確認");
    }
}

// The remarks box needs both conditions at once, so the other rows break one at a time: 353 with
// format 0, then two other programs with format 1.
TEST_F(Screens, RemarksOnlyFor353WithApa) {
    struct Case {
        int program, format;
        bool shown;
    } cases[] = {{353, 1, true}, {353, 0, false}, {33, 1, false}, {361, 1, false}};
    for (const Case& c : cases) {
        // Packs both values into one number for the trace: 353 with format 1 reads 3531.
        SCOPED_TRACE(c.program * 10 + c.format);
        Start(c.program);
        Main([&](HWND d) {
            Choose(d, IDC_SEND_FORMAT, c.format);
            EXPECT_EQ(Shown(d, IDC_SEND_MEMO), c.shown);
            EXPECT_EQ(Shown(d, IDC_SEND_MEMO_LABEL), c.shown);
            if (c.shown)
                olza::testkit::save_screenshot("planesend_main_353_apa");
        });
    }
}

// In format 0, kind 1 takes .34 and the other kinds in the table .35; format 1 leaves the name
// alone. A name that already holds the extension stays, even with more after it (data.35.old).
// Otherwise it is cut at its first dot, not its last, so a.b.c becomes a.35. An empty name stays
// empty instead of turning into a bare extension.
TEST_F(Screens, Extensions) {
    struct Case {
        const char16_t* name;
        int kind, format;
        const char16_t* result;
    } cases[] = {
        {u"data", 0, 0, u"data.35"},        {u"data.txt", 0, 0, u"data.35"},
        {u"data.35.old", 0, 0, u"data.35.old"}, {u"data", 0, 1, u"data"},
        {u"data.txt", 8, 1, u"data.txt"},   {u"data", 1, 0, u"data.34"},
        {u"data.35", 1, 0, u"data.34"},     {u"", 0, 0, u""},
        {u"\\My Documents\\a.b.c", 2, 0, u"\\My Documents\\a.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyExtension(c.name, c.kind, c.format), c.result) ;
    // On the screen: when the field is left, and when the kind changes.
    Main([&](HWND d) {
        // The file field takes input with device 1; with device 0 it is disabled.
        Choose(d, IDC_SEND_DEVICE, 1);
        enter_text(GetDlgItem(d, IDC_SEND_FILE), u"data");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_FILE)), u"data.35");
        Choose(d, IDC_SEND_KIND, 1);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_FILE)), u"data.34");
    });
}

// With device 1, Next checks the name before it lets the screen close. The order of the cases
// matters: the checks after the loop rely on new.35 being the last name accepted.
TEST_F(Screens, NextRefusesBadFileNames) {
    // Gives the overwrite question a file to find; without it the old.35 cases would raise no such
    // box.
    write_host(root() / "My Documents" / "old.35", "x");
    struct Case {
        const char* what;
        const char16_t* name;
        int answer;       // button of the box, 0 for none
        // A null text or caption skips that comparison. The second overwrite case leaves out the
        // text because the case before it has already checked it.
        const char16_t* text;
        const char16_t* caption;
        int result;
    } cases[] = {
        {"empty", u"", IDC_TMB_OK, u"ファイル名を入力してください", u"入力エラー", kLeftOpen},
        {"existing, cancel", u"\\My Documents\\old.35", IDC_TMB_OC_CANCEL,
         u"指示されたファイルは既にあります上書きを行いますか？", u"上書き確認", kLeftOpen},
        {"existing, overwrite", u"\\My Documents\\old.35", IDC_TMB_OC_OK, nullptr, u"上書き確認", 2},
        {"bad name", u"\\No Such Folder\\x.35", IDC_TMB_OK, u"ファイル名が正しくありません", u"エラー", kLeftOpen},
        {"new file", u"\\My Documents\\new.35", 0, nullptr, nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so that a box that fails to open cannot pass on the text of the
        // case before.
        Box seen;
        const int result = Main([&](HWND d) {
            Choose(d, IDC_SEND_DEVICE, 1);
            SetDlgItemText(d, IDC_SEND_FILE, c.name);
            if (c.answer != 0)
                answer_box(c.answer, &seen);
            tap(GetDlgItem(d, IDC_SEND_NEXT));
            if (c.result == kLeftOpen) {
                // The screen the box closed over, used at once.
                tap(GetDlgItem(d, IDC_SEND_FILE));
                // c refers into the array, so the subtraction gives the case's index: 0, 1 and 3,
                // as case 2 closes the screen.
                olza::testkit::save_screenshot(std::string("planesend_main_after_box_") +
                                               std::to_string(&c - cases));
            }
        });
        EXPECT_EQ(result, c.result);
        if (c.caption) {
            EXPECT_EQ(seen.caption, c.caption);
        }
        if (c.text) {
            EXPECT_EQ(seen.text, c.text);
        }
    }
    WCHAR name[260] = {};
    GetSendFileName(name);
    EXPECT_EQ(std::u16string(name), u"\\My Documents\\new.35");
    EXPECT_EQ(GetSendDevice(), 1);
    // RS-232C skips the file checks and keeps the stored name; the choices reach the store.
    const int result = Main([&](HWND d) {
        Choose(d, IDC_SEND_DEVICE, 0);
        EXPECT_FALSE(Enabled(d, IDC_SEND_FILE));
        EXPECT_FALSE(Enabled(d, IDC_SEND_BROWSE));
        EXPECT_TRUE(Enabled(d, IDC_SEND_SERIAL));
        // An empty name is refused with device 1, so a result of 2 here shows that the check is
        // skipped, and finding new.35 afterwards shows that the emptied field was not stored.
        SetDlgItemText(d, IDC_SEND_FILE, u"");
        Choose(d, IDC_SEND_KIND, 4);
        Choose(d, IDC_SEND_FORMAT, 1);
        tap(GetDlgItem(d, IDC_SEND_NEXT));
    });
    EXPECT_EQ(result, 2);
    GetSendFileName(name);
    EXPECT_EQ(std::u16string(name), u"\\My Documents\\new.35");
    WCHAR text[260] = {};
    // The store keeps the choices as text, one key each, under the program number: kind 4, device
    // 0, format 1.
    GetAppJkn(33, u"SendData", text);
    EXPECT_EQ(std::u16string(text), u"4");
    GetAppJkn(33, u"SendMachn", text);
    EXPECT_EQ(std::u16string(text), u"0");
    GetAppJkn(33, u"SendFormat", text);
    EXPECT_EQ(std::u16string(text), u"1");
    EXPECT_EQ(GetSendKind(), 4);
}

TEST_F(Screens, SerialSettingsFromTheMainScreen) {
    SetRsPara(0, 1, 2, 0);
    Main([&](HWND d) {
        // The settings screen runs nested inside the main screen, so its script is queued from
        // within the main script, ahead of the tap that opens it.
        next_screen([](HWND settings) {
            EXPECT_EQ(text_of(settings), u"通信設定");
            HWND speed = GetDlgItem(settings, IDC_RS_SPEED);
            // No CBN_SELCHANGE follows, so the result depends on the screen reading the box when
            // OK is tapped.
            SendMessage(speed, CB_SETCURSEL, 3, 0);
            tap(GetDlgItem(settings, IDOK));
        });
        tap(GetDlgItem(d, IDC_SEND_SERIAL));
        EXPECT_TRUE(IsWindow(d));
        tap(GetDlgItem(d, IDC_SEND_FILE));
        olza::testkit::save_screenshot("planesend_main_after_serial");
    });
    // Row 3 of the speed box accounts for the 1200 in the string; the script touches no other
    // field of that screen.
    WCHAR text[260] = {};
    GetRsParaSt(text);
    EXPECT_EQ(std::u16string(text), u"1200,N,8,1");
}

// ".." opens the save chooser on the field's folder with the files of the kind and format; the
// chosen name comes back whole into the field.
TEST_F(Screens, BrowseOffersTheFilesOfTheKindAndFormat) {
    // Must exist before the chooser opens, since the field names site as the folder to start in.
    std::filesystem::create_directories(root() / "My Documents" / "site");
    struct Case {
        int kind, format;
        const char16_t* type;
        const char16_t* path;
    } cases[] = {
        {0, 0, u"平面観測ﾌｧｲﾙ(*.35)", u"\\My Documents\\site\\day1.35"},
        {1, 0, u"境界点間ﾌｧｲﾙ(*.34)", u"\\My Documents\\site\\day1.34"},
        {4, 1, u"ﾃｷｽﾄﾌｧｲﾙ(*.txt)", u"\\My Documents\\site\\day1.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.format);
        Main([&](HWND d) {
            Choose(d, IDC_SEND_DEVICE, 1);
            // Kind 1 is paired with format 0 in the table, so the forced change to the standard
            // format and its box do not come up here.
            Choose(d, IDC_SEND_FORMAT, c.format);
            Choose(d, IDC_SEND_KIND, c.kind);
            SetDlgItemText(d, IDC_SEND_FILE, u"\\My Documents\\site\\old");
            next_screen([&](HWND chooser) {
                EXPECT_EQ(text_of(GetDlgItem(chooser, IDC_CURRENT_FOLDER)), u"\\My Documents\\site");
                EXPECT_EQ(text_of(GetDlgItem(chooser, IDC_FILE_TYPE)), c.type);
                HWND name = GetDlgItem(chooser, IDC_FILE_NAME);
                focus(name);
                // Start 0 and end -1 select the whole text, so the backspace clears whatever name
                // the chooser began with and day1 is not appended to it.
                SendMessage(name, EM_SETSEL, 0, -1);
                olza::testkit::press(VK_BACK);
                // Typed without an extension; the path expected in the field carries the one of
                // the listed type, such as day1.34 for kind 1.
                olza::testkit::type(u"day1");
                tap(GetDlgItem(chooser, IDOK));
            });
            tap(GetDlgItem(d, IDC_SEND_BROWSE));
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_FILE)), c.path);
            // The screen the chooser closed over, used at once.
            tap(GetDlgItem(d, IDC_SEND_FILE));
            olza::testkit::save_screenshot("planesend_main_after_browse_" + std::to_string(&c - cases));
            // A cancelled choice leaves the field as it was.
            next_screen([](HWND chooser) { tap(GetDlgItem(chooser, IDCANCEL)); });
            tap(GetDlgItem(d, IDC_SEND_BROWSE));
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_FILE)), c.path);
        });
    }
}

// Enter and Esc close neither screen; the remarks choice reaches its setting with the others.
TEST_F(Screens, EnterAndEscCloseNeitherScreenAndTheRemarksChoiceIsStored) {
    // 353 with format 1 is the pairing that shows the remarks box; without it there would be
    // nothing visible to choose from or to focus.
    Start(353);
    const int result = Main([&](HWND d) {
        Choose(d, IDC_SEND_FORMAT, 1);
        Choose(d, IDC_SEND_MEMO, 1);
        focus(GetDlgItem(d, IDC_SEND_MEMO));
        // The keys go to the control with the focus, here the remarks box. By default a dialog
        // turns Esc into IDCANCEL and Enter into IDOK, and either would close it.
        olza::testkit::press(VK_ESCAPE);
        olza::testkit::press(VK_RETURN);
        EXPECT_TRUE(IsWindowVisible(d));
        tap(GetDlgItem(d, IDC_SEND_NEXT));
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(GetSendMemo(), 1);
    WCHAR text[260] = {};
    // The remarks setting is kept under 33 even while 353 runs, unlike SendData, which is read
    // under the running program's own number.
    GetAppJkn(33, u"SendMemo", text);
    EXPECT_EQ(std::u16string(text), u"1");
    // The expected 1 is the result of Back, so the button and not one of the keys ended the
    // screen.
    EXPECT_EQ(Select([&](HWND d) {
                  focus(GetDlgItem(d, IDC_SEND_ALL));
                  olza::testkit::press(VK_ESCAPE);
                  olza::testkit::press(VK_RETURN);
                  EXPECT_TRUE(IsWindowVisible(d));
                  tap(GetDlgItem(d, IDC_SEND_BACK));
              }),
              1);
}

// The comparison the selection list sorts by.
TEST(NaturalOrder, Table) {
    // Numbers within names compare by value, so A-2 comes before A-10 where plain text order would
    // reverse them. The letters in front of the number decide first, which puts B-2 ahead of BB,
    // and a name that starts with a number precedes one that starts with a letter.
    const std::vector<std::u16string> ascending = {
        u"", u"  101x", u"A-1", u"A-2", u"A-10", u"A-10-1", u"B", u"B-2", u"BB",
    };
    // Checks neighbours in both directions, so a comparison that gives the same sign either way
    // round fails. Writing i + 1 < size avoids size - 1, which would wrap round for an empty list.
    for (size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_LT(olza::formkit::CompareNumberedName(ascending[i], ascending[i + 1]), 0) << i;
        EXPECT_GT(olza::formkit::CompareNumberedName(ascending[i + 1], ascending[i]), 0) << i;
    }
    // Left-padded numbers, as in the first column of the selection list, go by value: 3, 12, 101.
    EXPECT_LT(olza::formkit::CompareNumberedName(u"    3", u"   12"), 0);
    EXPECT_LT(olza::formkit::CompareNumberedName(u"   12", u"  101"), 0);
    EXPECT_EQ(olza::formkit::CompareNumberedName(u" A-1 ", u"A-1"), 0);
    EXPECT_LT(olza::formkit::CompareNumberedName(u"A", u"A-1"), 0); // fewer parts first
}

// The list is filled from the point store, so tests add their items before opening the screen.
// Column and Ticked work by row position, and a sort changes which item a position means.
class Selection : public Screens {
protected:
    // The default datum of -1 means that none is written, which is a different case from a datum
    // of 0. A failed ASSERT returns from Add alone; the calling test carries on with the failure
    // recorded.
    static void Add(int part, const char16_t* name, int program, int version, int datum = -1) {
        ASSERT_EQ(JDbPart0add(0, part, name, program, u"t", version), 0);
        if (datum < 0)
            return;
        JDbNodeLoc root{};
        // The search fills root, whose part, node and slot then tell JDbData0add where the datum
        // goes.
        ASSERT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
        int index = 0;
        // A fixed 32-bit copy, so that the size of 4 passed below matches the bytes behind the
        // pointer.
        const int32_t value = datum;
        ASSERT_EQ(JDbData0add(root.part, root.node, root.slot, &index, 4, &value), 0);
    }
    static std::vector<std::u16string> Column(HWND d, int column) {
        std::vector<std::u16string> out;
        HWND list = GetDlgItem(d, IDC_SEND_LIST);
        for (int i = 0; i < row_count(list); ++i)
            out.push_back(cell(list, i, column));
        return out;
    }
    static std::vector<int> Ticked(HWND d) {
        std::vector<int> out;
        HWND list = GetDlgItem(d, IDC_SEND_LIST);
        for (int i = 0; i < row_count(list); ++i)
            if (ListView_GetCheckState(list, i))
                out.push_back(i);
        return out;
    }
};

// For kind 0 of program 33 the list takes items of program 31 with version 1. OLD falls out by
// version, and BOUND, REF, FIX and NONE by program, which leaves 1 and 12.
TEST_F(Selection, ListedByProgramVersionAndRootDatum) {
    Add(1, u"P1", 31, 1);
    Add(2, u"OLD", 31, 2);
    Add(3, u"BOUND", 32, 1);
    Add(4, u"REF", 360, 1, 0);
    Add(5, u"FIX", 360, 1, 2);
    Add(6, u"NONE", 360, 1);
    Add(12, u"P12", 31, 1);
    Select([&](HWND d) {
        olza::testkit::expect_reads_whole(d);
        EXPECT_EQ(Column(d, 0), (std::vector<std::u16string>{u"    1", u"   12"}));
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_GROUP)), u"平面観測データ");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_SERIAL)), u"詳細");
    });
    // Program 361 draws both its kinds from items of program 360 and tells them apart by the root
    // datum: 0 goes to the first kind, 2 to the second. NONE has no datum and appears under
    // neither.
    Start(361);
    Select([&](HWND d) { EXPECT_EQ(Column(d, 1), std::vector<std::u16string>{u"REF"}); });
    // Takes the position in the program's run, unlike GetSendKind, which gives the overall number;
    // position 1 under 361 is kind 12.
    SetSendKind(1);
    Select([&](HWND d) {
        EXPECT_EQ(Column(d, 1), std::vector<std::u16string>{u"FIX"});
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_GROUP)), u"定点観測データ");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_SERIAL)), u"");
        tap(GetDlgItem(d, IDC_SEND_SERIAL)); // no text: nothing opens
    });
}

// The items go in unsorted by number and by name, so none of the expected orders can come from the
// order of adding.
TEST_F(Selection, HeadingClicksAlternate) {
    Add(3, u"A-2", 31, 1);
    Add(12, u"A-10", 31, 1);
    Add(101, u"B", 31, 1);
    Add(5, u"A-1", 31, 1);
    Select([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_SEND_LIST);
        tap_header(list, 1);
        EXPECT_EQ(Column(d, 1), (std::vector<std::u16string>{u"A-1", u"A-2", u"A-10", u"B"}));
        tap_header(list, 1);
        EXPECT_EQ(Column(d, 1), (std::vector<std::u16string>{u"B", u"A-10", u"A-2", u"A-1"}));
        tap_header(list, 0);
        EXPECT_EQ(Column(d, 0), (std::vector<std::u16string>{u"    3", u"    5", u"   12", u"  101"}));
        tap_header(list, 0);
        EXPECT_EQ(Column(d, 0), (std::vector<std::u16string>{u"  101", u"   12", u"    5", u"    3"}));
        olza::testkit::save_screenshot("planesend_select_sorted");
    });
}

// One Select call walks through the ticking rules, so the rows expected at each step build on the
// ticks left by the step before.
TEST_F(Selection, TicksAndTheSelectionErrors) {
    Box seen;
    // No item listed: nothing happens.
    EXPECT_EQ(Select([&](HWND d) { tap(GetDlgItem(d, IDC_SEND_NEXT)); }), kLeftOpen);
    Add(1, u"P1", 31, 1);
    Add(2, u"P2", 31, 1);
    Add(3, u"P3", 31, 1);
    const int result = Select([&](HWND d) {
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(d, IDC_SEND_NEXT));
        // The box has been answered and closed by the time tap returns, so its text can be checked
        // inside the script.
        EXPECT_EQ(seen.text, u"送信データを選択してください。");
        EXPECT_EQ(seen.caption, u"選択エラー");
        // The same button ticks the three rows and, once they are ticked, clears them again.
        HWND all = GetDlgItem(d, IDC_SEND_ALL);
        tap(all);
        EXPECT_EQ(Ticked(d), (std::vector<int>{0, 1, 2}));
        tap(all);
        EXPECT_TRUE(Ticked(d).empty());
        HWND list = GetDlgItem(d, IDC_SEND_LIST);
        tap_row(list, 1); // a tap on the name ticks nothing
        EXPECT_TRUE(Ticked(d).empty());
        tap_row(list, 1); // the second tap makes a double tap
        EXPECT_EQ(Ticked(d), std::vector<int>{1});
        // x = 3 falls on the tick box and y is borrowed from the label of row 2, so the tap
        // changes that row alone. One tap is enough here, unlike on the name.
        tap_client(list, POINT{3, label_point(list, 2).y}); // left of the icon
        EXPECT_EQ(Ticked(d), (std::vector<int>{1, 2}));
        tap_client(list, POINT{3, label_point(list, 2).y});
        EXPECT_EQ(Ticked(d), std::vector<int>{1});
        // Cancel of the start question keeps the screen.
        answer_box(IDC_TMB_OC_CANCEL, &seen);
        tap(GetDlgItem(d, IDC_SEND_NEXT));
        EXPECT_EQ(seen.caption, u"送信開始");
        EXPECT_TRUE(IsWindow(d));
        tap(GetDlgItem(d, IDC_SEND_BACK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Select([&](HWND d) { tap(GetDlgItem(d, IDC_SEND_END)); }), 0);
}

TEST_F(Selection, DetailSettings) {
    Add(1, u"P1", 31, 1);
    struct Case {
        const char* what;
        // An empty limit beside a filled first one reads as 0, and the limits are stored in
        // ascending order: 20 and 10 become 10 and 20, 5 and empty become 0 and 5. An empty first
        // limit switches the range off, giving flag 0 with 0 and 0, even though the box was
        // ticked.
        const char16_t *low, *high;
        // Choosing the route form disables the range controls but does not clear them, so 3 to 9
        // is still stored with flag 1.
        bool route;
        int flag, storedLow, storedHigh;
    } cases[] = {
        {"20 to 10", u"20", u"10", false, 1, 10, 20},
        {"5 and empty", u"5", u"", false, 1, 0, 5},
        {"empty first", u"", u"7", false, 0, 0, 0},
        {"route form keeps the tick", u"3", u"9", true, 1, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These settings outlive a screen. Without the reset, boxes ticked in one case would open
        // ticked in the next, and the taps below would clear them instead.
        SetPartialRange(0, 0, 0);
        SetStationSendMode(0);
        SetTypeFilterOn(0);
        SetTypeFilterIndex(0);
        Select([&](HWND d) {
            next_screen([&](HWND detail) {
                EXPECT_EQ(text_of(detail), u"詳細設定");
                EXPECT_FALSE(Enabled(detail, IDC_SEND_LOW));
                EXPECT_FALSE(Enabled(detail, IDC_SEND_TYPE0));
                tap(GetDlgItem(detail, IDC_SEND_PARTIAL));
                EXPECT_TRUE(Enabled(detail, IDC_SEND_LOW));
                SetDlgItemText(detail, IDC_SEND_LOW, c.low);
                SetDlgItemText(detail, IDC_SEND_HIGH, c.high);
                tap(GetDlgItem(detail, IDC_SEND_TYPE_ONLY));
                EXPECT_TRUE(Enabled(detail, IDC_SEND_TYPE2));
                tap(GetDlgItem(detail, IDC_SEND_TYPE2));
                if (c.route) {
                    tap(GetDlgItem(detail, IDC_SEND_ROUTE));
                    EXPECT_FALSE(Enabled(detail, IDC_SEND_PARTIAL));
                    EXPECT_FALSE(Enabled(detail, IDC_SEND_LOW));
                    EXPECT_FALSE(Enabled(detail, IDC_SEND_HIGH));
                    olza::testkit::save_screenshot("planesend_detail_route");
                }
                tap_caption_ok(detail);
            });
            tap(GetDlgItem(d, IDC_SEND_SERIAL));
        });
        // Starting at -1 exposes a value that GetPartialRange does not write, since 0 is a valid
        // result.
        int flag = -1, low = -1, high = -1;
        GetPartialRange(&flag, &low, &high);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(low, c.storedLow);
        EXPECT_EQ(high, c.storedHigh);
        EXPECT_EQ(GetStationSendMode(), c.route ? 1 : 0);
        EXPECT_EQ(GetTypeFilterOn(), 1);
        EXPECT_EQ(GetTypeFilterIndex(), 2);
    }
    // The close box stores nothing; the range screen of program 353.
    SetPartialRange(0, 0, 0);
    Start(353);
    SetSendKind(1); // 突出点観測
    Add(2, u"S1", 351, 2);
    Select([&](HWND d) {
        next_screen([&](HWND range) {
            // This range screen has no route choice, which tells it apart from the detail screen
            // used above.
            EXPECT_EQ(GetDlgItem(range, IDC_SEND_ROUTE), nullptr);
            tap(GetDlgItem(range, IDC_SEND_PARTIAL));
            SetDlgItemText(range, IDC_SEND_LOW, u"4");
            SendMessage(range, WM_COMMAND, IDCANCEL, 0);
        });
        tap(GetDlgItem(d, IDC_SEND_SERIAL));
        int flag = -1, low = -1, high = -1;
        GetPartialRange(&flag, &low, &high);
        EXPECT_EQ(flag, 0);
        next_screen([&](HWND range) {
            // The cancelled screen stored nothing, so the box opens clear and this tap ticks it.
            tap(GetDlgItem(range, IDC_SEND_PARTIAL));
            SetDlgItemText(range, IDC_SEND_LOW, u"40");
            SetDlgItemText(range, IDC_SEND_HIGH, u"4");
            tap_caption_ok(range);
        });
        tap(GetDlgItem(d, IDC_SEND_SERIAL));
        GetPartialRange(&flag, &low, &high);
        // The limits are put in order here as on the detail screen: 40 and 4 are stored as 4 and
        // 40.
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(low, 4);
        EXPECT_EQ(high, 40);
    });
}

// The program as the main program starts it: its own copy of the settings, reached through
// the store and the screens.
class Program : public ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JDbInit(), 0);
        std::filesystem::create_directories(root() / "My Documents");
        // The wrapper is needed because an ASSERT inside Load returns from Load alone; without it
        // SetUp would go on as if the program were loaded.
        ASSERT_NO_FATAL_FAILURE(Load(u"planesend"));
    }
};

// Begin runs the program's screens, so the script has to be queued first. End on the first screen
// must lead to one request to finish.
TEST_F(Program, EndsOnTheFirstScreen) {
    next_screen([](HWND d) { tap(GetDlgItem(d, IDC_SEND_END)); });
    Begin(353, u"平面データ送信", 0);
    EXPECT_EQ(EndRequests(), 1);
}

// The queued scripts are used in the order given: main screen, selection with Back, main screen
// again, selection with the send. Begin comes last and runs through them.
TEST_F(Program, BackKeepsChoicesAndOneSendEndsTheProgram) {
    // Program 31 with version 1 is what kind 0 of program 33 lists, so the selection screen has a
    // row to tick.
    ASSERT_EQ(JDbPart0add(0, 1, u"P1", 31, u"t", 1), 0);
    Box done;
    next_screen([](HWND d) {
        // Choose belongs to the other fixture, so its two messages are spelled out here.
        SendMessage(GetDlgItem(d, IDC_SEND_DEVICE), CB_SETCURSEL, 1, 0);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDC_SEND_DEVICE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_SEND_DEVICE)));
        SendMessage(GetDlgItem(d, IDC_SEND_KIND), CB_SETCURSEL, 0, 0);
        // Nothing writes sent.35 before the transfer, so neither Next tap on this screen raises
        // the overwrite question and no answer is queued for it.
        SetDlgItemText(d, IDC_SEND_FILE, u"\\My Documents\\sent.35");
        tap(GetDlgItem(d, IDC_SEND_NEXT));
    });
    next_screen([](HWND d) { tap(GetDlgItem(d, IDC_SEND_BACK)); });
    next_screen([](HWND d) {
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_SEND_FILE)), u"\\My Documents\\sent.35");
        EXPECT_EQ(SendMessage(GetDlgItem(d, IDC_SEND_DEVICE), CB_GETCURSEL, 0, 0), 1);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_SEND_FILE)));
        tap(GetDlgItem(d, IDC_SEND_NEXT));
    });
    next_screen([&](HWND d) {
        ListView_SetCheckState(GetDlgItem(d, IDC_SEND_LIST), 0, TRUE);
        // The Next tap sets off the start question, the progress screen and the closing box in
        // this order, so their answers and script are prepared beforehand.
        answer_box(IDC_TMB_OC_OK);
        next_screen([](HWND progress) {
            // At most 100 steps of 5 are taken, and fewer once the progress window is gone, so a
            // transfer that does not finish cannot keep this loop running.
            for (int i = 0; i < 100 && IsWindow(progress); ++i)
                olza::testkit::advance(5);
        });
        answer_box(IDC_TMB_OK, &done);
        tap(GetDlgItem(d, IDC_SEND_NEXT));
    });
    Begin(33, u"平面データ送信", 0);
    // Two passes through the screens still lead to a single request.
    EXPECT_EQ(EndRequests(), 1);
    EXPECT_EQ(done.text, u"送信が終了しました。");
    // No writers yet: the transfer carries only its end line.
    EXPECT_EQ(read_host(root() / "My Documents" / "sent.35"), "/EOF\r\n");
}

} // namespace
