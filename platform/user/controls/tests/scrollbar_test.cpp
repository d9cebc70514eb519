// The scroll bar control: WM_VSCROLL and WM_HSCROLL codes from taps, repeats on the clock, thumb
// drags, keys, and the scroll-bar calls.

#include "control_test.h"

namespace olza::test {
namespace {

// Feeds stylus, clock and key input to a scroll bar control and compares the scroll messages it
// sends with the expected codes and positions. The bar helper creates the control, gives it a
// range and page, and empties the message log; scrolls then reads back what the input caused. The
// bar only reports: its position changes through the scroll-bar calls, not through taps or drags,
// which several tests confirm.
constexpr int kBar = 40;

class ScrollBarTest : public ControlTest {
protected:
    // The position travels in the high word of wParam and is read as a signed 16-bit value.
    struct Scroll {
        UINT message;
        int code;
        int pos;
        bool operator==(const Scroll&) const = default;
    };
    // Keeps the order of the log, so whole sequences can be compared; messages other than the two
    // scroll ones are skipped.
    std::vector<Scroll> scrolls() const {
        std::vector<Scroll> out;
        for (const Logged& l : MessageLog::get().entries())
            if (l.message == WM_VSCROLL || l.message == WM_HSCROLL)
                out.push_back({l.message, LOWORD(l.wp), static_cast<SHORT>(HIWORD(l.wp))});
        return out;
    }
    HWND bar(DWORD style = SBS_VERT) {
        // Vertical: 20 wide, 200 high, arrows of 20 at both ends.
        RECT r = (style & SBS_VERT) ? RECT{100, 10, 120, 210} : RECT{10, 300, 210, 320};
        HWND h = make(WC_SCROLLBAR, style, r, kBar);
        // Range 0 to 100 with a page of 10, at position 0. The last reachable position is 100 - 10
        // + 1 = 91.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_PAGE, 0, 100, 10, 0, 0};
        SetScrollInfo(h, SB_CTL, &si, TRUE);
        pump();
        // Messages from creation and setup must not be counted as the test's own.
        MessageLog::get().clear();
        return h;
    }
};

TEST_F(ScrollBarTest, ArrowsAndTrackSendTheirCodes) {
    HWND h = bar();
    // The bar spans 10 to 210 down the screen, so its arrows cover 10 to 30 and 190 to 210.
    tap(110, 205);
    clock_advance(1000);
    tap(110, 15);
    clock_advance(1000);
    tap(110, 150); // the track below the thumb (at the top)
    EXPECT_EQ(scrolls(), (std::vector<Scroll>{{WM_VSCROLL, SB_LINEDOWN, 0},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0},
                                              {WM_VSCROLL, SB_LINEUP, 0},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0},
                                              {WM_VSCROLL, SB_PAGEDOWN, 0},
                                              {WM_VSCROLL, SB_ENDSCROLL, 0}}));
    for (const Logged& l : MessageLog::get().entries()) {
        if (l.message == WM_VSCROLL) {
            EXPECT_EQ(l.lp, reinterpret_cast<LPARAM>(h));
        }
    }
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 0) << "the bar never moves by itself";
}

TEST_F(ScrollBarTest, HeldArrowRepeatsOnTheClock) {
    bar();
    input_stylus_down(110, 205);
    pump();
    EXPECT_EQ(scrolls().size(), 1u);
    // The press sends one code at once. The first repeat is due after 400 ms, so 399 must bring
    // nothing and one more brings the second code; the next follows 100 ms later.
    clock_advance(399);
    pump();
    EXPECT_EQ(scrolls().size(), 1u);
    clock_advance(1);
    pump();
    EXPECT_EQ(scrolls().size(), 2u);
    clock_advance(100);
    pump();
    EXPECT_EQ(scrolls().size(), 3u);
    input_stylus_up(110, 205);
    pump();
    // Time passing after the lift must add no repeat: three line codes and one end code remain.
    clock_advance(500);
    pump();
    std::vector<Scroll> s = scrolls();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[2].code, SB_LINEDOWN);
    EXPECT_EQ(s[3].code, SB_ENDSCROLL);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    HWND h = bar();
    // Range 0..100 with a page of 10: the thumb is 160 * 10 / 101 = 15 high, at the top.
    input_stylus_down(110, 35);
    // The track is 160 long and the thumb 15, which leaves 145 of travel; this move takes the
    // thumb to the far end.
    input_stylus_move(110, 35 + 145);
    pump();
    input_stylus_up(110, 35 + 145);
    pump();
    std::vector<Scroll> s = scrolls();
    // The number of track codes is left open, so the closing two are checked from the back.
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0].code, SB_THUMBTRACK);
    EXPECT_EQ(s[0].pos, 91) << "the last position the page allows";
    EXPECT_EQ(s[s.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(s[s.size() - 2].pos, 91);
    EXPECT_EQ(s.back().code, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(h, SB_CTL), 0);
}

TEST_F(ScrollBarTest, KeysWithTheFocus) {
    HWND h = bar(SBS_HORZ | WS_TABSTOP);
    SetFocus(h);
    key(VK_RIGHT);
    key(VK_PRIOR);
    key(VK_END);
    // The line and page codes have the same values for both directions; the message alone tells a
    // horizontal bar from a vertical one.
    EXPECT_EQ(scrolls(), (std::vector<Scroll>{{WM_HSCROLL, SB_LINEDOWN, 0},
                                              {WM_HSCROLL, SB_ENDSCROLL, 0},
                                              {WM_HSCROLL, SB_PAGEUP, 0},
                                              {WM_HSCROLL, SB_ENDSCROLL, 0},
                                              {WM_HSCROLL, SB_BOTTOM, 0},
                                              {WM_HSCROLL, SB_ENDSCROLL, 0}}));
    EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBarTest, PositionIsKeptInTheRange) {
    HWND h = bar();
    struct Case {
        int set;
        int expected;
    };
    for (Case c : {Case{50, 50}, Case{-5, 0}, Case{100, 91}, Case{91, 91}}) {
        SCOPED_TRACE(c.set);
        SetScrollPos(h, SB_CTL, c.set, TRUE);
        EXPECT_EQ(GetScrollPos(h, SB_CTL), c.expected);
    }
    // Range 0 to 4 holds 5 positions, so the page of 10 shrinks to 5 and the last position becomes
    // 4 - 5 + 1 = 0, which pulls the earlier 91 back to 0.
    EXPECT_TRUE(SetScrollRange(h, SB_CTL, 0, 4, TRUE));
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(h, SB_CTL, &si));
    EXPECT_EQ(si.nMax, 4);
    EXPECT_EQ(si.nPage, 5u) << "a page never exceeds the range";
    EXPECT_EQ(si.nPos, 0);
    // Start values outside the range show that the call really writes both.
    int min = -1;
    int max = -1;
    EXPECT_TRUE(GetScrollRange(h, SB_CTL, &min, &max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 4);
}

TEST_F(ScrollBarTest, WindowScrollBarsAreNotKept) {
    HWND h = bar();
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetScrollPos(m_parent, SB_VERT, 3, TRUE), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetScrollRange(nullptr, SB_CTL, 0, 1, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Only the down arrow is disabled, and the tap at 205 falls on it.
    EXPECT_TRUE(EnableScrollBar(h, SB_CTL, ESB_DISABLE_DOWN));
    tap(110, 205);
    EXPECT_TRUE(scrolls().empty()) << "a disabled arrow sends nothing";
}

} // namespace
} // namespace olza::test
