// The run choice (140), TP set-up (141), backsight (142) and observation (132) of the loaded
// program, headless with screenshots: a total-station TP on the start BM with stations, the
// proposal of the next one, the TP-list flag, then a level TP on a TP point with the pile
// readings and a pole chain; every value checked in the store.

#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/tests/byte_builder.h"
#include "programs/profobs/tests/program_fixture.h"

#include "common/records/prof_records.h"
#include "outside/resultwin/resultwin.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/dialog.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/focus.h"
#include "platform/user/queue.h"
#include "programs/profobs/defaults.h"
#include "programs/profobs/work_record.h"

#include <vector>

namespace olza::profobs {
namespace {

using namespace records;
using formkit::screen_test::Box;

// The records of TP t of a run (0 outbound, 1 return) as stored.
std::vector<ProfObsRecord> StoredTp(int run, int t) {
    std::vector<ProfObsRecord> out;
    int part = 0;
    JDbNodeLoc node{};
    if (JDbPart0first(&part, 302) != 0 || JDbNode0serch(2, &node, 2, part, u"") != 0 ||
        JDbNode0top(node.part, node.node, node.slot, &node) != 0)
        return out;
    for (int i = 0; i < run; ++i)
        JDbNode0next(&node);
    if (JDbNode0top(node.part, node.node, node.slot, &node) != 0)
        return out;
    for (int i = 0; i < t; ++i)
        if (JDbNode0next(&node) != 0)
            return out;
    int at = -1;
    if (JDbData0top(node.part, node.node, node.slot, &at) != 0)
        return out;
    ProfObsRecord r;
    while (at != -1 && JDbData0get(node.part, node.node, node.slot, &at, sizeof r, &r) == 0)
        out.push_back(r);
    return out;
}

// A 結合 work record (BM1, BM2) written block by block as the format has it: one outbound TP on
// BM1 by the total station, byte 81 of its TP record `mark`, and the station No.1 after it.
int HandWrittenWork(uint8_t mark) {
    if (JDbPart0add(0, 1, u"R1", 302, u"縦断観測", 1) != 0)
        return 0;
    JDbNodeLoc root{}, runs[4]{}, tp{};
    Bytes header(96);
    header.u8(0, kProfLink).text(2, u"BM1").f64(32, 10.0).text(40, u"BM2").f64(72, 11.0);
    int at = -1;
    if (JDbNode0serch(0, &root, 2, 1, u"") != 0 ||
        JDbData0add(root.part, root.node, root.slot, &at, 96, header.b.data()) != 0)
        return 0;
    for (JDbNodeLoc& run : runs)
        if (JDbNode0add(root.part, root.node, root.slot, &run) != 0)
            return 0;
    Bytes record(120);
    record.u32(0, 0).u8(4, 1).u8(5, 1).text(6, u"BM1").f64(32, 30.0).f64(40, 1.5).f64(48, 0.0);
    record.f64(56, 90.0).f64(64, 30.0).u8(81, mark);
    Bytes station(120);
    station.u32(0, 1).u8(4, 1).u8(5, 11).text(6, u"No.1").f64(32, 20.0).f64(40, 1.5).f64(48, 10.0);
    station.f64(56, 90.0).f64(64, 20.0).u8(80, 1).f64(72, kProfNoValue);
    const JDbNodeLoc& out = runs[0];
    if (JDbNode0add(out.part, out.node, out.slot, &tp) != 0 ||
        JDbData0add(tp.part, tp.node, tp.slot, &at, 120, record.b.data()) != 0 ||
        JDbData0add(tp.part, tp.node, tp.slot, &at, 120, station.b.data()) != 0)
        return 0;
    return 1;
}

// The pairs of visible controls of a screen (by id) that overlap: none may hide another.
using Overlaps = std::vector<std::pair<int, int>>;
Overlaps Overlapping(HWND screen) {
    std::vector<std::pair<int, RECT>> shown;
    for (HWND w = GetWindow(screen, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r;
        if (IsWindowVisible(w) && GetWindowRect(w, &r))
            shown.emplace_back(GetDlgCtrlID(w), r);
    }
    Overlaps out;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const RECT& a = shown[i].second;
            const RECT& b = shown[j].second;
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                out.emplace_back(shown[i].first, shown[j].first);
        }
    return out;
}

class TpFlowTest : public ProgramTest {
protected:
    // From the menu through 131 (結合, BM1 and BM2, or another method) to the run choice.
    void ToRunChoice(int method = IDC_PROF_LINK) {
        ASSERT_NO_FATAL_FAILURE(Start());
        Enter(IDC_PROF_NAME, u"R1");
        tap(Id(IDC_PROF_TO_OBSERVE));
        tap(Id(method));
        Enter(IDC_PROF_START_NAME, u"BM1");
        Enter(IDC_PROF_START_HEIGHT, u"10");
        if (method == IDC_PROF_LINK) {
            Enter(IDC_PROF_ARRIVAL_NAME, u"BM2");
            Enter(IDC_PROF_ARRIVAL_HEIGHT, u"11");
        }
        tap(Id(IDC_PROF_B2007));
        ASSERT_NE(Id(IDC_PROF_OUTBOUND), nullptr);
    }
    // From the run choice, the first outbound TP's backsight on BM1 with the total station, 30 m
    // out, filled in.
    static void TsBacksightOnBm1(const char16_t* sd) {
        tap(Id(IDC_PROF_OUTBOUND));
        tap(Id(IDC_PROF_TS_SETUP));
        Enter(IDC_PROF_SINGLE, u"30");
        Enter(IDC_PROF_HA, u"0");
        Enter(IDC_PROF_VA, u"90");
        Enter(IDC_PROF_SD, sd);
    }
    // The stored work record opened again from the menu on the outbound run; its TP counter.
    std::u16string ReopenedOutbound(int part) {
        Start(part);
        tap(Id(IDC_PROF_TO_OBSERVE));
        tap(Id(IDC_PROF_B2007));
        tap(Id(IDC_PROF_OUTBOUND));
        return Text(IDC_PROF_TP_COUNTER);
    }
    // The first outbound TP set up with the total station on BM1, 30 m, recorded.
    void FirstTsTpOnBm1(int method = IDC_PROF_LINK) {
        ASSERT_NO_FATAL_FAILURE(ToRunChoice(method));
        TsBacksightOnBm1(u"30");
        tap(Id(IDC_PROF_B2007));
    }
    // A loop profile from BM1 stored as another run of the program left it, still open in c.
    static void StoredLoop(ProfObsContext& c, const char16_t* name) {
        ProfLoadWork(c, 302, u"縦断観測", 0);
        ASSERT_EQ(ProfSaveWork(c, name), 0);
        ProfHeaderRecord h = c.header;
        ProfPutText(h.startName, u"BM1");
        h.method = kProfLoop;
        ASSERT_EQ(ProfWriteHeader(c, h), 0);
    }
    static std::u16string Combo(int id) { return text_of(Id(id)); }
    // The modal screen has not ended yet (its window lives until its loop returns).
    static bool Running(HWND d) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        return dialog != nullptr && dialog->ContinueModal();
    }
    static void SelectType(int index) {
        HWND list = Id(IDC_PROF_TYPE);
        SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(GetParent(list), WM_COMMAND, MAKEWPARAM(IDC_PROF_TYPE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list));
        testkit::pump();
    }
    static void SelectTab(int tab) {
        HWND tabs = Id(IDC_PROF_TAB);
        SendMessage(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR n{tabs, static_cast<UINT_PTR>(IDC_PROF_TAB), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessage(GetParent(tabs), WM_NOTIFY, IDC_PROF_TAB, reinterpret_cast<LPARAM>(&n));
        testkit::pump();
    }
    // On 132, the station No.5 typed by its added distance 100, sighted with the total station.
    static void No5At100() {
        tap(Id(IDC_PROF_FORM)); // to the added distance
        Enter(IDC_PROF_ADDED, u"100");
        Enter(IDC_PROF_POINT_NAME, u"No.5");
        Angles(u"20");
    }
    // A total-station reading typed in.
    static void Angles(const char16_t* sd) {
        Enter(IDC_PROF_OBS_HA, u"10.3");
        Enter(IDC_PROF_OBS_VA, u"90");
        Enter(IDC_PROF_OBS_SD, sd);
    }
};

// The work record opened again from the menu: the run choice, then the outbound run's TP counter.
// The run goes on at a new TP after its last, whatever byte 81 of the last TP's record holds: 0 as
// the program writes it, 1 and 2 as earlier versions left it in stored records.
TEST_F(TpFlowTest, AReopenedRunGoesOnAfterItsLastTpWhateverByte81Holds) {
    for (const uint8_t mark : {0, 1, 2}) {
        SCOPED_TRACE(mark);
        ASSERT_EQ(HandWrittenWork(mark), 1);
        EXPECT_EQ(ReopenedOutbound(1), u"TP[  2/  1]");
        EXPECT_NE(Id(IDC_PROF_TS_SETUP), nullptr) << "the set-up of a new TP (141)";
        Stop();
        ASSERT_EQ(JDbPart0del(1), 0);
    }
}

// The program ended within a TP, without 終了: opened again, the run goes on at a new TP; 検索
// reaches the TP it stopped in, whose observation opens at its first point with all it held.
TEST_F(TpFlowTest, EndedWithinATpTheRunGoesOnAtANewTpAndSearchReachesIt) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1());
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    Enter(IDC_PROF_STATION, u"0");
    Enter(IDC_PROF_PLUS, u"0");
    Enter(IDC_PROF_POINT_NAME, u"No.0");
    Angles(u"20");
    tap(Id(IDC_PROF_B2007));
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]");
    EXPECT_EQ(Bytes::Of(StoredTp(0, 0).at(0))[81], 0) << "a new TP's record as the layout has it";
    Stop();
    EXPECT_EQ(ReopenedOutbound(1), u"TP[  2/  1]");
    ASSERT_NE(Id(IDC_PROF_TS_SETUP), nullptr);
    testkit::on_next_modal([](HWND d) {
        formkit::screen_test::tap_row(GetDlgItem(d, IDC_PROF_PICK_LIST), 0);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
    });
    tap(Id(IDC_PROF_B2003)); // 検索
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  1/  1]");
    EXPECT_EQ(Text(IDC_PROF_SINGLE), u"30.0000");
    tap(Id(IDC_PROF_B2007)); // the stored backsight, unchanged
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  1]");
    EXPECT_EQ(Text(IDC_PROF_POINT_NAME), u"No.0");
    EXPECT_EQ(Text(IDC_PROF_OBS_SD), u"20.000");
    tap(Id(IDC_PROF_B2003)); // 終了
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  2/  1]");
    ASSERT_EQ(StoredTp(0, 0).size(), 2u) << "nothing lost";
}

// The confirmation figure (144) feeds both runs TP by TP; opened while an earlier TP is observed
// (reached by 検索), the observation goes on in that TP once the figure closes: the next point is
// stored there, not in the run's last TP. Stepping over that TP's last point makes it the next
// TP's default backsight, as storing it again would.
TEST_F(TpFlowTest, AfterTheFigureTheObservationGoesOnInItsOwnTp) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1());
    tap(Id(IDC_PROF_FORM)); // to the added distance
    No5At100();
    tap(Id(IDC_PROF_B2007));
    tap(Id(IDC_PROF_B2003)); // 終了: TP2 on the point No.5
    tap(Id(IDC_PROF_TS_SETUP));
    Enter(IDC_PROF_HA, u"180");
    Enter(IDC_PROF_VA, u"90");
    Enter(IDC_PROF_SD, u"20");
    tap(Id(IDC_PROF_B2007));
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    Enter(IDC_PROF_ADDED, u"120");
    Enter(IDC_PROF_POINT_NAME, u"No.6");
    Angles(u"20");
    tap(Id(IDC_PROF_B2007));
    tap(Id(IDC_PROF_B2003)); // 終了: a new TP3
    ASSERT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  3/  2]");
    testkit::on_next_modal([](HWND d) {
        formkit::screen_test::tap_row(GetDlgItem(d, IDC_PROF_PICK_LIST), 0);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
    });
    tap(Id(IDC_PROF_B2003)); // 検索: TP1
    ASSERT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  1/  2]");
    tap(Id(IDC_PROF_B2007));
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  1]");
    tap(Id(IDC_PROF_B2007)); // over No.5, TP1's last point: the next TP's default backsight again
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]");
    WCHAR defTp[260] = {};
    EXPECT_EQ(GetAppJkn(302, u"DefTpNam", defTp), 0);
    EXPECT_EQ(std::u16string(defTp), u"No.5");
    bool shown = false;
    testkit::on_next_modal([&](HWND d) {
        SendMessage(d, WM_COMMAND, IDOK, 0);
        shown = true;
    });
    tap(Id(IDC_PROF_B2005)); // 確認図
    ASSERT_TRUE(shown);
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]");
    Enter(IDC_PROF_ADDED, u"110");
    Enter(IDC_PROF_POINT_NAME, u"No.5+10");
    Angles(u"25");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  3/  2]");
    const std::vector<ProfObsRecord> first = StoredTp(0, 0), second = StoredTp(0, 1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::u16string(first[2].name), u"No.5+10");
    EXPECT_EQ(second.size(), 2u) << "the last TP keeps its backsight and No.6 alone";
}

TEST_F(TpFlowTest, TotalStationTpOnTheStartBmThenLevelTpWithPoleChain) {
    ASSERT_NO_FATAL_FAILURE(ToRunChoice());
    EXPECT_EQ(Text(IDC_PROF_OUT_COUNT), u"[  0]点");
    save_screenshot("profobs_140_run");
    tap(Id(IDC_PROF_OUTBOUND));
    ASSERT_NE(Id(IDC_PROF_TS_SETUP), nullptr);
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  1/  0]");
    save_screenshot("profobs_141_tp_method");
    tap(Id(IDC_PROF_TS_SETUP));

    // The first outbound TP: a BM, the start BM, an empty single distance.
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Combo(IDC_PROF_BACK_TYPE), u"ＢＭ");
    EXPECT_EQ(Text(IDC_PROF_BM_NAME), u"BM1");
    EXPECT_EQ(Text(IDC_PROF_SINGLE), u"");
    EXPECT_EQ(Text(IDC_PROF_RUN_LABEL), u"往路観測");
    EXPECT_EQ(Text(IDC_PROF_B2004), u"");
    save_screenshot("profobs_142_ts");
    Box box = TapAnswering(IDC_PROF_B2007);
    EXPECT_EQ(box.text, u"単距離を入力してください。");
    EXPECT_EQ(GetFocus(), Id(IDC_PROF_SINGLE));
    Enter(IDC_PROF_SINGLE, u"30");
    Enter(IDC_PROF_TARGET, u"1.5");
    Enter(IDC_PROF_HA, u"0");
    Enter(IDC_PROF_VA, u"91");
    box = TapAnswering(IDC_PROF_B2007);
    EXPECT_EQ(box.text, u"斜距離を入力してください。");
    Enter(IDC_PROF_SD, u"30.001");
    tap(Id(IDC_PROF_B2007));

    // 132: a station typed as station and plus, then the proposal of the next grid point.
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  0]");
    Enter(IDC_PROF_STATION, u"0");
    Enter(IDC_PROF_PLUS, u"0");
    Enter(IDC_PROF_POINT_NAME, u"No.0");
    Angles(u"12.345");
    EXPECT_EQ(Overlapping(GetParent(Id(IDC_PROF_TAB))), Overlaps{});
    // The tabs stand right over their page: no empty framed bar between them.
    EXPECT_LE(formkit::screen_test::tab_area_height(Id(IDC_PROF_TAB)), 0);
    save_screenshot("profobs_132_ts_tab0_page1");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]");
    EXPECT_EQ(Text(IDC_PROF_POINT_NAME), u"No.1");
    EXPECT_EQ(Text(IDC_PROF_STATION), u"1");
    // The TP-list flag on an empty name is dropped with a notice; the point is stored.
    SelectType(2);
    EXPECT_FALSE(IsWindowEnabled(Id(IDC_PROF_STATION)));
    Enter(IDC_PROF_POINT_NAME, u"");
    Angles(u"5");
    tap(Id(IDC_PROF_TP_LIST_FLAG));
    box = TapAnswering(IDC_PROF_B2007);
    EXPECT_EQ(box.text, u"点名称が未入力のため、ＴＰリストへの追加を取り消しました。");
    EXPECT_EQ(box.caption, u"取消確認");
    // A TP point at 100.0 for the next TP.
    SelectType(0);
    No5At100();
    tap(Id(IDC_PROF_TP_LIST_FLAG));
    tap(Id(IDC_PROF_B2007));
    tap(Id(IDC_PROF_B2002));
    EXPECT_EQ(Text(IDC_PROF_B2006), u"挿入");
    save_screenshot("profobs_132_ts_tab0_page2");
    tap(Id(IDC_PROF_B2002));

    std::vector<ProfObsRecord> tp1 = StoredTp(0, 0);
    ASSERT_EQ(tp1.size(), 4u);
    EXPECT_EQ(tp1[0].kind, kProfKindTp);
    EXPECT_EQ(tp1[0].type, kProfBackBm);
    EXPECT_EQ(std::u16string(tp1[0].name), u"BM1");
    EXPECT_DOUBLE_EQ(tp1[0].distance, 30.0);
    EXPECT_DOUBLE_EQ(tp1[0].slope, 30.001);
    EXPECT_DOUBLE_EQ(tp1[1].distance, 0.0);
    EXPECT_DOUBLE_EQ(tp1[1].horizontal, 10.3);
    EXPECT_DOUBLE_EQ(tp1[1].slope, 12.345);
    EXPECT_FALSE(ProfHasValue(tp1[1].pile)); // a pile length of 0 has no value
    EXPECT_EQ(tp1[2].type, kProfOffLine);
    EXPECT_EQ(tp1[2].tpList, 0u);
    EXPECT_FALSE(ProfHasValue(tp1[2].distance));
    EXPECT_EQ(tp1[3].tpList, 1u);
    EXPECT_DOUBLE_EQ(tp1[3].distance, 100.0);

    // 終了 ends the TP: the next one is new, set up with the level, its backsight the TP point.
    tap(Id(IDC_PROF_B2003));
    ASSERT_NE(Id(IDC_PROF_LEVEL_SETUP), nullptr);
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  2/  1]");
    tap(Id(IDC_PROF_LEVEL_SETUP));
    EXPECT_EQ(Combo(IDC_PROF_BACK_TYPE), u"ＴＰ");
    EXPECT_EQ(Combo(IDC_PROF_TP_POINT), u"No.5");
    EXPECT_EQ(Text(IDC_PROF_METHOD_BUTTON), u"レベル設置");
    EXPECT_FALSE(IsWindowVisible(Id(IDC_PROF_HA)));
    save_screenshot("profobs_142_level");
    Enter(IDC_PROF_STAFF, u"1.5");
    tap(Id(IDC_PROF_B2007));

    // The pole chain from the TP point at 100.0: 105.0000, then 108.0000.
    ASSERT_NE(Id(IDC_PROF_TOP), nullptr);
    SelectTab(1);
    EXPECT_TRUE(IsWindowVisible(Id(IDC_PROF_POLE_DIST)));
    EXPECT_EQ(GetFocus(), Id(IDC_PROF_POLE_DIST));
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"100.0000");
    Enter(IDC_PROF_POLE_NAME, u"P1");
    Enter(IDC_PROF_POLE_DIST, u"5");
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"105.0000");
    Enter(IDC_PROF_POLE_HEIGHT, u"0.2");
    EXPECT_EQ(Overlapping(GetParent(Id(IDC_PROF_TAB))), Overlaps{});
    save_screenshot("profobs_132_level_tab1");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"105.0000"); // the next position defaults to a pole again
    Enter(IDC_PROF_POLE_NAME, u"P2");
    Enter(IDC_PROF_POLE_DIST, u"3");
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"108.0000");
    Enter(IDC_PROF_POLE_HEIGHT, u"-0.1");
    tap(Id(IDC_PROF_B2007));

    // Level: top and foot both 1.250 store no pile value; 1.800 at the foot gives 0.550. The
    // station after the pole chain is proposed, also behind the pole tab carried over.
    SelectTab(0);
    EXPECT_EQ(Text(IDC_PROF_POINT_NAME), u"No.6");
    EXPECT_EQ(Text(IDC_PROF_ADDED), u"120.0000");
    EXPECT_EQ(Text(IDC_PROF_PILE_MODE), u"杭下読値");
    tap(Id(IDC_PROF_FORM)); // back to station and plus
    Enter(IDC_PROF_STATION, u"5");
    Enter(IDC_PROF_PLUS, u"5");
    Enter(IDC_PROF_POINT_NAME, u"No.5+5");
    Enter(IDC_PROF_TOP, u"1.25");
    EXPECT_EQ(Text(IDC_PROF_FOOT), u"1.250");
    EXPECT_EQ(Overlapping(GetParent(Id(IDC_PROF_TAB))), Overlaps{});
    save_screenshot("profobs_132_level_tab0");
    tap(Id(IDC_PROF_B2007));
    Enter(IDC_PROF_TOP, u"1.25");
    Enter(IDC_PROF_FOOT, u"1.8");
    EXPECT_EQ(Text(IDC_PROF_LV_PILE), u"0.550");
    tap(Id(IDC_PROF_PILE_MODE));
    EXPECT_EQ(Text(IDC_PROF_PILE_MODE), u"杭長");
    EXPECT_TRUE(IsWindowVisible(Id(IDC_PROF_LV_PILE)));
    Enter(IDC_PROF_LV_PILE, u"");
    EXPECT_EQ(Text(IDC_PROF_FOOT), u"");

    const std::vector<ProfObsRecord> tp2 = StoredTp(0, 1);
    ASSERT_EQ(tp2.size(), 4u);
    EXPECT_EQ(tp2[0].method, kProfLevel);
    EXPECT_EQ(tp2[0].type, kProfBackTp);
    EXPECT_DOUBLE_EQ(tp2[0].distance, 100.0);
    EXPECT_DOUBLE_EQ(tp2[0].reading, 1.5);
    EXPECT_EQ(tp2[1].type, kProfPole);
    EXPECT_DOUBLE_EQ(tp2[1].distance, 5.0);
    EXPECT_DOUBLE_EQ(tp2[1].reading, 0.2);
    EXPECT_DOUBLE_EQ(tp2[1].pile, 0.0);
    EXPECT_EQ(tp2[1].pileMode, 1);
    EXPECT_EQ(tp2[2].type, kProfPole);
    EXPECT_DOUBLE_EQ(tp2[3].distance, 105.0);
    EXPECT_EQ(std::u16string(tp2[3].name), u"No.5+5");
    EXPECT_DOUBLE_EQ(tp2[3].reading, 1.25);
    EXPECT_EQ(tp2[3].pileMode, 0);
    EXPECT_FALSE(ProfHasValue(tp2[3].pile));

    // Back through the positions to the backsight, which now offers 挿入 and 削除.
    for (int i = 0; i < 4; ++i)
        tap(Id(IDC_PROF_B2006));
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Text(IDC_PROF_B2004), u"挿入");
    EXPECT_EQ(Text(IDC_PROF_B2005), u"削除");
    tap(Id(IDC_PROF_B2002));
    EXPECT_EQ(Text(IDC_PROF_OUT_COUNT), u"[  2]点");

    // The TP search (143): without a selection the counter shows the new TP; a BM's distance is
    // never listed; OK needs a row.
    namespace st = formkit::screen_test;
    tap(Id(IDC_PROF_OUTBOUND)); // back on the second TP, where the run was left
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Text(IDC_PROF_B2003), u"検索");
    testkit::on_next_modal([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_PROF_PICK_LIST);
        EXPECT_EQ(text_of(d), u"ＴＰ検索");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_PICK_COUNT)), u"  3/  2");
        ASSERT_EQ(st::row_count(list), 2);
        const std::u16string row0[4] = {u"BM1", u"", u"TS", u"BM"};
        const std::u16string row1[4] = {u"No.5", u"100.0000", u"LV", u"TP"};
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(st::cell(list, 0, col), row0[col]);
            EXPECT_EQ(st::cell(list, 1, col), row1[col]);
        }
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_PROF_PICK_NEW)));
        save_screenshot("profobs_143_tp_search");
        Box seen;
        st::answer_box(IDC_TMB_OK, &seen);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_EQ(seen.text, u"TP点を選択してください。");
        EXPECT_EQ(seen.caption, u"選択エラー");
        // With the figure on, the selected TP is drawn alone.
        tap(GetDlgItem(d, IDC_PROF_PICK_FIGURE_ON));
        WCHAR stored[16] = {};
        EXPECT_EQ(GetAppJkn(302, u"KakuDsp", stored), 0);
        EXPECT_EQ(std::u16string(stored), u"1") << "kept at once";
        st::tap_row(list, 1);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_PICK_COUNT)), u"  2/  2");
        save_screenshot("profobs_143_tp_search_figure");
        st::double_tap_row(list, 1); // as OK
        testkit::pump();
    });
    tap(Id(IDC_PROF_B2003));
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  2/  2]");
    EXPECT_EQ(Combo(IDC_PROF_TP_POINT), u"No.5");

    // The TP point list (134) with the current point selected.
    testkit::on_next_modal([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_PROF_PICK_LIST);
        EXPECT_EQ(text_of(d), u"ＴＰリスト");
        ASSERT_EQ(st::row_count(list), 1);
        EXPECT_EQ(st::cell(list, 0, 1), u"100.0000");
        EXPECT_EQ(st::cell(list, 0, 3), u"測点");
        EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
        save_screenshot("profobs_134_tp_list");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
    });
    tap(Id(IDC_PROF_LIST));
    EXPECT_EQ(Text(IDC_PROF_ADDED), u"100.0000");
}

TEST_F(TpFlowTest, TotalStationChangePointWithoutAddedDistanceIsComputed) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1());
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);

    // Right after the backsight of a BM nothing can give it.
    SelectType(1);
    tap(Id(IDC_PROF_FORM)); // to the added distance
    Enter(IDC_PROF_ADDED, u"");
    Enter(IDC_PROF_POINT_NAME, u"");
    Enter(IDC_PROF_OBS_HA, u"30");
    Enter(IDC_PROF_OBS_VA, u"90");
    Enter(IDC_PROF_OBS_SD, u"22.5");
    Box box = TapAnswering(IDC_PROF_B2007);
    EXPECT_EQ(box.text, u"追加距離を入力してください。");
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  0]");

    // A station at 240.0 sighted 10 m out, then the change point 22.5 m out on the same line.
    SelectType(0);
    Enter(IDC_PROF_ADDED, u"240");
    Enter(IDC_PROF_POINT_NAME, u"No.12");
    Enter(IDC_PROF_OBS_SD, u"10");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]");
    SelectType(1);
    Enter(IDC_PROF_ADDED, u"");
    Enter(IDC_PROF_POINT_NAME, u"");
    Enter(IDC_PROF_OBS_HA, u"30");
    Enter(IDC_PROF_OBS_VA, u"90");
    Enter(IDC_PROF_OBS_SD, u"22.5");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  3/  2]");

    const std::vector<ProfObsRecord> tp = StoredTp(0, 0);
    ASSERT_EQ(tp.size(), 3u);
    EXPECT_EQ(tp[2].type, kProfChange);
    EXPECT_NEAR(tp[2].distance, 252.5, 1e-9);
    EXPECT_EQ(std::u16string(tp[2].name), u"No.12+12.500");

    // The confirmation figure (144): both points on the TP's axis height less the target
    // height (10.000); a pick shows the point's data, and the screen goes on with its TP. It only
    // shows a result: its title bar carries the close button alone.
    bool shown = false;
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(text_of(d), u"確認図");
        EXPECT_EQ(static_cast<DWORD>(GetWindowLong(d, GWL_EXSTYLE)) & WS_EX_CAPTIONOKBTN, 0u);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_NAME)), u"");
        SendMessage(d, WM_COMMAND, IDC_PROF_FIG_PICK, 3);
        testkit::pump();
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_ADDED)), u"252.5000");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_NAME)), u"No.12+12.500");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_PILE)), u"10.000");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_GROUND)), u"10.000");
        save_screenshot("profobs_144_figure");
        SendMessage(d, WM_COMMAND, IDC_PROF_FIG_PICK, 1); // the TP row: no added distance
        testkit::pump();
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_ADDED)), u"");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        shown = true;
    });
    EXPECT_EQ(Text(IDC_PROF_B2005), u"確認図");
    tap(Id(IDC_PROF_B2005));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  3/  2]");
    tap(Id(IDC_PROF_B2006));
    EXPECT_EQ(Text(IDC_PROF_POINT_NAME), u"No.12+12.500");

    // The observation point search (137): the current position selected; a chosen row shown.
    namespace st = formkit::screen_test;
    testkit::on_next_modal([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_PROF_PICK_LIST);
        EXPECT_EQ(text_of(d), u"観測点検索");
        ASSERT_EQ(st::row_count(list), 2);
        EXPECT_EQ(st::cell(list, 1, 1), u"252.5000");
        EXPECT_EQ(st::cell(list, 1, 3), u"変化点");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIND_COUNT)), u"観測[  2/  2]");
        save_screenshot("profobs_137_observation_search");
        st::tap_row(list, 0);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIND_COUNT)), u"観測[  1/  2]");
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Text(IDC_PROF_B2004), u"検索");
    tap(Id(IDC_PROF_B2004));
    EXPECT_EQ(Text(IDC_PROF_POINT_NAME), u"No.12");
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  2]");
}

// The distance search (146) from the backsight's >>: the nearest observed station or change
// point by added distance or by station and plus; a refused search keeps the screen open.
TEST_F(TpFlowTest, DistanceSearchFromTheBacksightFindsTheNearestPoint) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1());
    tap(Id(IDC_PROF_FORM)); // to the added distance
    const struct {
        int type;
        const char16_t *added, *name;
    } points[] = {{0, u"20", u"No.1"}, {2, u"30", u"OFF"}, {0, u"40", u"No.2"}, {1, u"52.5", u"CP"}};
    for (const auto& p : points) {
        SelectType(p.type);
        if (p.type != 2)
            Enter(IDC_PROF_ADDED, p.added);
        Enter(IDC_PROF_POINT_NAME, p.name);
        Angles(u"10");
        tap(Id(IDC_PROF_B2007));
    }
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  5/  4]");
    tap(Id(IDC_PROF_B2003));
    tap(Id(IDC_PROF_TS_SETUP));
    ASSERT_EQ(Combo(IDC_PROF_BACK_TYPE), u"ＴＰ");
    ASSERT_TRUE(IsWindowVisible(Id(IDC_PROF_DIST_SEARCH)));

    namespace st = formkit::screen_test;
    const struct {
        bool byStation;
        const char16_t *first, *second;
        const char16_t *name, *added;
        const char* shot;
    } cases[] = {
        {false, u"33", nullptr, u"No.2", u"40.0000", "profobs_146_by_added"}, // 30 is off the line
        {false, u"47", nullptr, u"CP", u"52.5000", nullptr},                  // 12.5 and 5.5 away
        {true, u"1", u"3", u"No.1", u"20.0000", "profobs_146_by_station"},    // No.1+3 at 23
        {true, u"2", u"12.4", u"CP", u"52.5000", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.name, k.name + 2));
        bool shown = false;
        testkit::on_next_modal([&](HWND d) {
            EXPECT_EQ(text_of(d), u"距離検索");
            HWND byStation = GetDlgItem(d, IDC_PROF_FIND_BY_STATION);
            if (k.byStation != (SendMessage(byStation, BM_GETCHECK, 0, 0) == BST_CHECKED))
                tap(GetDlgItem(d, k.byStation ? IDC_PROF_FIND_BY_STATION : IDC_PROF_FIND_BY_ADDED));
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_PROF_STATION)) != FALSE, k.byStation);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_PROF_ADDED)) != FALSE, !k.byStation);
            const int first = k.byStation ? IDC_PROF_STATION : IDC_PROF_ADDED;
            // Empty, the search is refused and the screen stays.
            Enter(first, u"");
            st::Box box;
            st::answer_box(IDC_TMB_OK, &box);
            SendMessage(d, WM_COMMAND, IDOK, 0);
            testkit::pump();
            EXPECT_EQ(box.text,
                      k.byStation ? u"ステーションを入力してください。" : u"追加距離を入力してください。");
            EXPECT_TRUE(Running(d));
            Enter(first, k.first);
            if (k.second != nullptr)
                Enter(IDC_PROF_PLUS, k.second);
            if (k.shot != nullptr)
                save_screenshot(k.shot);
            shown = true;
            SendMessage(d, WM_COMMAND, IDOK, 0);
            testkit::pump();
            EXPECT_FALSE(Running(d));
        });
        tap(Id(IDC_PROF_DIST_SEARCH));
        EXPECT_TRUE(shown);
        EXPECT_EQ(Combo(IDC_PROF_TP_POINT), k.name);
        if (IsWindowVisible(Id(IDC_PROF_ADDED))) {
            EXPECT_EQ(Text(IDC_PROF_ADDED), k.added);
        }
    }
}

TEST_F(TpFlowTest, ReturnRunStartsOnTheArrivalBmWithTheOutboundDistance) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1());
    // The arrival BM: the header's BM2, no pile data, an empty memo; the next position is an
    // arrival BM again with 終了 in the focus.
    SelectType(3);
    EXPECT_TRUE(IsWindowVisible(Id(IDC_PROF_SINGLE)));
    EXPECT_FALSE(IsWindowVisible(Id(IDC_PROF_PILE)));
    EXPECT_EQ(Text(IDC_PROF_BM_NAME), u"BM2");
    Enter(IDC_PROF_SINGLE, u"45.5");
    Enter(IDC_PROF_TS_MEMO, u"x");
    Angles(u"45.5");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Combo(IDC_PROF_TYPE), u"到着BM");
    EXPECT_EQ(GetFocus(), Id(IDC_PROF_B2003));
    const std::vector<ProfObsRecord> tp1 = StoredTp(0, 0);
    ASSERT_EQ(tp1.size(), 2u);
    EXPECT_EQ(tp1[1].type, kProfArrival);
    EXPECT_EQ(std::u16string(tp1[1].name), u"BM2");
    EXPECT_DOUBLE_EQ(tp1[1].distance, 45.5);
    EXPECT_FALSE(ProfHasValue(tp1[1].pile));
    EXPECT_EQ(tp1[1].memo[0], u'\0');
    // Back over the arrival BM and on again, nothing changed: the next position is the same as
    // after the record, an arrival BM with 終了 in the focus.
    tap(Id(IDC_PROF_B2006));
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  1]");
    tap(Id(IDC_PROF_B2007));
    ASSERT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]");
    EXPECT_EQ(Combo(IDC_PROF_TYPE), u"到着BM");
    EXPECT_EQ(GetFocus(), Id(IDC_PROF_B2003));

    tap(Id(IDC_PROF_B2003));
    tap(Id(IDC_PROF_B2002));
    ASSERT_NE(Id(IDC_PROF_RETURN), nullptr);
    EXPECT_EQ(Text(IDC_PROF_OUT_COUNT), u"[  1]点");
    tap(Id(IDC_PROF_RETURN));
    tap(Id(IDC_PROF_TS_SETUP));
    EXPECT_EQ(Text(IDC_PROF_RUN_LABEL), u"復路観測");
    EXPECT_EQ(Combo(IDC_PROF_BACK_TYPE), u"ＢＭ");
    EXPECT_EQ(Text(IDC_PROF_BM_NAME), u"BM2");
    EXPECT_EQ(Text(IDC_PROF_SINGLE), u"45.5000");
    save_screenshot("profobs_142_return");
}

// A loop profile's return run starts on the start BM, with the outbound arrival distance.
TEST_F(TpFlowTest, LoopReturnRunStartsOnTheStartBm) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1(IDC_PROF_LOOP));
    SelectType(3);
    EXPECT_EQ(Text(IDC_PROF_BM_NAME), u"BM1");
    Enter(IDC_PROF_SINGLE, u"31.25");
    Angles(u"31.25");
    tap(Id(IDC_PROF_B2007));
    tap(Id(IDC_PROF_B2003));
    tap(Id(IDC_PROF_B2002));
    tap(Id(IDC_PROF_RETURN));
    tap(Id(IDC_PROF_TS_SETUP));
    EXPECT_EQ(Text(IDC_PROF_RUN_LABEL), u"復路観測");
    EXPECT_EQ(Combo(IDC_PROF_BACK_TYPE), u"ＢＭ");
    EXPECT_EQ(Text(IDC_PROF_BM_NAME), u"BM1");
    EXPECT_EQ(Text(IDC_PROF_SINGLE), u"31.2500");
}

// 挿入 on a stored TP's backsight makes a slot before it: set up and recorded through 141 and
// 142, the new TP stands before the old one in the store.
TEST_F(TpFlowTest, InsertedTpSetUpBeforeTheStoredOne) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1());
    tap(Id(IDC_PROF_B2006)); // back to the TP's backsight
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Text(IDC_PROF_B2004), u"挿入");
    const Box box = TapAnswering(IDC_PROF_B2004, IDC_TMB_OC_OK);
    EXPECT_EQ(box.text, u"現在の設置データの前にデータを挿入します。よろしいですか？");
    ASSERT_NE(Id(IDC_PROF_TS_SETUP), nullptr);
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  1/  2]");
    EXPECT_EQ(Text(IDC_PROF_B2005), u"解除");
    EXPECT_EQ(Text(IDC_PROF_B2002), u"");
    tap(Id(IDC_PROF_TS_SETUP));
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    // The slot is the run's first TP: a BM, the start BM, an empty single distance.
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[  1/  2]");
    EXPECT_EQ(Combo(IDC_PROF_BACK_TYPE), u"ＢＭ");
    EXPECT_EQ(Text(IDC_PROF_BM_NAME), u"BM1");
    EXPECT_EQ(Text(IDC_PROF_SINGLE), u"");
    save_screenshot("profobs_142_inserted");
    Enter(IDC_PROF_SINGLE, u"25");
    Enter(IDC_PROF_HA, u"10");
    Enter(IDC_PROF_VA, u"90");
    Enter(IDC_PROF_SD, u"25");
    tap(Id(IDC_PROF_B2007));
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  0]");
    const std::vector<ProfObsRecord> first = StoredTp(0, 0), second = StoredTp(0, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(first[0].distance, 25.0);
    EXPECT_DOUBLE_EQ(second[0].distance, 30.0);
}

TEST_F(TpFlowTest, AHundredTpsOfferNoNewOrInsertedTp) {
    // A work record with 100 outbound TPs, stored as another run of the program left it.
    int part = 0;
    {
        ProfObsContext c;
        ASSERT_NO_FATAL_FAILURE(StoredLoop(c, u"FULL"));
        for (int t = 0; t < kProfMaxTps; ++t) {
            ProfLoadTpRecords(c);
            ProfObsRecord r;
            ProfGetRecord(c, 0, &r);
            r.kind = kProfKindTp;
            r.type = kProfBackBm;
            ProfPutText(r.name, u"BM1");
            r.distance = 10.0;
            ASSERT_EQ(ProfWriteRecord(c, 0, r), 0);
            ProfAdvanceTp(c);
        }
        part = c.workNo;
    }
    ASSERT_NO_FATAL_FAILURE(Start(part));
    tap(Id(IDC_PROF_TO_OBSERVE));
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_OUT_COUNT), u"[100]点");
    tap(Id(IDC_PROF_OUTBOUND));
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Text(IDC_PROF_TP_COUNTER), u"TP[100/100]");
    EXPECT_EQ(Text(IDC_PROF_B2004), u"");
    EXPECT_EQ(Text(IDC_PROF_B2005), u"削除");
    bool disabled = false;
    testkit::on_next_modal([&](HWND d) {
        disabled = !IsWindowEnabled(GetDlgItem(d, IDC_PROF_PICK_NEW));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Id(IDC_PROF_B2003));
    EXPECT_TRUE(disabled);
}

TEST_F(TpFlowTest, OpenProfileReturnRunStartsOnATpPoint) {
    ASSERT_NO_FATAL_FAILURE(ToRunChoice(IDC_PROF_OPEN));
    tap(Id(IDC_PROF_RETURN));
    tap(Id(IDC_PROF_TS_SETUP));
    EXPECT_EQ(Combo(IDC_PROF_BACK_TYPE), u"ＴＰ");
    EXPECT_FALSE(IsWindowEnabled(Id(IDC_PROF_BACK_TYPE)));
    EXPECT_TRUE(IsWindowVisible(Id(IDC_PROF_TP_POINT)));
    EXPECT_FALSE(IsWindowVisible(Id(IDC_PROF_SINGLE)));
    // Without a name the backsight is refused.
    EXPECT_EQ(TapAnswering(IDC_PROF_B2007).text, u"後視点名称を入力してください。");
}

// The pole chain runs back along the return run: from an open profile's first return TP on the
// outbound's last station at 100.0, 95.0000 then 92.0000; the figure shows the return run alone.
TEST_F(TpFlowTest, ReturnRunPoleChainRunsBack) {
    ASSERT_NO_FATAL_FAILURE(FirstTsTpOnBm1(IDC_PROF_OPEN));
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    No5At100();
    tap(Id(IDC_PROF_B2007));
    tap(Id(IDC_PROF_B2003));
    ASSERT_NE(Id(IDC_PROF_TS_SETUP), nullptr);
    tap(Id(IDC_PROF_B2002));

    tap(Id(IDC_PROF_RETURN));
    tap(Id(IDC_PROF_TS_SETUP));
    EXPECT_EQ(Combo(IDC_PROF_TP_POINT), u"No.5");
    Enter(IDC_PROF_HA, u"180");
    Enter(IDC_PROF_VA, u"90");
    Enter(IDC_PROF_SD, u"20");
    tap(Id(IDC_PROF_B2007));
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    SelectTab(1);
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"100.0000");
    Enter(IDC_PROF_POLE_NAME, u"P1");
    Enter(IDC_PROF_POLE_DIST, u"5");
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"95.0000");
    Enter(IDC_PROF_POLE_HEIGHT, u"0.2");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"95.0000");
    Enter(IDC_PROF_POLE_NAME, u"P2");
    Enter(IDC_PROF_POLE_DIST, u"3");
    EXPECT_EQ(Text(IDC_PROF_RUNNING), u"92.0000");
    save_screenshot("profobs_132_return_pole_chain");
    Enter(IDC_PROF_POLE_HEIGHT, u"0.1");
    tap(Id(IDC_PROF_B2007));

    // The confirmation figure (144) of the return run shows that run alone: its backsight, the
    // poles at 95 and 92, nothing after them (the outbound run's points are not among them).
    bool shown = false;
    testkit::on_next_modal([&](HWND d) {
        const std::pair<int, const char16_t*> picks[] = {{2, u"95.0000"}, {3, u"92.0000"}, {4, u""}};
        for (const auto& [pick, added] : picks) {
            SendMessage(d, WM_COMMAND, IDC_PROF_FIG_PICK, pick);
            testkit::pump();
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_ADDED)), added) << pick;
        }
        save_screenshot("profobs_144_return");
        // A tap on the figure away from every point empties the fields of the last pick.
        SendMessage(d, WM_COMMAND, IDC_PROF_FIG_PICK, 2);
        testkit::pump();
        ASSERT_EQ(text_of(GetDlgItem(d, IDC_PROF_FIG_ADDED)), u"95.0000");
        RECT r{};
        GetWindowRect(KakWin_Wnd(), &r);
        testkit::tap_at(r.left + 3, r.top + 3);
        for (int id : {IDC_PROF_FIG_ADDED, IDC_PROF_FIG_NAME, IDC_PROF_FIG_PILE, IDC_PROF_FIG_GROUND})
            EXPECT_EQ(text_of(GetDlgItem(d, id)), u"") << id;
        SendMessage(d, WM_COMMAND, IDOK, 0);
        shown = true;
    });
    tap(Id(IDC_PROF_B2005));
    EXPECT_TRUE(shown);
}

// The observed flag of the first default station, as stored.
uint32_t FirstDefaultObserved(int part) {
    ProfObsContext c;
    ProfDefStation d;
    return ProfLoadWork(c, 302, u"縦断観測", part) == 0 && ProfGetDefStation(c, 0, &d) == 0 ? d.observed : 99;
}

// A write the store refuses keeps the backsight (142) and the observation (132) with the values
// shown and the write error said, and marks no default station as observed: the same tap then
// stores what was kept.
TEST_F(TpFlowTest, RefusedWritesKeepTheScreenWithItsValues) {
    int part = 0;
    {
        ProfObsContext c;
        ASSERT_NO_FATAL_FAILURE(StoredLoop(c, u"R1"));
        ProfStoreDefaults(c, {{u"0.0000", u"No.0"}});
        part = c.workNo;
    }
    ASSERT_EQ(FirstDefaultObserved(part), 0u);
    ASSERT_NO_FATAL_FAILURE(Start(part));
    tap(Id(IDC_PROF_TO_OBSERVE));
    tap(Id(IDC_PROF_B2007));
    TsBacksightOnBm1(u"30.002");
    const auto refused = [&] {
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        const Box box = TapAnswering(IDC_PROF_B2007);
        file_ops::reset();
        EXPECT_EQ(box.caption, u"書き込みエラー");
        EXPECT_EQ(box.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    };
    refused();
    ASSERT_NE(Id(IDC_PROF_BACK_TYPE), nullptr);
    EXPECT_EQ(Id(IDC_PROF_TAB), nullptr);
    EXPECT_EQ(Text(IDC_PROF_SINGLE), u"30.0000");
    EXPECT_EQ(Text(IDC_PROF_SD), u"30.002");
    EXPECT_TRUE(StoredTp(0, 0).empty());
    save_screenshot("profobs_142_refused_write");
    tap(Id(IDC_PROF_B2007));
    ASSERT_NE(Id(IDC_PROF_TAB), nullptr);
    ASSERT_EQ(StoredTp(0, 0).size(), 1u);

    Enter(IDC_PROF_STATION, u"0");
    Enter(IDC_PROF_PLUS, u"0");
    Enter(IDC_PROF_POINT_NAME, u"No.0");
    Angles(u"12.345");
    refused();
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  1/  0]");
    EXPECT_EQ(Text(IDC_PROF_POINT_NAME), u"No.0");
    EXPECT_EQ(Text(IDC_PROF_OBS_SD), u"12.345");
    EXPECT_EQ(StoredTp(0, 0).size(), 1u);
    EXPECT_EQ(FirstDefaultObserved(part), 0u);
    save_screenshot("profobs_132_refused_write");
    tap(Id(IDC_PROF_B2007));
    EXPECT_EQ(Text(IDC_PROF_COUNTER), u"観測[  2/  1]");
    const std::vector<ProfObsRecord> tp = StoredTp(0, 0);
    ASSERT_EQ(tp.size(), 2u);
    EXPECT_EQ(std::u16string(tp[1].name), u"No.0");
    EXPECT_DOUBLE_EQ(tp[1].slope, 12.345);
    EXPECT_EQ(FirstDefaultObserved(part), 1u);
}

} // namespace
} // namespace olza::profobs
