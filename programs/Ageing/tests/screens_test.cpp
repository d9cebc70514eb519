// The main, registration and reference screens headless: the counts and the estimate, the list
// rules, the end question, the "*.age" export and import through the file chooser.

#include "programs/Ageing/tests/screens_fixture.h"

#include "libs/filepick/filepick_resource.h"
#include "platform/device/sound.h"
#include "platform/testkit/power_cut.h"
#include "platform/testkit/screen_layout.h"
#include "platform/user/beep.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/controls/edit.h"
#include "platform/user/metrics.h"

namespace olza::ageing {
namespace {

class MainScreen : public AgeingScreens {
protected:
    // Taps the upper or lower arrow of an up-down.
    static void Spin(int id, bool up) {
        RECT r{};
        GetClientRect(Item(id), &r);
        tap_client(Item(id), POINT{r.right / 2, up ? 2 : r.bottom - 2});
    }
    // Chooses `name` in the file chooser the next tap opens.
    static void ChooseFile(const char16_t* name) {
        next_screen([name](HWND chooser) {
            HWND field = item(chooser, IDC_FILE_NAME);
            focus(field);
            SendMessage(field, EM_SETSEL, 0, -1);
            testkit::press(VK_BACK);
            testkit::type(name);
            tap(item(chooser, IDOK));
        });
    }
    // Picks `name` from the chooser's list: a name longer than the field takes when typed.
    static void PickFile(const std::u16string& name) {
        next_screen([name](HWND chooser) {
            HWND list = item(chooser, IDC_ENTRY_LIST);
            for (int row = 0; row < row_count(list); ++row)
                if (cell(list, row, 0) == name)
                    tap_row(list, row);
            tap(item(chooser, IDOK));
        });
    }
};

TEST_F(MainScreen, OpensEmptyAndEndsWithoutAsking) {
    EXPECT_EQ(Text(IDC_AGE_TITLE), u"ＱＸ６エージング検査");
    EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"0点");
    EXPECT_EQ(Text(IDC_AGE_PER_POINT), u"1");
    EXPECT_EQ(Text(IDC_AGE_SETS), u"1");
    EXPECT_EQ(Text(IDC_AGE_ESTIMATE), u"約     0:00:00");
    save_screenshot("ageing_main");
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_AGE_START));
    testkit::forget_pending_answers();
    EXPECT_EQ(seen.text, u"エージング検査点が登録されていません。");
    EXPECT_EQ(seen.caption, u"エラー");
    EXPECT_FALSE(EndRequested());
    tap(Item(IDC_AGE_BUTTON0)); // an empty list: no question
    EXPECT_EQ(EndRequests(), 1);
}

TEST_F(MainScreen, EstimateFollowsTheFieldsAndTheUpDownsClamp) {
    Register({{0}, {3600}, {7200}});
    EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"2点");
    Count(IDC_AGE_PER_POINT, u"2");
    EXPECT_EQ(Text(IDC_AGE_ESTIMATE), u"約     0:00:40");
    Spin(IDC_AGE_SETS_SPIN, true);
    EXPECT_EQ(Text(IDC_AGE_SETS), u"2");
    EXPECT_EQ(Text(IDC_AGE_ESTIMATE), u"約     0:01:20");
    Spin(IDC_AGE_SETS_SPIN, false);
    Spin(IDC_AGE_SETS_SPIN, false);
    EXPECT_EQ(Text(IDC_AGE_SETS), u"1") << "clamped at 1";
    Count(IDC_AGE_PER_POINT, u"999");
    Spin(IDC_AGE_PER_POINT_SPIN, true);
    EXPECT_EQ(Text(IDC_AGE_PER_POINT), u"999") << "clamped at 999";
    // An empty field counts as 1 and is set to 1.
    Count(IDC_AGE_PER_POINT, u"");
    EXPECT_EQ(Text(IDC_AGE_PER_POINT), u"1");
    EXPECT_EQ(Text(IDC_AGE_ESTIMATE), u"約     0:00:34");
    // The counts survive a visit to the registration screen.
    Count(IDC_AGE_SETS, u"7");
    tap(Item(IDC_AGE_REGISTER));
    tap(Item(IDC_AGE_BUTTON0));
    EXPECT_EQ(Text(IDC_AGE_SETS), u"7");
}

TEST_F(MainScreen, EndAsksOnceThereIsAList) {
    Register({{0}});
    Box seen;
    answer_box(IDC_TMB_YN_NO, &seen);
    tap(Item(IDC_AGE_BUTTON0));
    EXPECT_EQ(seen.text, u"検査点の登録は行いましたか？プログラムを終了します。よろしいですか？");
    EXPECT_EQ(seen.caption, u"確認");
    EXPECT_FALSE(EndRequested());
    answer_box(IDC_TMB_YN_YES);
    tap(Item(IDC_AGE_BUTTON0));
    EXPECT_TRUE(EndRequested());
}

TEST_F(MainScreen, RegistrationListRules) {
    tap(Item(IDC_AGE_REGISTER));
    HWND list = Item(IDC_AGE_LIST);
    Record({0, 324000, 0});
    Record({3600 * 123 + 60 * 45 + 10, 3600 * 89 + 59 * 60 + 59, 1});
    Record({3600 * 200, 3600 * 95, 0});
    ASSERT_EQ(row_count(list), 3);
    EXPECT_EQ(cell(list, 0, 1), u"--");
    EXPECT_EQ(cell(list, 0, 2), u"基準");
    EXPECT_EQ(cell(list, 0, 3), u"0.0000");
    EXPECT_EQ(cell(list, 0, 4), u"90.0000");
    EXPECT_EQ(cell(list, 1, 1), u" 1");
    EXPECT_EQ(cell(list, 1, 2), u"NP");
    EXPECT_EQ(cell(list, 1, 3), u"123.4510");
    EXPECT_EQ(cell(list, 1, 4), u"89.5959");
    EXPECT_EQ(cell(list, 2, 2), u"PR");
    EXPECT_EQ(Calls("PlaySound 1"), 3);
    Event(40);
    EXPECT_EQ(Calls("StartDist"), 1) << "the measure key checks the target";
    save_screenshot("ageing_points");

    // The reference row is not deleted; another row is, and the rows are numbered again.
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    tap_row(list, 0);
    tap(Item(IDC_AGE_BUTTON3));
    EXPECT_EQ(seen.text, u"基準データは削除できません。");
    EXPECT_EQ(seen.caption, u"エラー");
    answer_box(IDC_TMB_YN_YES, &seen);
    tap_row(list, 1);
    tap(Item(IDC_AGE_BUTTON3));
    EXPECT_EQ(seen.text, u"選択したデータを削除します。よろしいですか？");
    ASSERT_EQ(row_count(list), 2);
    EXPECT_EQ(cell(list, 1, 1), u" 1");
    EXPECT_EQ(cell(list, 1, 3), u"200.0000");

    // Twenty test points fill the list; the 22nd entry beeps and changes nothing.
    for (int i = 2; i <= 21; ++i)
        Record({3600 * i, 324000, 0});
    ASSERT_EQ(row_count(list), 21);
    sound_log_clear();
    const int sounds = Calls("PlaySound");
    Record({1, 1, 0});
    EXPECT_EQ(row_count(list), 21);
    EXPECT_EQ(Calls("PlaySound"), sounds);
    const auto beeps = sound_log();
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(beeps[0].kind, SoundEvent::Kind::MessageBeep);
    EXPECT_EQ(beeps[0].number, static_cast<int>(MB_ICONEXCLAMATION));

    // "全削除" empties the list, the reference included: the next point is the new reference.
    answer_box(IDC_TMB_YN_YES, &seen);
    tap(Item(IDC_AGE_BUTTON4));
    EXPECT_EQ(seen.text, u"すべてのデータを削除します。よろしいですか？");
    EXPECT_EQ(row_count(list), 0);
    Record({3600, 324000, 1});
    EXPECT_EQ(cell(list, 0, 2), u"基準");
    tap(Item(IDC_AGE_BUTTON0));
    EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"0点");
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_AGE_START));
    EXPECT_EQ(seen.text, u"エージング検査点が登録されていません。");
}

// The list's font is the dialog font at the screen's DPI: each column's header and the widest
// value it shows fit the column, text inset included, measured with that font.
TEST_F(MainScreen, RegistrationColumnsFitTheirTextsAtTheScreensFont) {
    tap(Item(IDC_AGE_REGISTER));
    HWND list = Item(IDC_AGE_LIST);
    Record({0, 324000, 0});
    Record({3600 * 123 + 60 * 26 + 38, 3600 * 359 + 59 * 60 + 59, 1});
    Record({3600 * 200, 3600 * 95, 0});
    ASSERT_EQ(cell(list, 1, 3), u"123.2638");
    ASSERT_EQ(cell(list, 1, 4), u"359.5959");
    const auto font = reinterpret_cast<HFONT>(SendMessage(list, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font);
    const auto width = [dc](const std::u16string& text) {
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    };
    constexpr int kInset = 2 * 3; // the list's text inset on both sides of a cell
    for (int c = 1; c <= 4; ++c) {
        WCHAR head[32] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = head;
        column.cchTextMax = 32;
        ASSERT_TRUE(
            SendMessage(list, LVM_GETCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column)));
        const auto cx = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
        EXPECT_LE(width(head) + kInset, cx) << "header of column " << c;
        for (int row = 0; row < 3; ++row)
            EXPECT_LE(width(cell(list, row, c)) + kInset, cx) << "row " << row << " column " << c;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    save_screenshot("ageing_points_columns");
}

TEST_F(MainScreen, DeleteWithoutASelectionAsksForOne) {
    tap(Item(IDC_AGE_REGISTER));
    Record({0});
    SendMessage(Item(IDC_AGE_LIST), LVM_SETSELECTIONMARK, 0, -1);
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_AGE_BUTTON3));
    EXPECT_EQ(seen.text, u"削除するデータを選択してください。");
    EXPECT_EQ(seen.caption, u"選択エラー");
    EXPECT_EQ(row_count(Item(IDC_AGE_LIST)), 1);
    // Deleting the last row leaves at most one row selected, never all of them.
    Record({3600});
    Record({7200});
    answer_box(IDC_TMB_YN_YES);
    tap_row(Item(IDC_AGE_LIST), 2);
    tap(Item(IDC_AGE_BUTTON3));
    ASSERT_EQ(row_count(Item(IDC_AGE_LIST)), 2);
    EXPECT_LE(SendMessage(Item(IDC_AGE_LIST), LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

TEST_F(MainScreen, ReferenceDirectionIsRequiredAndKept) {
    Register({{0}, {3600}});
    tap(Item(IDC_AGE_START));
    ASSERT_NE(Item(IDC_AGE_REFERENCE), nullptr);
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    tap(Item(IDC_AGE_BUTTON5));
    EXPECT_EQ(seen.text, u"基準方向を観測してください。");
    instrument->Set("angle1", 45 * 3600 + 30 * 60 + 15);
    Event(41);
    EXPECT_EQ(Text(IDC_AGE_REFERENCE), u"45.3015");
    save_screenshot("ageing_reference");
    tap(Item(IDC_AGE_BUTTON5));
    ASSERT_NE(Item(IDC_AGE_RUN_START), nullptr);
    tap(Item(IDCANCEL));
    tap(Item(IDC_AGE_START));
    EXPECT_EQ(Text(IDC_AGE_REFERENCE), u"45.3015") << "taken earlier in this load";
}

TEST_F(MainScreen, ExportAndImport) {
    Register({{0, 324000, 0}, {3600 * 123 + 60 * 45 + 10, 3600 * 89 + 59 * 60 + 59, 1}});
    Count(IDC_AGE_PER_POINT, u"3");
    Count(IDC_AGE_SETS, u"12");
    ChooseFile(u"list.age");
    Box question, done;
    answer_box(IDC_TMB_YN_YES, &question);
    answer_box(IDC_TMB_OK, &done);
    tap(Item(IDC_AGE_BUTTON3));
    testkit::forget_pending_answers();
    EXPECT_EQ(question.text, u"エクスポートを開始します。よろしいですか？");
    EXPECT_EQ(done.text, u"エクスポートを終了しました。");
    EXPECT_EQ(read_host(desktop() / "list.age"), "   3,  12,\r\n"
                                                 "0,  0.0000, 90.0000,\r\n"
                                                 "1,123.4510, 89.5959,\r\n");

    // A first line of 0 and 1500 leaves both fields; the list is replaced, the last line
    // without its LF included.
    write_host(desktop() / "other.age",
               "   0,1500,\r\n0, 10.0000, 90.0000,\r\n0, 20.0000, 91.0000,\r\n1,30,92");
    ChooseFile(u"other.age");
    answer_box(IDC_TMB_YN_YES, &question);
    answer_box(IDC_TMB_OK, &done);
    tap(Item(IDC_AGE_BUTTON2));
    testkit::forget_pending_answers();
    EXPECT_EQ(question.text,
              u"[other.age]のファイルをインポートします。現在のデータは破棄されます。よろしいですか？");
    EXPECT_EQ(done.text, u"インポートを終了しました。");
    EXPECT_EQ(Text(IDC_AGE_PER_POINT), u"3");
    EXPECT_EQ(Text(IDC_AGE_SETS), u"12");
    EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"2点");
    tap(Item(IDC_AGE_REGISTER));
    EXPECT_EQ(cell(Item(IDC_AGE_LIST), 2, 2), u"NP");
    EXPECT_EQ(cell(Item(IDC_AGE_LIST), 2, 3), u"30.0000");
    tap(Item(IDC_AGE_BUTTON0));

    // An empty file keeps the list and still says it is done; a declined question changes nothing.
    write_host(desktop() / "empty.age", "");
    ChooseFile(u"empty.age");
    answer_box(IDC_TMB_YN_YES);
    answer_box(IDC_TMB_OK, &done);
    done = {};
    tap(Item(IDC_AGE_BUTTON2));
    testkit::forget_pending_answers();
    EXPECT_EQ(done.text, u"インポートを終了しました。");
    EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"2点");
    ChooseFile(u"list.age");
    answer_box(IDC_TMB_YN_NO);
    tap(Item(IDC_AGE_BUTTON2));
    testkit::forget_pending_answers();
    EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"2点");
}

// The longest file name the chooser passes on (49 characters) keeps the import's question on the
// screen: the name is broken by character, and both answers are in reach.
TEST_F(MainScreen, ALongFileNameKeepsTheImportQuestionOnTheScreen) {
    const std::string name = std::string(45, 'n') + ".age";
    write_host(desktop() / name, "   1,   1,\r\n0,  0.0000, 90.0000,\r\n");
    const std::u16string wide_name(name.begin(), name.end());
    PickFile(wide_name);
    RECT box{};
    std::vector<RECT> buttons;
    std::u16string said;
    testkit::on_next_modal([&](HWND b) {
        GetWindowRect(b, &box);
        for (int id : {IDC_TMB_YN_YES, IDC_TMB_YN_NO}) {
            RECT r{};
            GetWindowRect(item(b, id), &r);
            buttons.push_back(r);
        }
        said = without_line_feeds(text_of(item(b, IDC_TMB_TEXT)));
        testkit::expect_reads_whole(b);
        save_screenshot("ageing_import_long_name");
        tap(item(b, IDC_TMB_YN_NO));
        end_if_open(b);
    });
    tap(Item(IDC_AGE_BUTTON2));
    testkit::forget_pending_answers();
    EXPECT_EQ(said, u"[" + wide_name +
                        u"]のファイルをインポートします。現在のデータは破棄されます。よろしいですか？");
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_GE(box.left, area.left);
    EXPECT_LE(box.right, area.right);
    EXPECT_LE(box.bottom, area.bottom);
    ASSERT_EQ(buttons.size(), 2u);
    for (const RECT& r : buttons) {
        EXPECT_GE(r.left, box.left);
        EXPECT_LE(r.right, box.right);
    }
    EXPECT_EQ(Text(IDC_AGE_POINT_COUNT), u"0点") << "いいえ keeps the list";
}

// A later run imports the list: a power cut while it is exported leaves the old file or the new,
// never one cut short (a last line without its angles would read as a point at zero).
TEST_F(MainScreen, APowerCutLeavesTheOldExportOrTheNew) {
    const std::string old_file = "   1,   1,\r\n0,  0.0000, 90.0000,\r\n";
    write_host(desktop() / "list.age", old_file);
    Register({{0, 324000, 0}, {3600 * 123 + 60 * 45 + 10, 3600 * 89 + 59 * 60 + 59, 1}});
    Count(IDC_AGE_PER_POINT, u"3");
    Count(IDC_AGE_SETS, u"12");
    ChooseFile(u"list.age");
    testkit::PowerCut cut(root());
    cut.call([&] {
        answer_box(IDC_TMB_OK); // over the old file
        answer_box(IDC_TMB_YN_YES);
        answer_box(IDC_TMB_OK);
        tap(Item(IDC_AGE_BUTTON3));
        testkit::forget_pending_answers();
    });
    const std::string new_file = read_host(desktop() / "list.age");
    ASSERT_NE(old_file, new_file);
    size_t states = 0;
    cut.each_state([&](const testkit::PowerCut::Cut& at) {
        ++states;
        const std::string now = read_host(desktop() / "list.age");
        if (at.returned == 1)
            EXPECT_EQ(now, new_file);
        else
            EXPECT_TRUE(now == old_file || now == new_file) << at.kept << ": " << now.size() << " bytes";
    });
    EXPECT_GT(states, 2u);
}

// Each screen covers the work area down to the instrument status bar (80 of the 640 pixels): its
// bottom-right controls stand in the screen's lower right, none under the bar's place.
TEST_F(MainScreen, ScreensUseTheScreenAboveTheStatusBar) {
    Register({{0}, {3600}});
    // The control at the screen's right edge and the one at its bottom edge.
    const auto check = [](const char* screen, int right, int bottom) {
        SCOPED_TRACE(screen);
        EXPECT_GT(screen_share(Item(right)).right, 0.95);
        const ScreenShare low = screen_share(Item(bottom));
        EXPECT_GT(low.bottom, 0.8);
        EXPECT_LE(low.bottom, 560.0 / 640);
    };
    check("main", IDC_AGE_BUTTON5, IDC_AGE_START);
    tap(Item(IDC_AGE_REGISTER));
    check("points", IDC_AGE_BUTTON5, IDC_AGE_BUTTON5);
    EXPECT_GT(screen_share(Item(IDC_AGE_LIST)).bottom, 0.7);
    save_screenshot("ageing_points_full");
    tap(Item(IDC_AGE_BUTTON0));
    ASSERT_NO_FATAL_FAILURE(ToRun());
    check("run", IDC_AGE_RUN_START, IDC_AGE_RUN_START);
    save_screenshot("ageing_run_full");
    tap(Item(IDCANCEL));
    tap(Item(IDC_AGE_START));
    check("reference", IDC_AGE_BUTTON5, IDC_AGE_BUTTON5);
}

} // namespace
} // namespace olza::ageing
