// The screens that follow a station's sets, driven headless inside the program: the accuracy
// check reached from the set-end button on a stored station (marks ○, × and ？ worked out by
// hand below), the field-book calculation from the work menu with its result list, and the
// host's recalculation of the work record. Screenshots are saved.

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/sets_resource.h"
#include "programs/planeobs/tests/program_fixture.h"
#include "programs/planeobs/tests/stored_records.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "shell/plugin_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace olza::planeobs {
namespace {

using namespace formkit::screen_test;
using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Station 1 with backsight 2 observed in set 1: 3 (多角点) closes within 4", 4 (境界点) is 40" out,
// 5 (突出点) lacks its 1L; with `far`, also 100000, a number the field book cannot hold. With
// `last` it is the hundredth station, the one the program opens on, after 99 without
// observations.
int StationWorkRecord(bool far, bool last = false) {
    WorkRecord w;
    w.Open(31, u"", 0);
    EXPECT_EQ(w.FirstSave(u"SETS"), 0);
    const int at = last ? kMaxStations - 1 : 0;
    WriteStations(w, at, 1);
    std::vector<ObservationRecord> records{
        Observation(kKindBacksight, 0, 0, 2, 0.0, 90.0),
        Observation(kKindTarget, 0, 0, 3, 60.0, 90.0, 50.000, 50.004),
        Observation(kKindTarget, 1, 0, 4, 120.0, 88.0),
        Observation(kKindTarget, 2, 0, 5, 200.0, 92.0),
        Observation(kKindTarget, 1, 1, 4, 300.0044, 272.0),
        Observation(kKindTarget, 0, 1, 3, 240.0008, 270.0),
        Observation(kKindBacksight, 0, 1, 2, 180.0004, 270.0),
    };
    if (far)
        records.insert(records.begin() + 4, Observation(kKindTarget, 0, 0, 100000, 10.0, 90.0));
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(w.WriteObservation(at, static_cast<int>(i), records[i]), static_cast<int>(i + 1));
    return w.number;
}

bool Running(HWND dialog) {
    auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
    return IsWindow(dialog) && d != nullptr && d->ContinueModal();
}

// Lets a timer-driven screen run to its end, within bounds.
void RunToEnd(HWND dialog, int step) {
    for (int i = 0; i < 400 && Running(dialog); ++i)
        testkit::advance(static_cast<uint64_t>(step));
}

std::vector<std::u16string> Row(HWND list, int row, int columns) {
    std::vector<std::u16string> out;
    for (int c = 0; c < columns; ++c)
        out.push_back(cell(list, row, c));
    return out;
}

class SetsScreens : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // 境界点 observed in one set; 2級 tolerances for the first three types.
        SetIntJkn(u"Htuikai1", 1);
        SetIntJkn(u"Dsetsuu1", 1);
        for (const char16_t* t : {u"0", u"1", u"2"}) {
            SetIntJkn((std::u16string(u"KansokuSa") + t).c_str(), 20);
            SetIntJkn((std::u16string(u"BaikakuSa") + t).c_str(), 30);
            SetIntJkn((std::u16string(u"KyoriSa") + t).c_str(), 20);
            SetIntJkn((std::u16string(u"JyosuSa") + t).c_str(), 30);
        }
    }
    // The program on the hundredth station of StationWorkRecord, on to its observations.
    void ToObservations() {
        Start(31, StationWorkRecord(false, true));
        tap(Item(IDC_TO_OBSERVATION));
        Box unexpected;
        answer_box(IDC_TMB_OK, &unexpected);
        tap(Item(IDC_BUTTON5)); // the stored station, on to its observations
        testkit::forget_pending_answers();
        EXPECT_EQ(unexpected.text, u"");
        ASSERT_NE(Item(IDC_HA), nullptr);
        // The station goes on at its first free reading, in set 2; one back is set 1's last.
        tap(Item(IDC_BUTTON4));
        ASSERT_EQ(text_of(Item(IDC_FACE_BUTTON)), u"1L");
    }
    // The set-end button, "する" on the question, and `inside` run in the accuracy check once it
    // has computed.
    static void CheckFromSetEnd(const std::function<void(HWND)>& inside) {
        testkit::on_next_modal([](HWND ask) {
            tap(GetDlgItem(ask, IDC_ACCURACY_DO));
            end_if_open(ask);
        });
        next_screen([&](HWND check) {
            testkit::advance(60);
            inside(check);
            end_if_open(check);
        });
        tap(Item(IDC_BUTTON1)); // 対終
        testkit::forget_pending_answers();
    }
};

// At 1L the attribute field and its button are hidden, and their label with them.
TEST_F(SetsScreens, TheAttributeLabelGoesWithItsField) {
    ASSERT_NO_FATAL_FAILURE(ToObservations());
    for (int id : {IDC_ATTRIBUTE, IDC_ATTRIBUTE_CHOICE, IDC_ATTRIBUTE_LABEL})
        EXPECT_FALSE(IsWindowVisible(Item(id))) << id;
    EXPECT_EQ(testkit::find_window_by_text(u"属性", GetParent(Item(IDC_HA))), nullptr);
    save_screenshot("planeobs_1l_without_attribute");
}

TEST_F(SetsScreens, AccuracyCheckFromTheSetEndButton) {
    ASSERT_NO_FATAL_FAILURE(ToObservations());
    testkit::on_next_modal([](HWND ask) {
        EXPECT_EQ(text_of(ask), u"精度検査確認");
        save_screenshot("planeobs_accuracy_ask");
        tap(GetDlgItem(ask, IDC_ACCURACY_DO));
        end_if_open(ask);
    });
    std::vector<std::vector<std::u16string>> all;
    std::u16string title;
    std::array<int, 5> counts{};
    std::u16string summary;
    int differences_right = 0;
    bool differences_shown = false;
    next_screen([&](HWND check) {
        testkit::advance(60);
        title = text_of(check);
        HWND list = GetDlgItem(check, IDC_ACCURACY_LIST0);
        for (int r = 0; r < row_count(list); ++r)
            all.push_back(Row(list, r, 10));
        for (int l = 0; l < 5; ++l)
            counts[static_cast<size_t>(l)] = row_count(GetDlgItem(check, IDC_ACCURACY_LIST0 + l));
        summary = text_of(GetDlgItem(check, IDC_INDEX_MAX_NO)) + u"|" +
                  text_of(GetDlgItem(check, IDC_INDEX_MIN_NO));
        // The set, double-angle and distance differences beside the point without scrolling.
        RECT client{};
        GetClientRect(list, &client);
        differences_right = 0;
        for (int c = 0; c <= 5; ++c)
            differences_right += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
        differences_shown = differences_right <= client.right;
        save_screenshot("planeobs_accuracy_check");
        // Without a selection "選択点へ" stays.
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(check, IDC_TO_SELECTED));
        EXPECT_EQ(seen.text, u"データを選択してください。");
        EXPECT_TRUE(Running(check));
        SendMessage(check, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Item(IDC_BUTTON1)); // 対終
    testkit::forget_pending_answers();
    EXPECT_EQ(title, u"精度検査(1r～1l)");
    EXPECT_TRUE(differences_shown) << "観測差, 倍角差 and 距離差 end at " << differences_right;
    ASSERT_EQ(all.size(), 4u);
    // The backsight: dashes only, its vertical index sum shown.
    EXPECT_EQ(all[0][0], u"");
    EXPECT_EQ(all[0][1], u"    2");
    EXPECT_EQ(all[0][3], u"---");
    EXPECT_EQ(all[0][7], u"---/---");
    EXPECT_NE(all[0][6], u" ------- ");
    // 3: r - L = 60°00'00" - (240°00'08" - 180°00'04") = -4", 4 mm between its distances.
    EXPECT_EQ(all[1][0], u"○");
    EXPECT_EQ(all[1][3], u" -4");
    EXPECT_EQ(all[1][5], u"  4");
    EXPECT_EQ(all[1][7], u" -4/---");
    // 4: -40" against 20": failed.
    EXPECT_EQ(all[2][0], u"×");
    EXPECT_EQ(all[2][3], u"-40");
    EXPECT_EQ(all[2][6], u" ------- "); // 境界点 has no vertical count
    // 5: no 1L.
    EXPECT_EQ(all[3][0], u"？");
    EXPECT_EQ(all[3][3], u"---");
    // Each type list holds the backsight and its own point; 現況 is empty.
    EXPECT_EQ(counts, (std::array<int, 5>{4, 2, 2, 2, 0}));
    EXPECT_EQ(summary, u"    2|    3"); // 360° at the backsight, 3 the smaller
}

TEST_F(SetsScreens, FieldBookFromTheWorkMenu) {
    const int part = StationWorkRecord(true);
    Start(31, part);
    std::vector<std::vector<std::u16string>> results;
    std::u16string title;
    next_screen([&](HWND select) {
        HWND list = GetDlgItem(select, IDC_CALC_STATION_LIST);
        EXPECT_EQ(row_count(list), 1);
        EXPECT_EQ(Row(list, 0, 4), (std::vector<std::u16string>{u"  1", u"    1", u"", u"    2"}));
        save_screenshot("planeobs_field_book_stations");
        // Nothing ticked: refused.
        tap(GetDlgItem(select, IDC_CALC_ALL));
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        tap(GetDlgItem(select, IDC_CALC_START));
        EXPECT_EQ(seen.text, u"計算データを選択してください。");
        tap(GetDlgItem(select, IDC_CALC_ALL));
        testkit::on_next_modal([](HWND calc) {
            testkit::advance(5); // the station loaded
            testkit::advance(5); // its first entry, the backsight
            testkit::advance(5); // the first target
            EXPECT_EQ(text_of(GetDlgItem(calc, IDC_CALC_TARGET_NO)), u"    3");
            save_screenshot("planeobs_field_book_calc");
            RunToEnd(calc, 5);
        });
        tap(GetDlgItem(select, IDC_CALC_START));
        title = text_of(select);
        HWND out = GetDlgItem(select, IDC_CALC_RESULTS);
        for (int r = 0; r < row_count(out); ++r)
            results.push_back(Row(out, r, 7));
        EXPECT_TRUE(IsWindowVisible(out));
        EXPECT_FALSE(IsWindowVisible(list));
        save_screenshot("planeobs_field_book_results");
    });
    tap(Item(IDC_FIELD_BOOK));
    testkit::forget_pending_answers();
    EXPECT_EQ(title, u"野帳計算結果");
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0][0], u"○");
    EXPECT_EQ(results[0][3], u"    3");
    EXPECT_EQ(results[0][6], u"");
    EXPECT_EQ(results[2][0], u"○"); // 5 in 1r only
    EXPECT_EQ(results[2][3], u"    5");
    // 100000 cannot go into the field book: an error, not a success, and nothing written.
    EXPECT_EQ(results[3][0], u"×");
    EXPECT_EQ(results[3][3], u"100000");
    EXPECT_EQ(results[3][6], u"点番号が1～99999の範囲外です。");
    EXPECT_EQ(JYaGetCnt(), 3);
    // 3: the mean of 60°00'00" and 60°00'04", level 50.002 m.
    const int record = JYaSearchNo(1, 2, 3);
    ASSERT_GE(record, 0);
    double h = 0, v = 0, d = 0;
    ASSERT_EQ(JYaGetAVD(record, &h, &v, &d), 0);
    EXPECT_NEAR(h, 60.0002, 1e-9);
    EXPECT_EQ(v, 90.0);
    EXPECT_NEAR(d, 50.002, 1e-9);
}

TEST_F(SetsScreens, HostRecalculationWritesTheFieldBookOnce) {
    const int part = StationWorkRecord(false);
    shell::PluginHost host;
    for (int run = 0; run < 2; ++run) {
        next_screen([](HWND calc) { RunToEnd(calc, 5); });
        EXPECT_EQ(host.RecalcWorkRecord(m_host, u"planeobs", 31, u"SETS", part), 0) << run;
        testkit::forget_pending_answers();
        EXPECT_EQ(JYaGetCnt(), 3) << run;
    }
    // Cancelled: the host is told to stop.
    next_screen([](HWND calc) { SendMessage(calc, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(host.RecalcWorkRecord(m_host, u"planeobs", 31, u"SETS", part), 1);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(SetsScreens, ChangedLimitsComputeAgainAndASetIsMeasuredAgain) {
    ASSERT_NO_FATAL_FAILURE(ToObservations());
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    bool maximised = false;
    std::u16string before, after;
    Box kept, asked;
    CheckFromSetEnd([&](HWND check) {
        RECT r{};
        GetWindowRect(check, &r);
        maximised = SameRect(r, area);
        HWND list = GetDlgItem(check, IDC_ACCURACY_LIST0);
        before = cell(list, 2, 0);
        // 境界点 allowed 50" of set difference: 4, 40" out, passes once computed again.
        next_screen([](HWND conditions) {
            TapTab(conditions, IDC_COND_TAB, 1);
            enter_text(GetDlgItem(conditions, IDC_COND_TOLERANCE0), u"50");
            tap(GetDlgItem(conditions, IDOK));
        });
        tap(GetDlgItem(check, IDC_CHANGE_LIMITS));
        testkit::advance(60);
        after = cell(list, 2, 0);
        save_screenshot("planeobs_accuracy_check_new_limits");
        // The question of "1対回再測": Cancel keeps the check, OK ends it.
        answer_box(IDC_TMB_OC_CANCEL, &kept);
        tap(GetDlgItem(check, IDC_REMEASURE1));
        EXPECT_TRUE(Running(check));
        answer_box(IDC_TMB_OC_OK, &asked);
        tap(GetDlgItem(check, IDC_REMEASURE1));
        EXPECT_FALSE(Running(check));
    });
    EXPECT_TRUE(maximised) << "the check fills the work area";
    EXPECT_EQ(before, u"×");
    EXPECT_EQ(after, u"○");
    EXPECT_EQ(GetIntJkn(u"KansokuSa1"), 50);
    EXPECT_EQ(kept.text, u"１対回目の再測を開始します。よろしいですか？");
    EXPECT_EQ(asked.text, kept.text);
    // Set 1 superseded, kept as kinds 5 and 6; the observation starts again with its backsight.
    const std::vector<ObservationRecord> stored = StoredObservations(kMaxStations - 1);
    ASSERT_EQ(stored.size(), 7u);
    for (const ObservationRecord& r : stored)
        EXPECT_EQ(r.kind, r.pointNo == 2 ? kKindOldBacksight : kKindOldTarget) << r.pointNo;
    EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"1r");
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"2");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_BUTTON3))) << "no automatic run while a set is measured again";
    save_screenshot("planeobs_remeasure_set1");
    // A superseded reading of the first face takes no change, its attribute neither.
    for (int back = 0; back < 6; ++back)
        tap(Item(IDC_BUTTON4));
    ASSERT_EQ(text_of(Item(IDC_FACE_BUTTON)), u"1r");
    ASSERT_NE(text_of(Item(IDC_POINT_NO)), u"2");
    EXPECT_TRUE(IsWindowVisible(Item(IDC_ATTRIBUTE_CHOICE)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_ATTRIBUTE_CHOICE)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_HA)));
    save_screenshot("planeobs_superseded_reading");
}

// Set 1 measured again entry by entry as proposed; its closing backsight leads to the accuracy
// check, and with the check cancelled the screen stands on the next new entry, not on the
// backsight just stored, laid out as an ordinary one: set 2 goes on with its backsight, and the
// automatic run is offered again.
TEST_F(SetsScreens, CancelledCheckAfterASetMeasuredAgainGoesOnToTheNextEntry) {
    ASSERT_NO_FATAL_FAILURE(ToObservations());
    CheckFromSetEnd([](HWND check) {
        answer_box(IDC_TMB_OC_OK);
        tap(GetDlgItem(check, IDC_REMEASURE1));
    });
    const struct {
        const char16_t *point, *ha, *va, *sd1, *sd2;
    } readings[] = {
        {u"2", u"0.0010", u"90.0000", u"", u""},    {u"3", u"60.0012", u"90.0000", u"50.001", u"50.003"},
        {u"4", u"120.0020", u"88.0000", u"", u""},  {u"5", u"200.0010", u"92.0000", u"", u""},
        {u"4", u"300.0030", u"272.0000", u"", u""}, {u"3", u"240.0014", u"270.0000", u"", u""},
        {u"2", u"180.0012", u"270.0000", u"", u""},
    };
    bool cancelled = false;
    for (size_t i = 0; i < std::size(readings); ++i) {
        const auto& r = readings[i];
        SCOPED_TRACE(testing::Message() << "reading " << i);
        ASSERT_EQ(text_of(Item(IDC_POINT_NO)), r.point);
        enter_text(Item(IDC_HA), r.ha);
        enter_text(Item(IDC_VA), r.va);
        if (IsWindowVisible(Item(IDC_SD1)))
            enter_text(Item(IDC_SD1), r.sd1);
        if (IsWindowVisible(Item(IDC_SD2)))
            enter_text(Item(IDC_SD2), r.sd2);
        if (i + 1 == std::size(readings))
            next_screen([&](HWND check) {
                testkit::advance(60);
                SendMessage(check, WM_COMMAND, IDCANCEL, 0);
                cancelled = true;
            });
        Box unexpected;
        answer_box(IDC_TMB_OK, &unexpected);
        tap(Item(IDC_BUTTON5));
        testkit::forget_pending_answers();
        EXPECT_EQ(unexpected.text, u"");
    }
    ASSERT_TRUE(cancelled) << "the closing backsight did not open the accuracy check";
    ASSERT_EQ(StoredObservations(kMaxStations - 1).size(), 14u);
    save_screenshot("planeobs_remeasured_check_cancelled");
    // A new entry, not the stored 1L backsight.
    EXPECT_TRUE(IsWindowVisible(Item(IDC_FACE_LABEL)));
    EXPECT_FALSE(IsWindowVisible(Item(IDC_FACE_BUTTON)));
    EXPECT_EQ(text_of(Item(IDC_HA)), u"");
    // The set measured again is over: the entry is set 2's, not a set-1 entry of the re-measure.
    EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"2L");
    EXPECT_EQ(text_of(Item(IDC_TYPE_LABEL)), u"後視点");
    EXPECT_EQ(text_of(Item(IDC_POINT_NO)), u"2");
    EXPECT_FALSE(IsWindowVisible(Item(IDC_VA)));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_BUTTON3))) << "自動 is held back only while a set is measured again";
    // Recorded as it stands, it is set 2's backsight.
    enter_text(Item(IDC_HA), u"270.1230");
    Box unexpected;
    answer_box(IDC_TMB_OK, &unexpected);
    tap(Item(IDC_BUTTON5));
    testkit::forget_pending_answers();
    EXPECT_EQ(unexpected.text, u"");
    const std::vector<ObservationRecord> stored = StoredObservations(kMaxStations - 1);
    ASSERT_EQ(stored.size(), 15u);
    EXPECT_EQ(stored.back().kind, kKindBacksight);
    EXPECT_EQ(stored.back().faceStep, 2);
    EXPECT_EQ(stored.back().pointNo, 2);
    EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"2L");
}

// "選択点へ" and a double tap on a row take the observation screen to the point's first-face
// entry: a target of the tab's type, a backsight on any tab.
TEST_F(SetsScreens, ChosenRowOfTheCheckIsShownOnTheObservationScreen) {
    ASSERT_NO_FATAL_FAILURE(ToObservations());
    const struct {
        int tab, row;
        bool doubleTap;
        const char16_t* point;
    } cases[] = {{0, 2, false, u"4"}, {2, 1, true, u"4"}, {1, 0, false, u"2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " row " << c.row);
        enter_text(Item(IDC_POINT_NO), u"");
        bool ended = false;
        CheckFromSetEnd([&](HWND check) {
            TapTab(check, IDC_ACCURACY_TAB, c.tab);
            HWND list = GetDlgItem(check, IDC_ACCURACY_LIST0 + c.tab);
            ASSERT_TRUE(IsWindowVisible(list));
            tap_row(list, c.row);
            if (c.doubleTap)
                tap_row(list, c.row);
            else
                tap(GetDlgItem(check, IDC_TO_SELECTED));
            ended = !Running(check);
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(text_of(Item(IDC_POINT_NO)), c.point);
        EXPECT_EQ(text_of(Item(IDC_FACE_LABEL)), u"1r");
    }
}

// Three stored stations, written out of the order of their numbers: 12 sighting 1, 3 sighting
// 12 and 100 sighting 3, each with a backsight and one target in the direct face.
int ThreeStationsWorkRecord() {
    WorkRecord w;
    w.Open(31, u"", 0);
    EXPECT_EQ(w.FirstSave(u"THREE"), 0);
    const int points[3][3] = {{12, 1, 20}, {3, 12, 30}, {100, 3, 40}};
    for (int i = 0; i < 3; ++i) {
        StationRecord st;
        st.stationPoint = points[i][0];
        st.instrumentHeight = 1.5;
        st.scale = 1.0;
        EXPECT_EQ(w.WriteStation(i, st), i + 1);
        w.currentStation = i;
        w.LoadStationObservations(i);
        EXPECT_EQ(w.WriteObservation(i, 0, Observation(kKindBacksight, 0, 0, points[i][1], 0.0, 90.0)), 1);
        EXPECT_EQ(
            w.WriteObservation(i, 1, Observation(kKindTarget, 0, 0, points[i][2], 45.0, 90.0, 10.0, 10.0)),
            2);
    }
    return w.number;
}

// Screen 144: a column tap sorts by the natural order of the numbers, a second tap reverses it,
// each row keeps its "Seq" and its tick; a double tap on a row unticks it, and only the ticked
// stations are calculated.
TEST_F(SetsScreens, StationSelectionSortsAndTicksByDoubleTap) {
    Start(31, ThreeStationsWorkRecord());
    std::vector<std::vector<std::u16string>> up, down;
    std::vector<std::u16string> targets;
    next_screen([&](HWND select) {
        HWND list = GetDlgItem(select, IDC_CALC_STATION_LIST);
        ASSERT_EQ(row_count(list), 3);
        auto rows = [&] {
            std::vector<std::vector<std::u16string>> out;
            for (int r = 0; r < row_count(list); ++r)
                out.push_back({cell(list, r, 0), cell(list, r, 1)});
            return out;
        };
        tap_header(list, 1);
        up = rows();
        tap_header(list, 1);
        down = rows();
        save_screenshot("planeobs_field_book_stations_sorted");
        // Row 1 of the reversed list is station 12, stored first: untick it with a double tap.
        tap_row(list, 1);
        tap_row(list, 1);
        EXPECT_FALSE(ListView_GetCheckState(list, 1));
        EXPECT_TRUE(ListView_GetCheckState(list, 0));
        testkit::on_next_modal([](HWND calc) { RunToEnd(calc, 5); });
        tap(GetDlgItem(select, IDC_CALC_START));
        HWND out = GetDlgItem(select, IDC_CALC_RESULTS);
        for (int r = 0; r < row_count(out); ++r)
            targets.push_back(cell(out, r, 3));
    });
    tap(Item(IDC_FIELD_BOOK));
    testkit::forget_pending_answers();
    using Rows = std::vector<std::vector<std::u16string>>;
    EXPECT_EQ(up, (Rows{{u"  2", u"    3"}, {u"  1", u"   12"}, {u"  3", u"  100"}}));
    EXPECT_EQ(down, (Rows{{u"  3", u"  100"}, {u"  1", u"   12"}, {u"  2", u"    3"}}));
    EXPECT_EQ(targets, (std::vector<std::u16string>{u"   30", u"   40"}));
    EXPECT_EQ(JYaSearchNo(12, 1, 20), -1) << "an unticked station was calculated";
    EXPECT_GE(JYaSearchNo(100, 3, 40), 0);
}

} // namespace
} // namespace olza::planeobs
