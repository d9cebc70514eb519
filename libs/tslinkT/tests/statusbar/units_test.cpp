// The window-free pieces of the status bar: the command queue, the command table's answers that
// need no instrument, the target code of command 6, which events are posted, and the controls'
// redraw on a state change only.

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/command_queue.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/status_controls.h"

#include "platform/testkit/ui.h"
#include "platform/user/paint.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives the pieces by direct calls and compares what they return, with no message loop and no
// instrument. The queue, the button and the indicator are local to their tests, but the command
// and target code tests share one settings store: they reset it before relying on it, and the
// target code test resets it again at its end. Only the button test creates a window, because it
// needs a device context to paint into.
TEST(StatusBarQueue, RetriesGoFirstAndCancelsTakeTheFirstEntry) {
    TsCommandQueue q;
    for (uint16_t c : {3, 6, 3, 20})
        q.Append(c);
    // The latest insertion goes first: 3 and then 2, put before 3, 6, 3, 20, give 2, 3, 3, 6, 3,
    // 20.
    q.InsertFront(3);
    q.InsertFront(2);
    EXPECT_EQ(q.Items(), (std::vector<uint16_t>{2, 3, 3, 6, 3, 20}));
    EXPECT_TRUE(q.RemoveFirst(3));
    EXPECT_EQ(q.Items(), (std::vector<uint16_t>{2, 3, 6, 3, 20}));
    EXPECT_FALSE(q.RemoveFirst(9));
    // Both remaining 3s go, leaving 2, 6, 20; the fourth take finds the queue empty and returns 0.
    q.RemoveAll(3);
    EXPECT_EQ(q.TakeFirst(), 2);
    EXPECT_EQ(q.TakeFirst(), 6);
    EXPECT_EQ(q.TakeFirst(), 20);
    EXPECT_EQ(q.TakeFirst(), 0);
}

// 40 still succeeds below, so 41 is the first number refused; 65535 is the top of uint16_t.
TEST(StatusBarCommands, NumbersBeyondTheTableAreInvalid) {
    for (uint16_t c : {41, 100, 65535})
        EXPECT_EQ(RunCommand(c), kResInvalid) << c;
    // Commands without a message of their own end at once, successfully; so do the back-face
    // light and the focus on an instrument without them.
    CnfResetToDefaults();
    for (uint16_t c : {13, 16, 19, 22, 28, 31, 36, 38, 39, 40})
        EXPECT_EQ(RunCommand(c), 0) << c;
    // The settings go to the instrument: with no link server that fails.
    for (uint16_t c : {14, 15, 17, 18})
        EXPECT_EQ(RunCommand(c), 0x20000006) << c;
}

TEST(StatusBarCommands, TargetCodeOfTheMeasuringParameters) {
    CnfResetToDefaults();
    TsFeatures all;
    all.word1 = 0xFFFF;
    const TsFeatures none;
    EXPECT_EQ(TargetCode(1, 2, all), 2);
    EXPECT_EQ(TargetCode(1, 1, all), 1);
    // The setting turns 2 into 5 only if the feature word allows it; with no features the code
    // stays 2.
    cnf::SetInt(cnf::kLongRangePrism, 1);
    EXPECT_EQ(TargetCode(1, 2, all), 5);
    EXPECT_EQ(TargetCode(1, 2, none), 2);
    cnf::SetInt(cnf::kLongRangePrism, 0);
    cnf::SetInt(cnf::kTargetId, 1);
    struct Case {
        int kind;
        uint16_t word1;
        int code;
    };
    // The feature bits limit what a kind may give. Kind 21 yields 7 with all bits set, 8 with bits
    // 3, 10 and 11 (0x0C08), 6 with bits 3 and 10 (0x0408), and 3 with bit 3 alone.
    const Case cases[] = {
        {1, 0xFFFF, 6},  {11, 1u << 3, 3}, {3, 0xFFFF, 8},  {13, 1u << 3, 3}, {22, 0x0808, 8},
        {21, 0xFFFF, 7}, {21, 0x0C08, 8},  {21, 0x0408, 6}, {21, 1u << 3, 3}, {5, 0xFFFF, 3},
    };
    for (const Case& c : cases) {
        cnf::SetInt(cnf::kTargetKind, c.kind);
        TsFeatures f;
        f.word1 = c.word1;
        EXPECT_EQ(TargetCode(2, 2, f), c.code) << "kind " << c.kind << " word " << c.word1;
    }
    // The kind is still 5 from the last case, which gave 3 with all bits set; the aim method now
    // overrides it.
    cnf::SetInt(cnf::kAimMethod, 1); // narrow aiming: the reflector parameter
    EXPECT_EQ(TargetCode(2, 2, all), 2);
    CnfResetToDefaults();
}

TEST(StatusBarEventsTable, PostedCodes) {
    const int posted[] = {12, 13, 14, 15, 25, 30, 31, 32, 33, 34, 70, 80, 81, 90, 91, 100, 110, 111};
    // Walking the whole range also proves that the codes not listed, such as 40, are refused.
    for (int code = 0; code <= 120; ++code) {
        const bool expected = std::find(std::begin(posted), std::end(posted), code) != std::end(posted);
        EXPECT_EQ(IsPostedEvent(code), expected) << code;
    }
}

class StatusBarControls : public olza::testkit::ScreenTest {};

TEST_F(StatusBarControls, SameStateTwiceRedrawsOnce) {
    const HWND button = CreateWindowEx(0, u"BUTTON", u"", WS_POPUP | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 60, 20,
                                       nullptr, nullptr, nullptr, nullptr);
    TsMeasureButton measure;
    measure.Attach(button);
    HDC dc = GetDC(button);
    const RECT r{0, 0, 60, 20};
    int redraws = 0;
    // The changes to 1, 0 and 2 each paint once; the repeated 1 and 0 leave State() as it was and
    // paint nothing.
    for (uint16_t state : {1, 1, 0, 0, 2}) {
        const uint16_t before = measure.State();
        measure.SetState(state);
        if (measure.State() != before) {
            measure.Paint(dc, r, false, false);
            ++redraws;
        }
    }
    EXPECT_EQ(redraws, 3);
    EXPECT_EQ(measure.Paints(), 3);
    // State 2 can step on to 3, while state 0 has no next step.
    EXPECT_TRUE(measure.NextStep());
    EXPECT_EQ(measure.State(), 3);
    measure.SetState(0);
    EXPECT_FALSE(measure.NextStep());
    ReleaseDC(button, dc);
    DestroyWindow(button);
}

TEST_F(StatusBarControls, IndicatorBlinksOnlyWhileNotConnected) {
    TsConnectionIndicator indicator;
    indicator.SetState(3);
    indicator.SetState(0);
    // In state 0 each step swaps the face, first to 3 and then back to 0; state 1 keeps its own
    // face and refuses to step.
    EXPECT_TRUE(indicator.NextStep());
    EXPECT_EQ(indicator.Face(), 3);
    EXPECT_TRUE(indicator.NextStep());
    EXPECT_EQ(indicator.Face(), 0);
    indicator.SetState(1);
    EXPECT_FALSE(indicator.NextStep());
    EXPECT_EQ(indicator.Face(), 1);
}

} // namespace
