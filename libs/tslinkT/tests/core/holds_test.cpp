// The holds and the small exports: closed and open answers, the requests they send the status
// bar window, the boxes they show.

#include "libs/tslinkT/core/face2_text.h"
#include "libs/tslinkT/core/report_hold.h"
#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/tests/core/core_fixture.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/device/play_sound.h"
#include "platform/kernel/clock.h"

namespace tscore_test {
namespace {

using olza::testkit::answer_next_message_box;

// Tests start with the library closed; one that needs it open calls open() itself. That hands over
// the test bar's window, so the requests under test end up in bar().messages.
class Holds : public CoreTest {
protected:
    void open() { open_library(bar().hwnd()); }
};

TEST_F(Holds, ClosedLibraryRefusesWhatNeedsTheStatusBar) {
    // The unary plus turns each captureless lambda into a plain function pointer. Without it every
    // lambda has its own type and the braced list could not be deduced.
    for (auto call : {+[] { return TSLINKKeybdEnable(0); }, +[] { return TSLINKCommandEnable(0); },
                      +[] { return TSLINKProcessEnable(0); }, +[] { return TSLINKDlgExecute(1); },
                      +[] { return TSLINKVideoOperation(4); }, +[] { return TSLINKSetBackSight(5); },
                      +[] { return TSLINKJoystickStt(1, 2); }, +[] { return TSLINKJoystickEnd(); },
                      +[] { return TSLINKGetJoystickSpeed(); }})
        EXPECT_EQ(call(), -1);
    // Answers 0 even when closed, unlike the calls above, and still sends the bar nothing.
    EXPECT_EQ(TSLINKSetFrontPointAngle(10, 20), 0);
    EXPECT_TRUE(bar().messages.empty());
    // These work closed too.
    EXPECT_EQ(TSLINKSetRotateAngle(1000, 2000), 0);
    EXPECT_EQ(CnfSnapshot().turn_ha, 1000);
    EXPECT_EQ(CnfSnapshot().turn_va, 2000);
    EXPECT_EQ(TSLINKSetFace2String(u"STA 12"), 0);
    EXPECT_EQ(Face2Text(), u"STA 12");
    EXPECT_EQ(TSLINKClrFace2String(), 0);
    EXPECT_EQ(Face2Text(), u"");
}

TEST_F(Holds, HoldsNestAndAReleaseWithoutAHoldDoesNothing) {
    open();
    TsCore& core = *m_core;
    // Holds are counted: two of them and one release leave a count of 1 and a shut gate, and only
    // the second release opens it.
    EXPECT_EQ(TSLINKKeybdEnable(0), 0);
    EXPECT_EQ(TSLINKKeybdEnable(0), 0);
    EXPECT_EQ(TSLINKKeybdEnable(1), 0);
    EXPECT_FALSE(core.GateOpen());
    EXPECT_EQ(TSLINKKeybdEnable(1), 0);
    EXPECT_TRUE(core.GateOpen());
    EXPECT_EQ(TSLINKKeybdEnable(7), 0); // no hold to release: stays open
    EXPECT_EQ(core.KeyboardHolds(), 0);
    EXPECT_TRUE(core.GateOpen());

    // A release at zero must not take the count to -1, or the hold that follows would leave 0
    // instead of 1.
    EXPECT_EQ(TSLINKCommandEnable(1), 0);
    EXPECT_EQ(core.CommandHolds(), 0);
    TSLINKCommandEnable(0);
    EXPECT_EQ(core.CommandHolds(), 1);
    EXPECT_TRUE(core.GateOpen()); // the command hold leaves the gate alone
}

TEST_F(Holds, ReportHoldAndTheResumeDeadline) {
    open();
    EXPECT_EQ(TSLINKProcessEnable(0), 0);
    EXPECT_TRUE(ReportsHeld());
    EXPECT_TRUE(MayExtendWait());
    olza::clock_advance(60000);
    EXPECT_TRUE(MayExtendWait()); // held: no time-out at all
    EXPECT_EQ(TSLINKProcessEnable(1), 0);
    EXPECT_FALSE(ReportsHeld());
    // The release starts a two-second allowance: 1999 ms after it waiting may still be extended,
    // and at 1999 + 2 = 2001 ms no longer.
    olza::clock_advance(1999);
    EXPECT_TRUE(MayExtendWait());
    olza::clock_advance(2);
    EXPECT_FALSE(MayExtendWait());
}

TEST_F(Holds, DlgExecuteOpensScreensThroughTheStatusBar) {
    open();
    EXPECT_EQ(TSLINKDlgExecute(12), 1);
    EXPECT_EQ(TSLINKDlgExecute(-1), 1);
    EXPECT_TRUE(bar().messages.empty());

    std::u16string text;
    // The answer is set up before the call because the box comes up inside it; text then holds
    // what the box said.
    answer_next_message_box(IDOK, &text);
    EXPECT_EQ(TSLINKDlgExecute(7), 1);
    EXPECT_EQ(text, u"機器に接続されていないときは\n設定できません。");
    EXPECT_TRUE(bar().messages.empty());

    EXPECT_EQ(TSLINKDlgExecute(1), 0); // the angle screen needs no instrument
    connect(3);
    EXPECT_EQ(TSLINKDlgExecute(5), 0);
    // A screen's request carries 100 plus its code: 1 gives 101 and 5 gives 105. The refused 12,
    // -1 and 7 left no entry.
    EXPECT_EQ(bar().messages, (std::vector<BarMessage>{{WM_INSTSCREEN, 101, 0}, {WM_INSTSCREEN, 105, 0}}));

    host.blocking = true; // the level or the wait screen is open
    bar().messages.clear();
    EXPECT_EQ(TSLINKDlgExecute(0), 1);
    EXPECT_TRUE(bar().messages.empty());
}

TEST_F(Holds, VideoOperations) {
    open();
    std::u16string text;
    answer_next_message_box(IDOK, &text);
    EXPECT_EQ(TSLINKVideoOperation(0), 1);
    EXPECT_EQ(text, u"機器に接続されていないときは\n使用できません。");
    // Set before connecting, so operation 4 shows the difference: 0 without an instrument, the
    // host's 4 with one.
    host.video_state = 4;
    EXPECT_EQ(TSLINKVideoOperation(4), 0);
    connect(3);
    EXPECT_EQ(TSLINKVideoOperation(4), 4);
    EXPECT_EQ(TSLINKVideoOperation(5), 0);
    host.video_visible = true;
    EXPECT_EQ(TSLINKVideoOperation(5), 1);
    EXPECT_EQ(TSLINKVideoOperation(3), 0);
    EXPECT_EQ(TSLINKVideoOperation(6), 1);
    // One request for the whole test: 203 belongs to operation 3, the queries 4 and 5 send none,
    // and neither do 0 and 6, which answered 1.
    EXPECT_EQ(bar().messages, (std::vector<BarMessage>{{WM_INSTSCREEN, 203, 0}}));
}

TEST_F(Holds, JoystickAndStoredAngles) {
    open();
    EXPECT_EQ(TSLINKJoystickStt(3, 4), 0);
    EXPECT_TRUE(m_core->JoystickActive());
    EXPECT_FALSE(IsWindowEnabled(bar().hwnd()));
    EXPECT_EQ(TSLINKJoystickEnd(), 0);
    EXPECT_FALSE(m_core->JoystickActive());
    EXPECT_TRUE(IsWindowEnabled(bar().hwnd()));
    // The order is part of the check. It is made before the speed is asked for, since that query
    // is itself a WM_INSTTURN and would add an entry.
    EXPECT_EQ(bar().messages,
              (std::vector<BarMessage>{{WM_INSTTURN, 6, 4}, {WM_INSTTURN, 3, 0}, {WM_INSTTURN, 0, 0}}));
    // This 3 is written by TestStatusBar::proc in reply to request 5; it is not the 3 given to
    // TSLINKJoystickStt.
    EXPECT_EQ(TSLINKGetJoystickSpeed(), 3);

    EXPECT_EQ(TSLINKSetFrontPointAngle(100, 200), 0);
    EXPECT_EQ(m_core->FrontPointHa(), 100);
    EXPECT_EQ(m_core->FrontPointVa(), 200);
    EXPECT_EQ(TSLINKSetBackSight(77), 0);
    EXPECT_EQ(m_core->BackSight(), 77);
}

TEST_F(Holds, PlaySound) {
    olza::wave_log_clear();
    EXPECT_EQ(TSLINKPlaySound(7), -1);
    EXPECT_EQ(TSLINKPlaySound(-1), -1);
    EXPECT_TRUE(olza::wave_log().empty());
    EXPECT_EQ(TSLINKPlaySound(0), 0);
    EXPECT_EQ(TSLINKPlaySound(6), 0);
    const auto log = olza::wave_log();
    ASSERT_EQ(log.size(), 2u);
    // The resource name is 888 plus the sound code, so 0 plays #888 and 6 plays #894; 7 and -1 lie
    // just outside that range.
    EXPECT_EQ(log[0].name, u"#888");
    EXPECT_EQ(log[1].name, u"#894");
    EXPECT_FALSE(log[0].wait);
}

} // namespace
} // namespace tscore_test
