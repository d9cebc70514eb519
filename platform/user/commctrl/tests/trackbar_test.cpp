// The trackbar: keys and stylus to WM_HSCROLL/WM_VSCROLL, the range messages, and ticks.

#include "commctrl_test.h"

#include "platform/core/constants.h"

namespace olza::test {
namespace {

// These tests drive a trackbar with key presses, stylus input and messages, then compare the
// scroll notifications its parent logged and the position the bar reports. make_bar gives a bar
// with the range 0..10, and take() empties the log, so each comparison covers just what happened
// since the previous take(). Key and stylus input must notify the parent, while messages from the
// program must not. The thumb rectangle is asked for again after a move, because it follows the
// position.
class TrackbarTest : public CommctrlTest {
protected:
    // The reticle-light setting: 0..10, line and page size 1 unless a test changes them.
    HWND make_bar(DWORD style = 0) {
        // The style picks the shape: 210 x 30 for a horizontal bar, 30 x 210 with TBS_VERT, so the
        // long side is the same for both.
        HWND bar = make(TRACKBAR_CLASS, WS_TABSTOP | style, 10, 10, style & TBS_VERT ? 30 : 210,
                        style & TBS_VERT ? 210 : 30);
        SendMessage(bar, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
        SendMessage(bar, TBM_SETLINESIZE, 0, 1);
        // With both sizes at 1, a page moves as far as a line. A test that has to tell them apart
        // sets its own size, as KeysMoveThenNotify does with a page of 3.
        SendMessage(bar, TBM_SETPAGESIZE, 0, 1);
        return bar;
    }
    static int pos(HWND bar) { return static_cast<int>(SendMessage(bar, TBM_GETPOS, 0, 0)); }
    static RECT thumb(HWND bar) {
        RECT r{};
        SendMessage(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
};

TEST_F(TrackbarTest, KeysMoveThenNotify) {
    HWND bar = make_bar();
    SendMessage(bar, TBM_SETPAGESIZE, 0, 3);
    SetFocus(bar);
    SendMessage(bar, TBM_SETPOS, TRUE, 5);
    take();
    struct Case {
        BYTE vk;
        const char* code;
        int pos_after;
    };
    // Each row goes on from the position of the row before, starting at 5. The second VK_NEXT
    // would reach 8 + 3 = 11 and stops at 10, and VK_PRIOR then goes back to 7.
    static const Case cases[] = {
        {VK_RIGHT, "LINEDOWN", 6},  {VK_DOWN, "LINEDOWN", 7}, {VK_LEFT, "LINEUP", 6},
        {VK_UP, "LINEUP", 5},       {VK_NEXT, "PAGEDOWN", 8}, {VK_NEXT, "PAGEDOWN", 10},
        {VK_RIGHT, "LINEDOWN", 10}, // at the end: still sent
        {VK_PRIOR, "PAGEUP", 7},    {VK_HOME, "TOP", 0},      {VK_END, "BOTTOM", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        testkit::press(c.vk);
        // The number is 0 for line, page, top and bottom codes; only the THUMB codes carry a
        // position. A parent has to ask the bar where it is, as the next check does.
        EXPECT_EQ(take(), (Log{std::string("hscroll ") + c.code + " 0", "hscroll ENDTRACK 0"}));
        EXPECT_EQ(pos(bar), c.pos_after);
    }
    testkit::press(VK_SPACE);
    EXPECT_EQ(take(), Log{}) << "other keys say nothing";
}

TEST_F(TrackbarTest, StylusPagesAndDragsTheThumb) {
    HWND bar = make_bar();
    SendMessage(bar, TBM_SETPOS, TRUE, 2);
    take();

    // A tap on the channel beside the thumb moves a page towards it, once.
    RECT th = thumb(bar);
    tap_client(bar, th.right + 30, (th.top + th.bottom) / 2);
    EXPECT_EQ(take(), (Log{"hscroll PAGEDOWN 0", "hscroll ENDTRACK 0"}));
    EXPECT_EQ(pos(bar), 3);
    th = thumb(bar);
    tap_client(bar, th.left - 30, (th.top + th.bottom) / 2);
    EXPECT_EQ(take(), (Log{"hscroll PAGEUP 0", "hscroll ENDTRACK 0"}));
    EXPECT_EQ(pos(bar), 2);

    // Dragging the thumb tracks each new position, then reports where it was let go.
    RECT channel{};
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // The width of one position in pixels: the channel spans ten steps from 0 to 10.
    int step = (channel.right - channel.left) / 10;
    th = thumb(bar);
    int y = (th.top + th.bottom) / 2;
    // The stylus functions take screen coordinates, while the thumb rectangle is in client
    // coordinates.
    POINT down = screen_point(bar, (th.left + th.right) / 2, y);
    input_stylus_down(down.x, down.y);
    testkit::pump();
    input_stylus_move(down.x + step, down.y);
    testkit::pump();
    // Starting from 2, one step gives position 3 and three steps give 5. The stylus jumps over 4,
    // so no THUMBTRACK is sent for it.
    input_stylus_move(down.x + 3 * step, down.y);
    testkit::pump();
    input_stylus_move(down.x + 3 * step + 1, down.y); // same position: nothing
    testkit::pump();
    input_stylus_up(down.x + 3 * step + 1, down.y);
    // Lifting sends the final position as THUMBPOSITION, and ENDTRACK comes last.
    EXPECT_EQ(take(), (Log{"hscroll THUMBTRACK 3", "hscroll THUMBTRACK 5", "hscroll THUMBPOSITION 5",
                           "hscroll ENDTRACK 0"}));
    EXPECT_EQ(pos(bar), 5);

    // Dragged past the end, the thumb stops there.
    th = thumb(bar);
    down = screen_point(bar, (th.left + th.right) / 2, y);
    input_stylus_down(down.x, down.y);
    // The bar is only 210 pixels wide, so the move and the lift fall outside it and must still
    // count. The position stops at 10, the end of the range.
    input_stylus_move(down.x + 400, down.y);
    input_stylus_up(down.x + 400, down.y);
    EXPECT_EQ(take(), (Log{"hscroll THUMBTRACK 10", "hscroll THUMBPOSITION 10", "hscroll ENDTRACK 0"}));

    // A tap on the thumb without moving only ends the track.
    th = thumb(bar);
    tap_client(bar, (th.left + th.right) / 2, y);
    // The position never changed, so neither THUMBTRACK nor THUMBPOSITION is sent.
    EXPECT_EQ(take(), (Log{"hscroll ENDTRACK 0"}));
}

TEST_F(TrackbarTest, HoldingTheChannelPagesUntilTheThumbArrives) {
    HWND bar = make_bar();
    take();
    RECT channel{};
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    RECT th = thumb(bar);
    // The stylus where position 4 is.
    POINT at =
        screen_point(bar, channel.left + 4 * (channel.right - channel.left) / 10, (th.top + th.bottom) / 2);
    // The thumb starts at 0 and a page is 1, so four pages bring it under the stylus: one at once,
    // one after 400 ms, and two more at intervals of 100 ms.
    input_stylus_down(at.x, at.y);
    EXPECT_EQ(take(), (Log{"hscroll PAGEDOWN 0"}));
    // One millisecond short of the first repeat.
    testkit::advance(399);
    EXPECT_EQ(take(), Log{});
    testkit::advance(1);
    EXPECT_EQ(take(), (Log{"hscroll PAGEDOWN 0"}));
    testkit::advance(100);
    testkit::advance(100);
    EXPECT_EQ(take(), (Log{"hscroll PAGEDOWN 0", "hscroll PAGEDOWN 0"}));
    EXPECT_EQ(pos(bar), 4);
    testkit::advance(500);
    EXPECT_EQ(take(), Log{}) << "the thumb is under the stylus";
    input_stylus_up(at.x, at.y);
    EXPECT_EQ(take(), (Log{"hscroll ENDTRACK 0"}));
    // Lifting must also stop the repeat, so further time adds nothing to the log.
    testkit::advance(500);
    EXPECT_EQ(take(), Log{});
}

TEST_F(TrackbarTest, VerticalBarSendsVScroll) {
    HWND bar = make_bar(TBS_VERT);
    SetFocus(bar);
    take();
    testkit::press(VK_DOWN);
    EXPECT_EQ(take(), (Log{"vscroll LINEDOWN 0", "vscroll ENDTRACK 0"}));
    EXPECT_EQ(pos(bar), 1);
    RECT th = thumb(bar);
    // Positions grow downwards on a vertical bar, so a tap below the thumb is a page down, from 1
    // to 2.
    tap_client(bar, (th.left + th.right) / 2, th.bottom + 40);
    EXPECT_EQ(take(), (Log{"vscroll PAGEDOWN 0", "vscroll ENDTRACK 0"}));
    EXPECT_EQ(pos(bar), 2);
}

TEST_F(TrackbarTest, RangeAndPositionMessagesClampSilently) {
    HWND bar = make_bar();
    SendMessage(bar, TBM_SETPOS, TRUE, 50);
    EXPECT_EQ(pos(bar), 10);
    SendMessage(bar, TBM_SETPOS, TRUE, -3);
    EXPECT_EQ(pos(bar), 0);
    // Moving a limit past the position takes the position along: the new minimum 4 lifts it from
    // 0, and below, the new maximum 6 brings it down from 9.
    SendMessage(bar, TBM_SETRANGEMIN, TRUE, 4);
    EXPECT_EQ(pos(bar), 4);
    SendMessage(bar, TBM_SETPOS, TRUE, 9);
    SendMessage(bar, TBM_SETRANGEMAX, TRUE, 6);
    EXPECT_EQ(pos(bar), 6);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), 4);
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMAX, 0, 0), 6);
    // Both limits share one 32-bit value, so -20 is cut to a WORD here and must come back with its
    // sign.
    SendMessage(bar, TBM_SETRANGE, TRUE, MAKELONG(static_cast<WORD>(-20), 20));
    EXPECT_EQ(SendMessage(bar, TBM_GETRANGEMIN, 0, 0), -20);
    // Setting a size answers the old one, here the 1 from make_bar.
    EXPECT_EQ(SendMessage(bar, TBM_SETLINESIZE, 0, 2), 1);
    EXPECT_EQ(SendMessage(bar, TBM_GETLINESIZE, 0, 0), 2);
    EXPECT_EQ(SendMessage(bar, TBM_SETPAGESIZE, 0, 5), 1);
    EXPECT_EQ(SendMessage(bar, TBM_GETPAGESIZE, 0, 0), 5);
    EXPECT_EQ(take(), Log{});
}

TEST_F(TrackbarTest, Ticks) {
    HWND bar = make_bar(TBS_AUTOTICKS);
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 11) << "a tick every step, ends included";
    SendMessage(bar, TBM_SETTICFREQ, 2, 0);
    // A tick at every second position: 0, 2, 4, 6, 8 and 10.
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 6);
    // TBM_GETTIC does not count the ends, so index 0 is the tick at 2. Adding one at 3 puts it in
    // order at index 1, before 4.
    EXPECT_EQ(SendMessage(bar, TBM_GETTIC, 0, 0), 2);
    EXPECT_TRUE(SendMessage(bar, TBM_SETTIC, 0, 3));
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 7);
    EXPECT_EQ(SendMessage(bar, TBM_GETTIC, 1, 0), 3);
    EXPECT_FALSE(SendMessage(bar, TBM_SETTIC, 0, 10)) << "the ends have theirs already";
    EXPECT_FALSE(SendMessage(bar, TBM_SETTIC, 0, 11));
    SendMessage(bar, TBM_CLEARTICS, TRUE, 0);
    // Clearing removes the ticks between the ends but keeps the two at the ends, so TBM_GETTIC has
    // nothing left to answer and gives -1.
    EXPECT_EQ(SendMessage(bar, TBM_GETNUMTICS, 0, 0), 2);
    EXPECT_EQ(SendMessage(bar, TBM_GETTIC, 0, 0), -1);

    HWND plain = make(TRACKBAR_CLASS, TBS_NOTICKS, 10, 100, 200, 30, 101);
    EXPECT_EQ(SendMessage(plain, TBM_GETNUMTICS, 0, 0), 0);

    // Ticks are drawn under the channel at their positions.
    RECT channel{};
    SendMessage(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    RECT client{};
    GetClientRect(bar, &client);
    // After the clearing above, the tick of position 0 still stands at the channel's left edge. It
    // is one pixel wide, so the next column is background.
    EXPECT_EQ(pixel(bar, channel.left, client.bottom - 3), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixel(bar, channel.left + 1, client.bottom - 3), GetSysColor(COLOR_BTNFACE));
}

} // namespace
} // namespace olza::test
