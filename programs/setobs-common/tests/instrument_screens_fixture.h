#pragma once
// Both program libraries started headless with the fake instrument connected (correction on,
// 15 °C, 1013 hPa): the station and observation screens are reached through the menus.

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/setobs-common/tests/program_fixture.h"

#include "common/records/setobs_records.h"
#include "libs/formkit/formkit_resource.h"
#include "platform/user/controls/scrollbar.h"

#include <memory>
#include <vector>

namespace olza::setobs {

using formkit::screen_test::enter_text;
using testkit::tap;

class InstrumentScreens : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        instrument = std::make_unique<SetObsInstrument>();
        instrument->Set("status0", 1);
        instrument->Set("mode0", 1);
        instrument->Set("factor0", 15.0);
        instrument->Set("factor1", 1013.0);
        instrument->Set("factor3", 2.0);
        instrument->Set("factor4", 0.9999);
        instrument->Set("factor5", 12.0);
    }
    void TearDown() override {
        ProgramTest::TearDown();
        instrument.reset();
    }
    // 350 through the menu, the route conditions and a route 1 -> 5 with backsight 2.
    void ToStation() {
        Start(350);
        enter_text(Item(IDC_WORK_NAME), u"R1");
        tap(Item(IDC_MENU1));
        tap(Item(IDC_BUTTON5));
        ASSERT_NE(Item(IDC_START_NO), nullptr);
        enter_text(Item(IDC_START_NO), u"1");
        enter_text(Item(IDC_BACKSIGHT_NO), u"2");
        enter_text(Item(IDC_ARRIVAL_NO), u"5");
        tap(Item(IDC_NO_ATTACH));
        tap(Item(IDC_BUTTON5));
        ASSERT_NE(Item(IDC_CS_SCALE), nullptr) << "the station screen did not open";
    }
    // The station records of the work record's root, in order.
    static std::vector<records::StationRecord> Stations(int part = 1) {
        std::vector<records::StationRecord> out;
        JDbNodeLoc root{}, child{};
        if (JDbNode0serch(0, &root, 2, part, u"") != 0 ||
            JDbNode0top(root.part, root.node, root.slot, &child) != 0)
            return out;
        do {
            int p = -1;
            records::StationRecord r;
            if (JDbData0top(child.part, child.node, child.slot, &p) == 0 &&
                JDbData0get(child.part, child.node, child.slot, &p, 104, &r) == 0)
                out.push_back(r);
        } while (JDbNode0next(&child) == 0);
        return out;
    }
    // Taps the button and answers its OK/Cancel box with OK.
    static formkit::screen_test::Box TapConfirming(int button) {
        formkit::screen_test::Box seen;
        formkit::screen_test::answer_box(IDC_TMB_OC_OK, &seen);
        tap(Item(button));
        testkit::forget_pending_answers();
        return seen;
    }
    static void Scroll(int bar, int code) {
        SendMessage(GetParent(Item(bar)), WM_VSCROLL, MAKEWPARAM(code, 0),
                    reinterpret_cast<LPARAM>(Item(bar)));
        testkit::pump();
    }

    std::unique_ptr<SetObsInstrument> instrument;
};

} // namespace olza::setobs
