// The progress bar: range, clamping, stepping with wrap, and the bar's pixels.

#include "commctrl_test.h"

namespace olza::test {
namespace {

using ProgressTest = CommctrlTest;

// These tests send progress bar messages with SendMessage and check the results in two ways:
// through the answers and PBM_GETPOS, and through single pixels read back from the painted bar.
// The first test runs a table of messages against one bar, so each row starts from the position,
// step and range the rows above it left. The second sizes its bars so that one percent is one
// pixel, which lets it check the exact edge between filled and empty.
TEST_F(ProgressTest, MessagesClampAndAnswerTheOldValue) {
    HWND bar = make(PROGRESS_CLASS, 0, 10, 10, 102, 12);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        LRESULT answer;
        int pos_after;
    };
    // The order of the rows matters. With the range 0..100 and step 30, the steps go 25, 55, 85,
    // then 115, which wraps to 115 - 100 = 15. From 15 a step of 85 lands on exactly 100, which
    // does not wrap. A refused range answers 0 and leaves both range and position alone.
    static const Case cases[] = {
        {"default range 0..100", PBM_SETRANGE, 0, MAKELPARAM(0, 100), MAKELONG(0, 100), 0},
        {"set inside", PBM_SETPOS, 40, 0, 0, 40},
        {"set above the range clamps", PBM_SETPOS, 150, 0, 40, 100},
        {"delta below the range clamps", PBM_DELTAPOS, static_cast<WPARAM>(-500), 0, 100, 0},
        {"delta", PBM_DELTAPOS, 25, 0, 0, 25},
        {"step answers the old step", PBM_SETSTEP, 30, 0, 10, 25},
        {"stepit", PBM_STEPIT, 0, 0, 25, 55},
        {"stepit", PBM_STEPIT, 0, 0, 55, 85},
        {"stepit past the end wraps by the overshoot", PBM_STEPIT, 0, 0, 85, 15},
        {"step onto the end", PBM_SETSTEP, 85, 0, 30, 15},
        {"stepit exactly to the end stays full", PBM_STEPIT, 0, 0, 15, 100},
        {"an empty range is refused", PBM_SETRANGE, 0, MAKELPARAM(50, 50), 0, 100},
        {"a new range clamps the position", PBM_SETRANGE, 0, MAKELPARAM(10, 60), MAKELONG(0, 100), 60},
        {"32-bit range with negatives", PBM_SETRANGE32, static_cast<WPARAM>(-200), 200, MAKELONG(10, 60), 60},
        {"set below the range clamps", PBM_SETPOS, static_cast<WPARAM>(-300), 0, 60, -200},
        {"a reversed 32-bit range is refused", PBM_SETRANGE32, 5, 1, 0, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SendMessage(bar, c.message, c.wparam, c.lparam), c.answer);
        // The message itself answers the old value, so the new position has to be asked for
        // separately.
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), c.pos_after);
    }
    PBRANGE range{};
    // The limits are still those of the last accepted range, since the reversed 5..1 was refused.
    // TRUE answers the low limit and FALSE the high one; the structure gets both, and may be left
    // out.
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), -200);
    EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, FALSE, 0), 200);
    EXPECT_EQ(range.iLow, -200);
    EXPECT_EQ(range.iHigh, 200);
}

TEST_F(ProgressTest, BarPixels) {
    // 100 pixels inside a one-pixel frame: each percent is one pixel.
    HWND bar = make(PROGRESS_CLASS, 0, 10, 10, 102, 12);
    // The answer is the previous colour, which is CLR_DEFAULT while none has been set.
    EXPECT_EQ(SendMessage(bar, PBM_SETBARCOLOR, 0, RGB(255, 0, 0)), static_cast<LRESULT>(CLR_DEFAULT));
    EXPECT_EQ(SendMessage(bar, PBM_SETBKCOLOR, 0, RGB(0, 0, 255)), static_cast<LRESULT>(CLR_DEFAULT));
    SendMessage(bar, PBM_SETPOS, 30, 0);
    struct Case {
        int x;
        COLORREF colour;
    };
    static const Case at_30[] = {{0, GetSysColor(COLOR_WINDOWFRAME)},
                                 {1, RGB(255, 0, 0)},
                                 {30, RGB(255, 0, 0)},
                                 {31, RGB(0, 0, 255)},
                                 {100, RGB(0, 0, 255)}};
    for (const Case& c : at_30) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(pixel(bar, c.x, 6), c.colour);
    }
    SendMessage(bar, PBM_SETPOS, 100, 0);
    // Column 100 is the last one inside the frame, so a full bar must reach it and still leave the
    // frame at 101 alone.
    EXPECT_EQ(pixel(bar, 100, 6), RGB(255, 0, 0)) << "full";
    EXPECT_EQ(pixel(bar, 101, 6), GetSysColor(COLOR_WINDOWFRAME));
    SendMessage(bar, PBM_SETPOS, 0, 0);
    EXPECT_EQ(pixel(bar, 1, 6), RGB(0, 0, 255)) << "empty";

    // Vertical bars fill from the bottom.
    HWND up = make(PROGRESS_CLASS, PBS_VERTICAL, 200, 10, 12, 102, 101);
    SendMessage(up, PBM_SETBARCOLOR, 0, RGB(255, 0, 0));
    SendMessage(up, PBM_SETPOS, 25, 0);
    // The inside rows are 1 to 100, so 25 percent fills rows 76 to 100 and row 75 is the first
    // empty one. No background colour was set on this bar, so that row shows COLOR_BTNFACE.
    EXPECT_EQ(pixel(up, 6, 100), RGB(255, 0, 0));
    EXPECT_EQ(pixel(up, 6, 76), RGB(255, 0, 0));
    EXPECT_EQ(pixel(up, 6, 75), GetSysColor(COLOR_BTNFACE));
}

} // namespace
} // namespace olza::test
