#pragma once
// What the screen tests share: the stores opened empty, the fake instrument bound, a host window
// that notes the end request, points of a small site, and a set-up written at them.
//
// Site: station 1 (0, 0, 10), backsight 2 (100, 0, 10) north; stakes 3 to 8 around.

#include "programs/stakerun/program.h"
#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_guide_dialog.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"
#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"
#include "programs/stake-common/tests/stake_fixture.h"

#include "common/shell_messages.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/registry.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace olza::stakerun {

using namespace olza::stake;
using formkit::screen_test::answer_box;
using formkit::screen_test::answer_screen;
using formkit::screen_test::Box;
using formkit::screen_test::cell;
using formkit::screen_test::checked;
using formkit::screen_test::enter_text;
using formkit::screen_test::item;
using formkit::screen_test::next_screen;
using formkit::screen_test::row_count;
using testkit::find_control;
using testkit::pump;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// The stored bytes of the i-th 72-byte record of a node of the work record (empty when missing).
inline std::vector<uint8_t> RecordBytes(const JDbNodeLoc& n, int i) {
    int at = -1;
    std::vector<uint8_t> out(72);
    if (JDbData0top(n.part, n.node, n.slot, &at) != 0)
        return {};
    for (int k = 0; k <= i; ++k)
        if (JDbData0get(n.part, n.node, n.slot, &at, 72, out.data()) != 0)
            return {};
    return out;
}

class StakeScreenTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<StakeInstrument>();
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"StakeTestHost";
        RegisterClass(&wc);
        s_ended = false;
        host = CreateWindowEx(0, u"StakeTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
        StakeState& s = StakeStateOf();
        s = StakeState{};
        s.display = StakeDisplay{0, 3, 1, 3, 1, 3, 1, 0, 1, 0};
        s.host = host;
        StakeLoadWork(112, u"測設", 0);
        PutPoint(1, 0, 0, 10);
        PutPoint(2, 100, 0, 10);
        PutPoint(3, 0, 50, 12);         // east, 50 m
        PutPoint(4, 30, 40, 11);        // 50 m
        PutPoint(5, -60, 0, 9);         // south, 60 m
        PutPoint(6, 0, -150, 10);       // west, farther than the backsight
        PutPoint(7, 10, 10);            // no Z
        PutPoint(8, 0, 0, kNoZ, false); // a name only
    }
    void TearDown() override {
        StakeCloseScreen();
        StakeSwitchScreen(0);
        DestroyWindow(host);
        instrument.reset();
        ScreenTest::TearDown();
    }
    // A written set-up at 1 and 2 (instrument height none: 2D) and a stake list.
    void WriteSetup(double instrumentHeight, const std::vector<int>& stakes, double radius = 999999999.0) {
        StakeEntry e;
        e.name = u"W1";
        e.text = u"測設";
        ASSERT_EQ(StakeCreateWork(e), 0);
        StakeSetupRecord r;
        r.instrumentHeight = instrumentHeight;
        r.instrumentPoint = 1;
        r.backsightPoint = 2;
        r.radius = radius;
        ASSERT_EQ(StakeWriteSetup(&r), 0);
        StakeClearList();
        for (int n : stakes) {
            StakeRecord rec;
            rec.pointNo = n;
            StakeSetRecord(-1, &rec);
        }
        ASSERT_EQ(StakeRewriteList(), 0);
        StakeRefreshStation();
    }
    static void SetCondition(int n, DWORD value) { SetStakeCondition(n, value); }
    // The measuring screen (135) on the first stake.
    static stake::StakeGuideDialog* OpenGuide() {
        StakeSetCurrent(0);
        StakeSwitchScreen(IDD_STAKE_GUIDE);
        pump();
        return dynamic_cast<stake::StakeGuideDialog*>(Program().screen.get());
    }
    static HWND Screen() {
        CDialog* d = Program().screen.get();
        return d ? d->GetSafeHwnd() : nullptr;
    }
    static bool Ended() {
        pump();
        return s_ended;
    }

    std::unique_ptr<StakeInstrument> instrument;
    HWND host = nullptr;

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PROGDONE)
            s_ended = true;
        return DefWindowProc(window, message, w, l);
    }
    static inline bool s_ended = false;
};

} // namespace olza::stakerun
