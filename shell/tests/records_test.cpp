// The work-record tab and the utility tab.

#include "shell/tests/shell_fixture.h"

#include "shell/dat_dialog.h"
#include "shell/resource.h"
#include "shell/utl_dialog.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"

#include "platform/core/utf.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/screen/script.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace olza::shell::test {
namespace {

class RecordsTest : public ShellTest {
protected:
    void add_record(int part, int program, const char16_t* name, const char16_t* title) {
        ASSERT_EQ(JDbPart0add(0, part, name, program, title, 0), 0);
    }
    // Records 1 and 3 of program 31, 2 of 33, 4 of a program without a row.
    void start_with_records() {
        add_on(31, "PLANE");
        ASSERT_TRUE(start());
        add_record(1, 31, u"A", u"平面観測");
        add_record(2, 33, u"B", u"平面データ送信");
        add_record(3, 31, u"C", u"平面観測");
        add_record(4, 999, u"D", u"よその観測");
        // Updated in the reverse order of their numbers, an hour apart.
        for (int part = 1; part <= 4; ++part)
            set_updated(part, 5 - part);
        select_tab(1);
    }
    static void set_updated(int part, int hours) {
        WCHAR index[MAX_PATH] = {}, data[MAX_PATH] = {};
        ASSERT_EQ(JDbPart0fil(part, index, data), 0);
        const uint64_t ticks = 132000000000000000ull + static_cast<uint64_t>(hours) * 36000000000ull;
        const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        for (const WCHAR* file : {index, data}) {
            HANDLE h = CreateFile(file, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                continue;
            SetFileTime(h, nullptr, nullptr, &time);
            CloseHandle(h);
        }
    }
    HWND list(int id) const { return item(id); }
    std::vector<std::u16string> column(int id, int sub) const {
        std::vector<std::u16string> out;
        int n = static_cast<int>(SendMessage(list(id), LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            WCHAR text[64] = {};
            LVITEM it{};
            it.iSubItem = sub;
            it.pszText = text;
            it.cchTextMax = 64;
            SendMessage(list(id), LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&it));
            out.push_back(text);
        }
        return out;
    }
    void tick(int row) {
        LVITEM it{};
        it.stateMask = LVIS_STATEIMAGEMASK;
        it.state = INDEXTOSTATEIMAGEMASK(2);
        SendMessage(list(IDC_DAT_RECORDS), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&it));
    }
    void select(int id, int row) {
        LVITEM it{};
        it.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        it.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list(id), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&it));
        mfc_pump_until_idle();
    }
    bool ticked(int row) const {
        const auto state = SendMessage(list(IDC_DAT_RECORDS), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
        return static_cast<UINT>(state) == INDEXTOSTATEIMAGEMASK(2);
    }
    void click_column(int col) {
        NMLISTVIEW nm{};
        nm.hdr.hwndFrom = list(IDC_DAT_RECORDS);
        nm.hdr.idFrom = IDC_DAT_RECORDS;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = col;
        page()->SendMessage(WM_NOTIFY, IDC_DAT_RECORDS, reinterpret_cast<LPARAM>(&nm));
    }
};

using V = std::vector<std::u16string>;

TEST_F(RecordsTest, FilterRowsAndSortingEachColumnBothWays) {
    start_with_records();
    EXPECT_EQ(column(IDC_DAT_FILTER, 0), (V{u"全データ", u"PLANE", u"平面データ送信"}))
        << "a program without a row gets no filter row";
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  1", u"  2", u"  3", u"  4"})) << "numbers as \"%3u\"";
    EXPECT_FALSE(IsWindowEnabled(item(IDC_DAT_CALC)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_DAT_CLEAR)));
    testkit::save_screenshot("shell_work_records");
    click_column(0);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  1", u"  2", u"  3", u"  4"}));
    click_column(0);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  4", u"  3", u"  2", u"  1"}));
    click_column(1);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"A", u"B", u"C", u"D"}));
    click_column(1);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"D", u"C", u"B", u"A"}));
    // The program and the two dates: ascending, then descending, each column on its own.
    struct Case {
        int column;
        V numbers; // ascending by that column
    };
    const Case cases[] = {{2, {u"  4", u"  2"}}, {4, {u"  4", u"  3", u"  2", u"  1"}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        click_column(c.column);
        V up = column(IDC_DAT_RECORDS, c.column);
        EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
        V numbers = column(IDC_DAT_RECORDS, 0);
        EXPECT_TRUE(std::equal(c.numbers.begin(), c.numbers.end(), numbers.begin()));
        click_column(c.column);
        V down = column(IDC_DAT_RECORDS, c.column);
        EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
        EXPECT_EQ(down.size(), 4u);
    }
    EXPECT_NE(column(IDC_DAT_RECORDS, 4)[0], column(IDC_DAT_RECORDS, 4)[3]) << "the dates differ";
    // Every column's order is a strict weak order: a row never sorts before itself, and two rows
    // compare opposite ways round.
    auto* records = static_cast<DatDialog*>(page());
    for (int col = 0; col < 5; ++col)
        for (LPARAM a = 1; a <= 4; ++a)
            for (LPARAM b = 1; b <= 4; ++b) {
                SCOPED_TRACE(testing::Message() << "column " << col << " rows " << a << " " << b);
                const int ab = records->CompareRows(a, b, col), ba = records->CompareRows(b, a, col);
                EXPECT_EQ((ab > 0) - (ab < 0), -((ba > 0) - (ba < 0)));
                if (a == b) {
                    EXPECT_EQ(ab, 0);
                }
            }
    // The filter shows one program's records.
    select(IDC_DAT_FILTER, 1);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"A", u"C"}));
}

// ENTER on the record list ticks its selected row and clears it again, whether a person presses
// it (through the program's loop, where the form's dialog keys would take it for a button) or a
// script does.
TEST_F(RecordsTest, EnterOnTheRecordListTicksTheSelectedRow) {
    start_with_records();
    select(IDC_DAT_RECORDS, 1);
    SetFocus(list(IDC_DAT_RECORDS));
    mfc_pump_until_idle();
    const auto press_enter = [] {
        input_key_down(VK_RETURN);
        input_key_up(VK_RETURN);
        mfc_pump_until_idle();
    };
    press_enter();
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(0));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_DAT_CALC)));
    press_enter();
    EXPECT_FALSE(ticked(1));

    ScriptOptions options;
    options.pretranslate = [](MSG* m) { return AfxPreTranslateMessage(m) != FALSE; };
    std::istringstream script("tap-row 1037 3\nkey ENTER\n");
    const ScriptResult r = run_script(script, options);
    ASSERT_TRUE(r.ok) << r.message;
    mfc_pump_until_idle();
    EXPECT_TRUE(ticked(2));
    EXPECT_FALSE(ticked(1));
}

// The lists as a person uses them: a tap on a filter row, on a column's head (twice: the other
// way), on a row's check box, and a double tap on a row, which reopens its record in its program.
TEST_F(RecordsTest, TapsFilterSortTickAndADoubleTapCorrects) {
    start_with_records();
    const auto tap_client = [](HWND window, POINT p) {
        ClientToScreen(window, &p);
        testkit::tap_at(p.x, p.y);
        mfc_pump_until_idle();
    };
    const auto row_rect = [&](int id, int row, int part) {
        RECT r{};
        r.left = part;
        SendMessage(list(id), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        return r;
    };
    const auto middle = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };

    tap_client(list(IDC_DAT_FILTER), middle(row_rect(IDC_DAT_FILTER, 1, LVIR_BOUNDS)));
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"A", u"C"})) << "the tapped program's records";
    tap_client(list(IDC_DAT_FILTER), middle(row_rect(IDC_DAT_FILTER, 0, LVIR_BOUNDS)));
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  1", u"  2", u"  3", u"  4"}));

    HWND records = list(IDC_DAT_RECORDS);
    const RECT first = row_rect(IDC_DAT_RECORDS, 0, LVIR_BOUNDS);
    const POINT head{first.left + 12, first.top - 4};
    tap_client(records, head);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  1", u"  2", u"  3", u"  4"}));
    tap_client(records, head);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  4", u"  3", u"  2", u"  1"}))
        << "the second tap the other way";

    // Row 1 now holds record 3: its box (left of the row's icon) ticks it, a later tap clears it.
    const RECT icon = row_rect(IDC_DAT_RECORDS, 1, LVIR_ICON);
    const POINT box{icon.left - 4, (icon.top + icon.bottom) / 2};
    tap_client(records, box);
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(0));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_DAT_CALC)));
    testkit::advance(2000);
    tap_client(records, box);
    EXPECT_FALSE(ticked(1));
    EXPECT_EQ(test_log(), u"") << "ticks start nothing";

    // A double tap on a row's label selects it and reopens its record in its program.
    testkit::advance(2000);
    POINT at = middle(row_rect(IDC_DAT_RECORDS, 1, LVIR_LABEL));
    ClientToScreen(records, &at);
    testkit::tap_at(at.x, at.y);
    testkit::tap_at(at.x, at.y);
    mfc_pump_until_idle();
    EXPECT_EQ(test_log(), u"init 31 平面観測 3 host;") << "record 3 reopened in its program";
}

TEST_F(RecordsTest, FailedDeletionIsReportedAndKeepsTheRow) {
    start_with_records();
    select(IDC_DAT_FILTER, 2);
    ASSERT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"B"}));
    tick(0);
    answer_box(IDC_TMB_OC_OK);
    Box failure;
    answer_box(IDC_TMB_OK, &failure);
    file_ops::inject({FileOp::write, 1});
    testkit::tap(item(IDC_DAT_DELETE));
    file_ops::reset();
    EXPECT_EQ(failure.caption, u"作業記録削除");
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"B"}));

    // Deleted for real, the program's filter row goes and the one above it is selected.
    answer_box(IDC_TMB_OC_OK);
    testkit::tap(item(IDC_DAT_DELETE));
    EXPECT_EQ(column(IDC_DAT_FILTER, 0), (V{u"全データ", u"PLANE"}));
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"A", u"C"}));
    testkit::forget_pending_answers();
}

TEST_F(RecordsTest, CalculationStopsAtTheFirstNonzeroResultAndCorrectionReselects) {
    start_with_records();
    set_test_value(u"CalcResult1", 7);
    tick(0);
    tick(2);
    answer_box(IDC_TMB_OC_OK);
    testkit::tap(item(IDC_DAT_CALC));
    EXPECT_EQ(test_log(), u"calc 31 平面観測 1;") << "record 3 is not calculated after record 1 failed";

    select(IDC_DAT_RECORDS, 2);
    testkit::tap(item(IDC_DAT_CORRECT));
    EXPECT_EQ(test_log(), u"calc 31 平面観測 1;init 31 平面観測 3 host;");
    page()->PostMessage(WM_PROGDONE, 0, 0);
    mfc_pump_until_idle();
    EXPECT_EQ(test_log(), u"calc 31 平面観測 1;init 31 平面観測 3 host;exit;");
    int selected = static_cast<int>(SendMessage(list(IDC_DAT_RECORDS), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    ASSERT_GE(selected, 0);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0)[static_cast<size_t>(selected)], u"  3");
    testkit::forget_pending_answers();
}

// A record a program leaves as it was (it says why) does not stop the run; the end says how many.
TEST_F(RecordsTest, CalculationGoesOnPastRecordsNotDoneAndCountsThem) {
    start_with_records();
    set_test_value(u"CalcResult1", kCalcNotDone);
    set_test_value(u"CalcResult3", kCalcNotDone);
    tick(0);
    tick(2);
    answer_box(IDC_TMB_OC_OK);
    Box told;
    answer_box(IDC_TMB_OK, &told);
    testkit::tap(item(IDC_DAT_CALC));
    EXPECT_EQ(test_log(), u"calc 31 平面観測 1;calc 31 平面観測 3;");
    EXPECT_EQ(told.text, u"計算されなかった作業記録が2件あります。");
    EXPECT_EQ(told.caption, u"作業記録計算");
    testkit::forget_pending_answers();
}

TEST_F(RecordsTest, EmptySiteShowsOnlyAllDataAndDisablesTheActions) {
    ASSERT_TRUE(start());
    select_tab(1);
    EXPECT_EQ(column(IDC_DAT_FILTER, 0), (V{u"全データ"}));
    EXPECT_TRUE(column(IDC_DAT_RECORDS, 0).empty());
    for (int id : {IDC_DAT_CALC, IDC_DAT_DELETE, IDC_DAT_CORRECT, IDC_DAT_CLEAR})
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
}

// A listed work record whose index file is gone shows empty times; the dates of the other record
// show whole, not "26/12/": the columns hold their texts and the creation column ends inside the
// list's width, so it shows without scrolling.
TEST_F(RecordsTest, AWorkRecordWhoseIndexFileIsGoneShowsEmptyTimes) {
    add_on(31, "PLANE");
    ASSERT_TRUE(start());
    add_record(1, 31, u"A", u"平面観測");
    add_record(2, 31, u"B", u"平面観測");
    WCHAR index[MAX_PATH] = {}, data[MAX_PATH] = {};
    ASSERT_EQ(JDbPart0fil(2, index, data), 0);
    ASSERT_TRUE(DeleteFile(index));
    select_tab(1);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  1", u"  2"}));
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"A", u"B"}));
    const V created = column(IDC_DAT_RECORDS, 3);
    EXPECT_EQ(created[0].size(), 14u) << "\"%02d/%02d/%02d %02d:%02d\"";
    EXPECT_EQ(created[1], u"");
    EXPECT_EQ(column(IDC_DAT_RECORDS, 4)[1], u"");
    HWND records = list(IDC_DAT_RECORDS);
    EXPECT_EQ(formkit::screen_test::columns_cutting_texts(records), std::vector<int>{});
    EXPECT_LE(formkit::screen_test::columns_right(records, 3), formkit::screen_test::client_width(records));
    testkit::save_screenshot("shell_work_record_files_gone");
}

// A GNSS site's work records carry names padded with blanks ("5:XY" and twelve more): the name
// column holds the name, not its padding, so the creation date shows whole beside the program,
// and scrolled to its end the list shows both dates whole side by side.
TEST_F(RecordsTest, PaddedNamesLeaveRoomForTheDates) {
    add_on(341, "RTK");
    ASSERT_TRUE(start());
    add_record(1, 341, u"5:XY        ", u"RTK基準局設置");
    add_record(2, 341, u"12:AB       ", u"RTK基準局設置");
    select_tab(1);
    HWND records = list(IDC_DAT_RECORDS);
    EXPECT_EQ(column(IDC_DAT_RECORDS, 1), (V{u"5:XY", u"12:AB"}));
    EXPECT_EQ(formkit::screen_test::columns_cutting_texts(records), std::vector<int>{});
    const int words =
        static_cast<int>(SendMessage(records, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(u"12:AB")));
    EXPECT_LE(static_cast<int>(SendMessage(records, LVM_GETCOLUMNWIDTH, 1, 0)),
              std::max(words, static_cast<int>(SendMessage(records, LVM_GETSTRINGWIDTH, 0,
                                                           reinterpret_cast<LPARAM>(u"名称")))) +
                  6);
    select(IDC_DAT_RECORDS, 1);
    EXPECT_EQ(testkit::text_of(item(IDC_DAT_INFO)), u"  2:12:AB       :RTK基準局設置");
    testkit::save_screenshot("shell_work_record_gnss");
    // Scrolled to the right end, both dates lie inside the list.
    SendMessage(records, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    mfc_pump_until_idle();
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessage(records, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    EXPECT_GE(row.left + formkit::screen_test::columns_right(records, 2), 0);
    EXPECT_LE(row.left + formkit::screen_test::columns_right(records, 4),
              formkit::screen_test::client_width(records));
    testkit::save_screenshot("shell_work_record_gnss_dates");
}

// A GNSS day's work records (a base "1:BASE" of the base set-up, a site of the rover under a
// two-digit number): the numbers keep their padding to three places and the creation date still
// shows whole beside the program without scrolling.
TEST_F(RecordsTest, TheCreationDateShowsWholeBesideTheProgram) {
    add_on(341, "RTK");
    ASSERT_TRUE(start());
    add_record(1, 341, u"1:BASE      ", u"RTK基準局設置");
    add_record(12, 341, u"SITE        ", u"RTK観測");
    select_tab(1);
    HWND records = list(IDC_DAT_RECORDS);
    testkit::save_screenshot("shell_work_record_gnss_day");
    EXPECT_EQ(column(IDC_DAT_RECORDS, 0), (V{u"  1", u" 12"})) << "numbers as \"%3u\"";
    EXPECT_EQ(formkit::screen_test::columns_cutting_texts(records), std::vector<int>{});
    EXPECT_LE(formkit::screen_test::columns_right(records, 3), formkit::screen_test::client_width(records));
}

using UtilityTest = ShellTest;

TEST_F(UtilityTest, StoredCategoryIsClampedAndItemsRunTheirCalls) {
    ASSERT_TRUE(start());
    struct Case {
        DWORD stored;
        int category;
    };
    for (const Case& c : {Case{9, 6}, Case{0, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.stored);
        HKEY key = nullptr;
        DWORD disposition = 0;
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\Utl", 0, nullptr, 0, 0,
                       nullptr, &key, &disposition);
        RegSetValueEx(key, u"Def", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.stored), sizeof c.stored);
        RegCloseKey(key);
        select_tab(2);
        EXPECT_EQ(static_cast<UtlDialog*>(page())->current_category(), c.category);
        select_tab(0);
        // The page wrote the category it showed back when it went.
        DWORD stored = 0, size = sizeof stored;
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\Utl", 0, 0, &key);
        RegQueryValueEx(key, u"Def", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size);
        RegCloseKey(key);
        EXPECT_EQ(stored, static_cast<DWORD>(c.category));
    }
    const char16_t* library = nullptr;
    EXPECT_EQ(UtlDialog::ItemCall(6, 4, &library), 104) << "RTK通信設定";
    EXPECT_EQ(std::u16string(library), u"SETUPEDIT.DLL");
    EXPECT_EQ(UtlDialog::ItemCall(2, 6, &library), 6);
    EXPECT_EQ(std::u16string(library), u"FILEXFER.DLL");
    EXPECT_EQ(UtlDialog::ItemCall(5, 8, &library), 8);
    EXPECT_EQ(library, nullptr);
}

TEST_F(UtilityTest, InstrumentWithACameraListsNineItemsAndRunsItsDialogs) {
    FakeTsState* ts = use_fake_instrument();
    ASSERT_NE(ts, nullptr);
    ts->capability3 = 8;
    HKEY key = nullptr;
    DWORD disposition = 0;
    DWORD category = 5;
    ASSERT_TRUE(start());
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\Utl", 0, nullptr, 0, 0,
                   nullptr, &key, &disposition);
    RegSetValueEx(key, u"Def", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&category), sizeof category);
    RegCloseKey(key);
    select_tab(2);
    HWND items = item(IDC_UTL_ITEMS);
    ASSERT_EQ(SendMessage(items, LB_GETCOUNT, 0, 0), 9);
    for (int i = 0; i < 9; ++i) {
        WCHAR text[64] = {};
        SendMessage(items, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        EXPECT_NE(std::u16string(text), u"ガイドビーコン設定");
    }
    testkit::save_screenshot("shell_utilities");
    RECT r{};
    SendMessage(items, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(items, &pt);
    testkit::tap_at(pt.x, pt.y);
    ASSERT_EQ(ts->dlg_execute_count, 1);
    EXPECT_EQ(ts->dlg_execute[0], 0);
    EXPECT_EQ(ts->keybd_holds, 0) << "the hold is released again";
    // Without a program the utility page starts measuring on the measure key.
    int started = ts->start_dist;
    view()->SendMessage(WM_INSTEVENT, 40, 0);
    EXPECT_EQ(ts->start_dist, started + 1);
}

// Each row of the item list is as tall as its text at the screen's scale: rows of the small
// screen's fixed height overlapped one another's text.
TEST_F(UtilityTest, ItemRowsAreAsTallAsTheirText) {
    ASSERT_TRUE(start());
    select_tab(2);
    HWND items = item(IDC_UTL_ITEMS);
    ASSERT_GT(SendMessage(items, LB_GETCOUNT, 0, 0), 1);
    HDC dc = GetDC(items);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(items, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    SelectObject(dc, old);
    ReleaseDC(items, dc);
    RECT first{}, second{};
    SendMessage(items, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessage(items, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    EXPECT_GE(second.top - first.top, tm.tmHeight);
    testkit::save_screenshot("shell_utility_items");
}

// The item's screen closes and the tab takes the next tap where it falls: the item list keeps
// no hold on the stylus.
TEST_F(UtilityTest, TheTapAfterAnItemsScreenReachesTheControlUnderIt) {
    FakeTsState* ts = use_fake_instrument();
    ASSERT_NE(ts, nullptr);
    ts->dlg_modal = 1;
    ASSERT_TRUE(start());
    HKEY key = nullptr;
    DWORD disposition = 0;
    DWORD category = 5;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\System\\Utl", 0, nullptr, 0, 0,
                   nullptr, &key, &disposition);
    RegSetValueEx(key, u"Def", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&category), sizeof category);
    RegCloseKey(key);
    select_tab(2);
    auto tap_rect = [](HWND window, RECT r) {
        POINT pt{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(window, &pt);
        testkit::tap_at(pt.x, pt.y);
    };
    int screens = 0;
    testkit::on_next_modal([&](HWND) {
        ++screens;
        testkit::press(VK_RETURN);
    });
    HWND items = item(IDC_UTL_ITEMS);
    RECT row{};
    SendMessage(items, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    tap_rect(items, row);
    ASSERT_EQ(screens, 1);
    ASSERT_EQ(ts->dlg_execute_count, 1);
    EXPECT_EQ(ts->dlg_execute[0], 1) << "角度設定";
    EXPECT_EQ(GetCapture(), nullptr) << "the item list holds the stylus";
    HWND categories = item(IDC_UTL_CATEGORIES);
    RECT second{};
    second.left = LVIR_BOUNDS;
    SendMessage(categories, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    tap_rect(categories, second);
    mfc_pump_until_idle();
    EXPECT_EQ(static_cast<UtlDialog*>(page())->current_category(), 2) << "the tap on 座標管理 was swallowed";
    EXPECT_EQ(ts->dlg_execute_count, 1);
}

} // namespace
} // namespace olza::shell::test
