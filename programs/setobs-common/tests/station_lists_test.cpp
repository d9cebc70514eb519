// 突出点観測's station lists, headless: the station search from the station screen (rows of the
// positions holding a station, the counter, the refusal without a selection, a jump, the jump to
// a new station that keeps the memos of the station shown, "新規器械点へ" disabled at 100
// stations) and the computing-station selection from the
// menu (ticks by a tap left of the icon, by a double tap and by "すべて", the refusal without a
// tick, the calculation of the ticked stations with its results list, which does not sort, while
// the station list sorts by point number; 352's results without mark and error text). Both
// screens cover the work area and read whole.
// Screenshots: spurobs_station_search, spurobs_calc_stations, spurobs_calc_results.

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/program_fixture.h"
#include "programs/setobs-common/tests/spur_work_fixture.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/formkit_resource.h"
#include "platform/core/constants.h"
#include "platform/screen/screen.h"
#include "platform/testkit/screen_layout.h"
#include "platform/user/controls/button.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

using formkit::screen_test::Box;
using testkit::text_of;

class SetObsStationLists : public ProgramTest {
protected:
    static std::vector<std::u16string> Column(HWND list, int column) {
        std::vector<std::u16string> out;
        const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
            WCHAR text[64] = {};
            LVITEM item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            out.emplace_back(text);
        }
        return out;
    }
    static std::vector<UINT> Ticks(HWND list) {
        std::vector<UINT> out;
        const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row)
            out.push_back(static_cast<UINT>(SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                                                        LVIS_STATEIMAGEMASK)) &
                          LVIS_STATEIMAGEMASK);
        return out;
    }
    // A tap (NM_CLICK) or a double tap (NM_DBLCLK) on a row, left of its icon or on its text.
    static void Notify(HWND dialog, int listId, int row, UINT code, bool leftOfIcon) {
        HWND list = GetDlgItem(dialog, listId);
        RECT icon{};
        icon.left = LVIR_ICON;
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon));
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = list;
        n.hdr.idFrom = static_cast<UINT_PTR>(listId);
        n.hdr.code = code;
        n.iItem = row;
        n.ptAction = {leftOfIcon ? icon.left - 1 : icon.left + 20, (icon.top + icon.bottom) / 2};
        SendMessage(dialog, WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&n));
        testkit::pump();
    }
    static void ColumnClick(HWND dialog, int listId, int column) {
        NMLISTVIEW n{};
        n.hdr.hwndFrom = GetDlgItem(dialog, listId);
        n.hdr.idFrom = static_cast<UINT_PTR>(listId);
        n.hdr.code = LVN_COLUMNCLICK;
        n.iItem = -1;
        n.iSubItem = column;
        SendMessage(dialog, WM_NOTIFY, static_cast<WPARAM>(listId), reinterpret_cast<LPARAM>(&n));
        testkit::pump();
    }
    // The screen reads whole, and its right-aligned "器械点No" head stays clear of the divider
    // before "器械点名称": no ink of it in the three pixels left of the head's raised edge.
    static void ExpectReadsWhole(HWND dialog, int listId) {
        testkit::expect_reads_whole(dialog);
        HWND list = GetDlgItem(dialog, listId);
        testkit::pump();
        POINT divider{0, 0};
        for (int c = 0; c <= 1; ++c)
            divider.x += static_cast<LONG>(SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
        RECT row{};
        row.left = LVIR_BOUNDS;
        SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        ClientToScreen(list, &divider);
        POINT foot{0, row.top};
        ClientToScreen(list, &foot);
        for (LONG x = divider.x - 5; x < divider.x - 2; ++x)
            for (LONG y = divider.y + 2; y < foot.y - 2; ++y)
                if (GetRValue(screen_pixel(x, y)) < 0x60) {
                    ADD_FAILURE() << "the head 器械点No runs into the divider at " << divider.x << ": ink at "
                                  << x << ", " << y;
                    return;
                }
    }
    static void Select(HWND list, int row) {
        LVITEM state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    // The station screen of the started program.
    void ToStations(int part) {
        ASSERT_NO_FATAL_FAILURE(Start(351, part));
        testkit::tap(Item(IDC_MENU1));
        ASSERT_NE(Item(IDC_SS_SCALE), nullptr);
    }
    // Opens the search from the station screen; script runs inside it.
    static void Search(const std::function<void(HWND)>& script) {
        formkit::screen_test::next_screen(script);
        testkit::tap(Item(IDC_BUTTON1));
        testkit::forget_pending_answers();
    }
};

TEST_F(SetObsStationLists, StationSearch) {
    ASSERT_GE(JZaAppendNoName(2, u"BS"), 0);
    const int part = SpurWork({{1, 2, {10}, 0.9991}, {3, 1, {11}, 0.9992}, {5, 3, {12}, 0.9993}});
    ASSERT_NO_FATAL_FAILURE(ToStations(part));
    // A new station after the last is shown, though the last has no end time.
    EXPECT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"");
    std::vector<std::vector<std::u16string>> seen;
    Box refusal;
    Search([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_SSR_LIST);
        seen = {Column(list, 0), Column(list, 1), Column(list, 3),
                Column(list, 4), Column(list, 7), {text_of(d), text_of(GetDlgItem(d, IDC_SSR_COUNTER))}};
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_SSR_NEW)));
        // The new station shown: no row selected, OK refused.
        formkit::screen_test::answer_box(IDC_TMB_OK, &refusal);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        Select(list, 0);
        Notify(d, IDC_SSR_LIST, 0, NM_CLICK, false);
        seen.push_back({text_of(GetDlgItem(d, IDC_SSR_COUNTER))});
        testkit::save_screenshot("spurobs_station_search");
        ExpectReadsWhole(d, IDC_SSR_LIST);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(seen, (std::vector<std::vector<std::u16string>>{
                        {u"  1", u"  2", u"  3"},
                        {u"    1", u"    3", u"    5"},
                        {u"    2", u"    1", u"    3"},
                        {u"BS", u"", u""},
                        {u"--:--:--", u"--:--:--", u"--:--:--"},
                        {u"器械点検索", u"  4/  3"},
                        {u"  1/  3"},
                    }));
    EXPECT_EQ(refusal.text, u"データを選択してください。");
    EXPECT_EQ(refusal.caption, u"選択エラー");
    EXPECT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"1");
    // To a new station: the search read the stations as they are loaded, so the new one is
    // prefilled from the last station listed (0.9993), not from the one shown (0.9991).
    Search([](HWND d) { testkit::tap(GetDlgItem(d, IDC_SSR_NEW)); });
    EXPECT_EQ(text_of(Item(IDC_SS_STATION_NO)), u"");
    EXPECT_EQ(text_of(Item(IDC_SS_SCALE)).substr(0, 6), u"0.9993");
}

TEST_F(SetObsStationLists, NewStationRefusedAtHundredStations) {
    std::vector<SpurStation> stations;
    for (int i = 0; i < 100; ++i)
        stations.push_back({i + 1, 0, {}, 0});
    const int part = SpurWork(stations);
    ASSERT_NO_FATAL_FAILURE(ToStations(part));
    bool enabled = true;
    int rows = 0;
    Search([&](HWND d) {
        enabled = IsWindowEnabled(GetDlgItem(d, IDC_SSR_NEW));
        rows = static_cast<int>(SendMessage(GetDlgItem(d, IDC_SSR_LIST), LVM_GETITEMCOUNT, 0, 0));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(rows, 100);
    EXPECT_FALSE(enabled);
}

bool Open(HWND screen) {
    auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
    return IsWindow(screen) && d != nullptr && d->ContinueModal();
}

TEST_F(SetObsStationLists, ComputingStationSelection) {
    const int part = SpurWork({{1, 2, {10, 11}}, {3, 1, {12}}});
    ASSERT_NO_FATAL_FAILURE(Start(351, part));
    std::vector<UINT> afterTap, afterDoubleTap, afterAll;
    std::vector<UINT> initial;
    Box refusal;
    std::vector<std::vector<std::u16string>> results;
    std::vector<std::u16string> sorted, resultsAfterClicks;
    bool stationsHidden = false;
    std::u16string caption;
    formkit::screen_test::next_screen([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_SKC_LIST);
        initial = Ticks(list);
        Notify(d, IDC_SKC_LIST, 0, NM_CLICK, true);
        afterTap = Ticks(list);
        Notify(d, IDC_SKC_LIST, 0, NM_CLICK, false); // on the text: no change
        Notify(d, IDC_SKC_LIST, 0, NM_DBLCLK, false);
        afterDoubleTap = Ticks(list);
        testkit::tap(GetDlgItem(d, IDC_SKC_ALL));
        afterAll = Ticks(list);
        formkit::screen_test::answer_box(IDC_TMB_OK, &refusal);
        testkit::tap(GetDlgItem(d, IDC_SKC_START));
        testkit::forget_pending_answers();
        testkit::tap(GetDlgItem(d, IDC_SKC_ALL));
        // The station list sorts by point number: twice on 器械点No is descending.
        ColumnClick(d, IDC_SKC_LIST, 1);
        ColumnClick(d, IDC_SKC_LIST, 1);
        sorted = Column(list, 1);
        testkit::save_screenshot("spurobs_calc_stations");
        ExpectReadsWhole(d, IDC_SKC_LIST);
        formkit::screen_test::next_screen([](HWND calc) {
            for (int n = 0; n < 100 && Open(calc); ++n)
                testkit::advance(5);
        });
        testkit::tap(GetDlgItem(d, IDC_SKC_START));
        HWND out = GetDlgItem(d, IDC_SKC_RESULTS);
        for (int c = 0; c < 7; ++c)
            results.push_back(Column(out, c));
        ColumnClick(d, IDC_SKC_RESULTS, 3);
        ColumnClick(d, IDC_SKC_RESULTS, 3);
        resultsAfterClicks = Column(out, 3);
        caption = text_of(d);
        stationsHidden = !IsWindowVisible(list) && IsWindowVisible(out);
        testkit::save_screenshot("spurobs_calc_results");
    });
    testkit::tap(Item(IDC_MENU3));
    testkit::forget_pending_answers();
    EXPECT_EQ(initial, (std::vector<UINT>{0x2000, 0x2000}));
    EXPECT_EQ(afterTap, (std::vector<UINT>{0x1000, 0x2000}));
    EXPECT_EQ(afterDoubleTap, (std::vector<UINT>{0x2000, 0x2000}));
    EXPECT_EQ(afterAll, (std::vector<UINT>{0x1000, 0x1000}));
    EXPECT_EQ(refusal.text, u"計算データを選択してください。");
    EXPECT_EQ(refusal.caption, u"選択エラー");
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"    3", u"    1"}));
    EXPECT_EQ(caption, u"野帳計算結果");
    EXPECT_TRUE(stationsHidden);
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0], (std::vector<std::u16string>{u"○", u"○", u"○"}));
    EXPECT_EQ(results[1], (std::vector<std::u16string>{u"    1", u"    1", u"    3"}));
    EXPECT_EQ(results[2], (std::vector<std::u16string>{u"    2", u"    2", u"    1"}));
    EXPECT_EQ(results[3], (std::vector<std::u16string>{u"   10", u"   11", u"   12"}));
    EXPECT_EQ(results[6], (std::vector<std::u16string>{u"", u"", u""}));
    EXPECT_EQ(resultsAfterClicks, results[3]); // the results do not sort
    EXPECT_EQ(JYaGetCnt(), 3);
}

TEST_F(SetObsStationLists, BoundaryPointResultsWithoutMarkOrError) {
    const int part = SpurWork({{1, 0, {10, 11}}}, 352); // no backsight: code 1
    ASSERT_NO_FATAL_FAILURE(Start(352, part));
    std::vector<int> widths;
    BOOL seventh = TRUE;
    std::vector<std::u16string> marks, points;
    formkit::screen_test::next_screen([&](HWND d) {
        formkit::screen_test::next_screen([](HWND calc) {
            for (int n = 0; n < 100 && Open(calc); ++n)
                testkit::advance(5);
        });
        testkit::tap(GetDlgItem(d, IDC_SKC_START));
        HWND out = GetDlgItem(d, IDC_SKC_RESULTS);
        for (int c = 0; c < 6; ++c)
            widths.push_back(
                static_cast<int>(SendMessage(out, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0)));
        WCHAR head[32] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = head;
        column.cchTextMax = 32;
        seventh = static_cast<BOOL>(SendMessage(out, LVM_GETCOLUMN, 6, reinterpret_cast<LPARAM>(&column)));
        marks = Column(out, 0);
        points = Column(out, 3);
    });
    testkit::tap(Item(IDC_MENU3));
    testkit::forget_pending_answers();
    EXPECT_EQ(widths, (std::vector<int>{0, formkit::ColumnWidth(55), formkit::ColumnWidth(55),
                                        formkit::ColumnWidth(55), formkit::ColumnWidth(80),
                                        formkit::ColumnWidth(80)}));
    EXPECT_FALSE(seventh);
    EXPECT_EQ(marks, (std::vector<std::u16string>{u"", u""}));
    EXPECT_EQ(points, (std::vector<std::u16string>{u"   10", u"   11"}));
}

} // namespace
} // namespace olza::setobs
