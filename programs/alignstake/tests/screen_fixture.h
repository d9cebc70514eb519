#pragma once
// What the screen tests share: the stores opened empty, the fake instrument bound, the
// alignment server running, a host window that notes the end request, a small site and a
// four-station route on it.
//
// Site: instrument 1 (0, 0), backsight 2 (100, 0) north, 6 (0, -150) farther than the backsight.
// Route 5 "R1" (pitch 20):
//   station 0: centre 10 at 0.0 m, left 11 (5 m) and 12 (10 m), right 13 (5 m)
//   station 1: centre 20 at 20.0 m, right 23 done; no left stake
//   station 2: left 31, right without a point; no centre point
//   station 3: centre 40 at 60.0 m and left 41, both done

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_server.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/figure_screen.h"
#include "programs/alignstake/tests/route_writer.h"

#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"
#include "programs/stake-common/tests/stake_fixture.h"

#include "common/shell_messages.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace olza::align {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using formkit::screen_test::enter_text;
using formkit::screen_test::item;
using stake::PutPoint;
using testkit::find_control;
using testkit::pump;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class AlignScreenTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<stake::StakeInstrument>();
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"AlignTestHost";
        RegisterClass(&wc);
        s_ended = false;
        host = CreateWindowEx(0, u"AlignTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
        stake::StakeState& s = stake::StakeStateOf();
        s = stake::StakeState{};
        s.display = stake::StakeDisplay{0, 3, 1, 3, 1, 3, 1, 0, 1, 0};
        AlignServerStart();
        AlignProgramStart(host, kAlignProgram, u"線形測設");
        AlignProgramOf().positionMode = kShowAddDistance; // as a freshly loaded library has it
        AlignFigureCreate();
        PutPoint(1, 0, 0);
        PutPoint(2, 100, 0);
        PutPoint(6, 0, -150);
        for (const auto& [n, x, y] : {std::tuple{10, 20.0, 10.0},
                                      {11, 25.0, 10.0},
                                      {12, 30.0, 10.0},
                                      {13, 15.0, 10.0},
                                      {20, 20.0, 30.0},
                                      {23, 15.0, 30.0},
                                      {31, 25.0, 50.0},
                                      {40, 20.0, 70.0},
                                      {41, 25.0, 70.0}})
            PutPoint(n, x, y);
    }
    void TearDown() override {
        AlignCloseScreen();
        AlignSwitchScreen(0);
        AlignFigureDestroy();
        AlignServerEnd();
        DestroyWindow(host);
        instrument.reset();
        ScreenTest::TearDown();
    }
    static void FourStations() {
        ASSERT_NO_FATAL_FAILURE(
            WriteRoute(5,
                       {{Stake(0, 0.0, 10), Stake(2, 5.0, 11), Stake(2, 10.0, 12), Stake(3, 5.0, 13)},
                        {Stake(1, 20.0, 20), Stake(3, 5.0, 23, 1)},
                        {Stake(2, 5.0, 31), Stake(3, 5.0, 0)},
                        {Stake(1, 60.0, 40, 1), Stake(2, 5.0, 41, 1)}},
                       {}, 20, u"R1"));
    }
    // The set-up points and route 5 loaded, as 次へ on 129 leaves them.
    static void Loaded() {
        ASSERT_NO_FATAL_FAILURE(FourStations());
        ASSERT_EQ(AlignLoadRoute(5), 4);
        AlignSetStation(1, 2);
    }
    static HWND Open(int id) {
        AlignSwitchScreen(id);
        pump();
        return Screen();
    }
    static HWND Screen() {
        CDialog* d = AlignProgramOf().screen.get();
        return d ? d->GetSafeHwnd() : nullptr;
    }
    static bool Ended() {
        pump();
        return s_ended;
    }

    std::unique_ptr<stake::StakeInstrument> instrument;
    HWND host = nullptr;

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PROGDONE)
            s_ended = true;
        return DefWindowProc(window, message, w, l);
    }
    static inline bool s_ended = false;
};

} // namespace olza::align
