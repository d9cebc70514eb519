// The main program's recalculation of a rover work record after the plane zone changed, as a
// surveyor runs it: two points recorded in zone 9 with the simulated receiver, the zone set to 10,
// the work record ticked on the work-record tab and 計算: the rover's progress screen steps through
// the record by itself and ends, and the coordinate list then holds both points in zone 10, each
// its stored position converted and rounded to the millimetre. Back to zone 9 with 中止 at once:
// nothing is rewritten. The first half of an initialisation-check pair shows dashes and is not
// stored.

#include "programs/kinobs/obs_rules.h"
#include "programs/kinobs/tests/e2e/rover_e2e.h"

#include "programs/gnss-common/point_helpers.h"

#include <array>
#include <string>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;

class RecalcE2E : public e2e::RoverE2E {
protected:
    // The work records `names` ticked on the work-record tab and 計算 tapped, its question
    // answered OK; `screens` run in turn on the rover's progress screens.
    void Calculate(std::initializer_list<const char16_t*> names,
                   std::vector<std::function<void(HWND)>> screens) {
        bool first = true;
        for (const char16_t* name : names) {
            ASSERT_NO_FATAL_FAILURE(
                MarkWorkRecord(name, LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2), first));
            first = false;
        }
        HWND records = item(IDC_DAT_RECORDS);
        size_t ticked = 0;
        for (int i = 0; i < SendMessage(records, LVM_GETITEMCOUNT, 0, 0); ++i)
            ticked += SendMessage(records, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_STATEIMAGEMASK) ==
                      static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2));
        ASSERT_EQ(ticked, names.size()) << "the work records ticked";
        formkit::screen_test::answer_box(IDC_TMB_OC_OK);
        for (auto& screen : screens)
            formkit::screen_test::next_screen(std::move(screen));
        tap(item(IDC_DAT_CALC));
        testkit::forget_pending_answers();
    }
    static bool Open(HWND window) {
        if (!IsWindow(window))
            return false;
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
        return dialog == nullptr || dialog->ContinueModal();
    }
    // Points 1001 and 1002 of the coordinate list where `where` has them.
    static void ExpectPoints(const std::vector<PlanePoint>& where, const char* why) {
        for (int i = 0; i < 2; ++i) {
            std::u16string name;
            double x = 0, y = 0;
            ASSERT_EQ(gnsscommon::GetPointXY(1001 + i, &name, &x, &y), 0);
            EXPECT_NEAR(x, where[static_cast<size_t>(i)].x, 0.0011) << why << " " << 1001 + i;
            EXPECT_NEAR(y, where[static_cast<size_t>(i)].y, 0.0011) << why << " " << 1001 + i;
        }
    }
};

TEST_F(RecalcE2E, AZoneChangeRewritesTheCoordinateList) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    ASSERT_NO_FATAL_FAILURE(RecordAndReopen(u"CALC", {{0.0, 0.0}, {5.0, 3.0}}));
    ASSERT_EQ(Work().ObservationCount(), 2);
    // Where zone 10 puts the two stored positions, and where zone 9 put them.
    std::vector<PlanePoint> zone10, zone9;
    for (int i = 0; i < 2; ++i) {
        records::RtkObsRec rec;
        ASSERT_EQ(Work().GetObservation(i, &rec), 0);
        ASSERT_EQ(rec.point, 1001 + i);
        zone10.push_back(StoredPlanePoint({0, 10}, false, rec.latitude, rec.longitude, rec.height, 0));
        zone9.push_back(StoredPlanePoint({0, 9}, false, rec.latitude, rec.longitude, rec.height, 0));
    }
    Work().FreeLists();
    ASSERT_GT(std::fabs(zone10[0].y - zone9[0].y), 1000.0) << "the zones differ";
    ASSERT_NO_FATAL_FAILURE(ExpectPoints(zone9, "zone 9 as recorded"));

    SetIntJkn(u"ZahyoKei", 10);
    bool ended = false;
    ASSERT_NO_FATAL_FAILURE(Calculate({u"CALC"}, {[&](HWND screen) {
                                          testkit::save_screenshot("kinobs_e2e_recalc");
                                          for (int i = 0; i < 400 && Open(screen); ++i)
                                              gnsscommon::test::PacedAdvance(50);
                                          ended = !Open(screen);
                                      }}));
    EXPECT_TRUE(ended) << "the progress screen ended by itself";
    ASSERT_NO_FATAL_FAILURE(ExpectPoints(zone10, "zone 10 recalculated"));

    // Back to zone 9, but 中止 at once on the progress screen: nothing is rewritten.
    SetIntJkn(u"ZahyoKei", 9);
    bool stopped = false;
    ASSERT_NO_FATAL_FAILURE(Calculate({u"CALC"}, {[&](HWND screen) {
                                          tap(find_control(screen, IDCANCEL));
                                          stopped = !Open(screen);
                                      }}));
    EXPECT_TRUE(stopped) << "the progress screen ended on 中止";
    ASSERT_NO_FATAL_FAILURE(ExpectPoints(zone10, "still zone 10 after 中止"));
}

// An initialisation-check pair recorded on 1001 with 座標登録 off: the recalculation shows dashes
// for its first half and stores only the second, converted into zone 10.
TEST_F(RecalcE2E, TheFirstHalfOfACheckPairShowsDashes) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    UseCheckFunction(u"InitChkFlg");
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"PAIR", &icon));
        // 座標登録 off: no half of the pair is marked for the coordinate list.
        HWND save = Ctrl(IDC_OBS_SAVE_POINTS);
        ASSERT_TRUE(IsWindowVisible(save));
        if (SendMessage(save, BM_GETCHECK, 0, 0) == BST_CHECKED)
            tap(save);
        ASSERT_EQ(SendMessage(save, BM_GETCHECK, 0, 0), BST_UNCHECKED);
        WalkTo(3.0, 4.0);
        ASSERT_NO_FATAL_FAILURE(
            RecordCheckPair(icon, 1001, [](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); }));
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    ASSERT_NO_FATAL_FAILURE(RunAndReopen());
    ASSERT_EQ(Work().ObservationCount(), 2);
    std::array<records::RtkObsRec, 2> pair;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Work().GetObservation(i, &pair[static_cast<size_t>(i)]), 0);
        EXPECT_EQ(pair[static_cast<size_t>(i)].point, 1001);
        EXPECT_EQ(pair[static_cast<size_t>(i)].checkStage, i + 1);
        EXPECT_EQ(pair[static_cast<size_t>(i)].secondOfPair, i);
        EXPECT_EQ(pair[static_cast<size_t>(i)].inPointList, 0);
    }
    const PlanePoint zone10 =
        StoredPlanePoint({0, 10}, false, pair[1].latitude, pair[1].longitude, pair[1].height, 0);
    Work().FreeLists();

    // Each observation the progress screen shows: its point number and X, Y, Z as the tick left them.
    SetIntJkn(u"ZahyoKei", 10);
    using Shown = std::array<std::u16string, 4>;
    std::vector<Shown> shown;
    const auto note = [&](HWND screen) {
        Shown now;
        const std::array ids{IDC_RECALC_ROVER_NO, IDC_RECALC_X, IDC_RECALC_Y, IDC_RECALC_Z};
        for (size_t k = 0; k < ids.size(); ++k)
            now[k] = testkit::text_of(find_control(screen, ids[k]));
        if (now[0].empty() || (!shown.empty() && shown.back() == now))
            return;
        shown.push_back(now);
        if (shown.size() == 1)
            testkit::save_screenshot("kinobs_e2e_recalc_check_pair");
    };
    bool ended = false;
    ASSERT_NO_FATAL_FAILURE(Calculate({u"PAIR"}, {[&](HWND screen) {
                                          for (int i = 0; i < 400 && Open(screen); ++i) {
                                              note(screen);
                                              gnsscommon::test::PacedAdvance(50);
                                          }
                                          ended = !Open(screen);
                                      }}));
    EXPECT_TRUE(ended) << "the progress screen ended by itself";
    ASSERT_EQ(shown.size(), 2u) << "both halves shown in turn";
    const std::u16string dashes = u"------------";
    EXPECT_EQ(shown[0], (Shown{u"1001", dashes, dashes, dashes})) << "the first half";
    EXPECT_EQ(shown[1][0], u"1001");
    EXPECT_NEAR(std::stod(to_utf8(shown[1][1])), zone10.x, 0.0011) << "the second half";
    EXPECT_NEAR(std::stod(to_utf8(shown[1][2])), zone10.y, 0.0011);
    std::u16string name;
    double x = 0, y = 0;
    ASSERT_EQ(gnsscommon::GetPointXY(1001, &name, &x, &y), 0);
    EXPECT_NEAR(x, zone10.x, 0.0011);
    EXPECT_NEAR(y, zone10.y, 0.0011);
}

// Two work records ticked: 中止 on the first one's progress screen gives the main program 1, so
// it calculates nothing more; the second keeps its zone 9 coordinates.
TEST_F(RecalcE2E, StoppingOneStopsTheRest) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    ASSERT_NO_FATAL_FAILURE(RecordAndReopen(u"ONE", {{0.0, 0.0}, {5.0, 3.0}}));
    Work().FreeLists();
    ASSERT_NO_FATAL_FAILURE(RecordAndReopen(u"TWO", {{0.0, 0.0}, {5.0, 3.0}}));
    ASSERT_EQ(Work().ObservationCount(), 2);
    std::vector<PlanePoint> zone9;
    for (int i = 0; i < 2; ++i) {
        records::RtkObsRec rec;
        ASSERT_EQ(Work().GetObservation(i, &rec), 0);
        zone9.push_back(StoredPlanePoint({0, 9}, false, rec.latitude, rec.longitude, rec.height, 0));
    }
    Work().FreeLists();

    SetIntJkn(u"ZahyoKei", 10);
    int screens = 0;
    const auto stop = [&](HWND screen) {
        ++screens;
        tap(find_control(screen, IDCANCEL));
    };
    ASSERT_NO_FATAL_FAILURE(Calculate({u"ONE", u"TWO"}, {stop, stop}));
    EXPECT_EQ(screens, 1) << "中止 stops the calculation of the work records after it";
    ASSERT_NO_FATAL_FAILURE(ExpectPoints(zone9, "zone 9 kept"));
}

} // namespace
} // namespace olza::kinobs
