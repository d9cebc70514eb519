// The main program's recalculation of a rover work record after the plane zone changed, as a
// surveyor runs it: two points recorded in zone 9 with the simulated receiver, the zone set to 10,
// the work record ticked on the work-record tab and 計算: the rover's progress screen steps through
// the record by itself and ends, and the coordinate list then holds both points in zone 10, each
// its stored position converted and rounded to the millimetre. Back to zone 9 with 中止 at once:
// nothing is rewritten.

#include "programs/kinobs/obs_rules.h"
#include "programs/kinobs/tests/e2e/rover_e2e.h"

#include "programs/gnss-common/point_helpers.h"

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;

class RecalcE2E : public e2e::RoverE2E {
protected:
    // The work-record tab's row named `name` ticked for 計算.
    void TickWorkRecord(const char16_t* name) {
        select_tab(1);
        HWND records = item(IDC_DAT_RECORDS);
        int row = -1;
        for (int i = 0; i < SendMessage(records, LVM_GETITEMCOUNT, 0, 0); ++i)
            if (formkit::screen_test::cell(records, i, 1) == name)
                row = i;
        ASSERT_GE(row, 0) << "the work record is listed";
        LVITEM tick{};
        tick.stateMask = LVIS_STATEIMAGEMASK;
        tick.state = INDEXTOSTATEIMAGEMASK(2);
        SendMessage(records, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&tick));
        testkit::pump();
    }
    static bool Open(HWND window) {
        if (!IsWindow(window))
            return false;
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
        return dialog == nullptr || dialog->ContinueModal();
    }
};

TEST_F(RecalcE2E, AZoneChangeRewritesTheCoordinateList) {
    ASSERT_NO_FATAL_FAILURE(StartOlza(true));
    testkit::on_next_modal([&](HWND) {
        HWND icon = nullptr;
        ASSERT_NO_FATAL_FAILURE(ToObservationScreen(u"CALC", &icon));
        WalkTo(0.0, 0.0);
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1001));
        WalkTo(5.0, 3.0);
        ASSERT_NO_FATAL_FAILURE(RecordHere(icon, 1002));
        ASSERT_NO_FATAL_FAILURE(LeaveProgram());
    });
    tap(item(IDC_PRG_BUTTON1));
    ASSERT_EQ(Frame(), nullptr) << "the program ended";

    // Where zone 10 puts the two stored positions, and where zone 9 put them.
    ASSERT_NO_FATAL_FAILURE(Reopen(RoverPart()));
    Work().LoadObservations(1);
    ASSERT_EQ(Work().ObservationCount(), 2);
    std::vector<PlanePoint> zone10, zone9;
    for (int i = 0; i < 2; ++i) {
        records::RtkObsRec rec;
        ASSERT_EQ(Work().GetObservation(i, &rec), 0);
        ASSERT_EQ(rec.point, 1001 + i);
        zone10.push_back(StoredPlanePoint({0, 10}, false, rec.latitude, rec.longitude, rec.height, 0));
        zone9.push_back(StoredPlanePoint({0, 9}, false, rec.latitude, rec.longitude, rec.height, 0));
    }
    Work().FreeLists();
    for (int i = 0; i < 2; ++i) {
        std::u16string name;
        double x = 0, y = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(1001 + i, &name, &x, &y), 0);
        EXPECT_NEAR(x, zone9[static_cast<size_t>(i)].x, 0.0011) << "zone 9 before";
    }

    SetIntJkn(u"ZahyoKei", 10);
    ASSERT_NO_FATAL_FAILURE(TickWorkRecord(u"CALC"));
    bool ended = false;
    formkit::screen_test::answer_box(IDC_TMB_OC_OK);
    formkit::screen_test::next_screen([&](HWND screen) {
        testkit::save_screenshot("kinobs_e2e_recalc");
        for (int i = 0; i < 400 && Open(screen); ++i)
            testkit::advance(50);
        ended = !Open(screen);
    });
    tap(item(IDC_DAT_CALC));
    testkit::forget_pending_answers();
    EXPECT_TRUE(ended) << "the progress screen ended by itself";
    for (int i = 0; i < 2; ++i) {
        std::u16string name;
        double x = 0, y = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(1001 + i, &name, &x, &y), 0);
        EXPECT_NEAR(x, zone10[static_cast<size_t>(i)].x, 0.0011) << 1001 + i;
        EXPECT_NEAR(y, zone10[static_cast<size_t>(i)].y, 0.0011) << 1001 + i;
        EXPECT_GT(std::fabs(y - zone9[static_cast<size_t>(i)].y), 1000.0) << "another zone";
    }

    // Back to zone 9, but 中止 at once on the progress screen: nothing is rewritten.
    SetIntJkn(u"ZahyoKei", 9);
    ASSERT_NO_FATAL_FAILURE(TickWorkRecord(u"CALC"));
    formkit::screen_test::answer_box(IDC_TMB_OC_OK);
    bool stopped = false;
    formkit::screen_test::next_screen([&](HWND screen) {
        tap(find_control(screen, IDCANCEL));
        stopped = !Open(screen);
    });
    tap(item(IDC_DAT_CALC));
    testkit::forget_pending_answers();
    EXPECT_TRUE(stopped) << "the progress screen ended on 中止";
    for (int i = 0; i < 2; ++i) {
        std::u16string name;
        double x = 0, y = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(1001 + i, &name, &x, &y), 0);
        EXPECT_NEAR(y, zone10[static_cast<size_t>(i)].y, 0.0011) << "still zone 10 after 中止";
    }
}

} // namespace
} // namespace olza::kinobs
