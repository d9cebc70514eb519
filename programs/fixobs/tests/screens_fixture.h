#pragma once
// The loaded program with the fake instrument bound: its screens found by their titles, boxes
// answered and noted, points put in the coordinate list and the stored station read back.

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program_state.h"
#include "programs/fixobs/tests/program_fixture.h"
#include "programs/fixobs/work_record.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "common/records/fix_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <cmath>
#include <memory>

namespace olza::fixobs {

class StationScreenTest : public ProgramTest {
protected:
    using Box = formkit::screen_test::Box;

    void SetUp() override {
        ProgramTest::SetUp();
        instrument = std::make_unique<setobs::SetObsInstrument>();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        instrument.reset();
    }

    // 基準座標観測 from the work menu.
    void OpenStation() {
        ASSERT_NO_FATAL_FAILURE(Start());
        testkit::tap(Item(1007));
        ASSERT_NE(Item(IDC_FIX_STATION_NO), nullptr) << "the station screen did not open";
    }
    static void Point(int no, double x, double y, double z = NAN) {
        const int record = JZaAppendNoName(no, u"");
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
        if (!std::isnan(z)) {
            ASSERT_EQ(JZaPutZ(record, z), 0);
        }
    }
    // Work record 1 under these conditions in `s`: station 1 at the origin (elevation 10,
    // instrument height 1.5) and point 2 north-east of it, 100 m each way.
    static void WorkWithStation(records::FixCondRecord cond, FixState& s) {
        ASSERT_NO_FATAL_FAILURE(Point(1, 0.0, 0.0, 10.0));
        ASSERT_NO_FATAL_FAILURE(Point(2, 100.0, 100.0, 11.0));
        s.onWriteError = [] {};
        FixSetMode(s, 0);
        FixLoadWork(s, 0);
        s.cond = cond;
        ASSERT_EQ(FixCreateWork(s, u"W"), 0);
        records::FixStationRecord r;
        r.stationPoint = 1;
        r.instrumentHeight = 1.5;
        ASSERT_EQ(FixWriteStation(s, r), 0);
    }
    // The station screen's own control (137 has controls of the same ids).
    static HWND Station(int id) { return testkit::find_control(StationWindow(), id); }
    static HWND StationWindow() { return ScreenTitled(u"基準座標観測"); }
    static HWND Benchmark(int id) { return testkit::find_control(ScreenTitled(u"ベンチマーク観測"), id); }
    static HWND ScreenTitled(const char16_t* title) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (HWND t = testkit::find_control(w, IDC_FIX_TITLE);
                t != nullptr && testkit::text_of(t) == title)
                return w;
        return nullptr;
    }
    // Taps and answers the box that opens with OK; what it said (empty when none came).
    static Box TapNoting(HWND control) {
        Box seen;
        formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
        testkit::tap(control);
        testkit::forget_pending_answers();
        return seen;
    }
    static bool Shown(HWND c) { return c != nullptr && IsWindowVisible(c) != FALSE; }

    // The stored station of work record `work`; false when there is none.
    static bool StoredStation(int work, records::FixStationRecord* r) {
        FixState s;
        s.onWriteError = [] {};
        FixLoadWork(s, work);
        return FixReadStation(s, r) == 0;
    }

    // 次へ> on station `no`, known by X and Y only; what work record 1 then holds.
    void NextOnKnownXY(int no, records::FixStationRecord* r) {
        ASSERT_NO_FATAL_FAILURE(Point(no, 1.0, 2.0));
        formkit::screen_test::enter_text(Station(IDC_FIX_STATION_NO),
                                         std::u16string(1, static_cast<char16_t>(u'0' + no)));
        EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
        ASSERT_TRUE(StoredStation(1, r));
        EXPECT_EQ(r->stationPoint, no);
    }

    std::unique_ptr<setobs::SetObsInstrument> instrument;
};

} // namespace olza::fixobs
