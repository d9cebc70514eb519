// Rectangles, coordinates, showing, hiding, moving and z-order.

#include "user_test.h"

#include <atomic>
#include <thread>
#include <vector>

namespace olza::test {
namespace {

using PositionTest = UserTest;

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::vector<HWND> top_level_order() {
    std::vector<HWND> order;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    return order;
}

// The frame the styles give, seen through GetClientRect and ClientToScreen.
TEST_F(PositionTest, FramesFollowTheStyles) {
    int cap = GetSystemMetrics(SM_CYCAPTION);
    int dlg = GetSystemMetrics(SM_CXDLGFRAME);
    int border = GetSystemMetrics(SM_CXBORDER);
    int edge = GetSystemMetrics(SM_CXEDGE);
    struct Case {
        const char* name;
        DWORD style;
        DWORD ex;
        int left, top, right, bottom; // frame thickness
    } cases[] = {
        {"plain pop-up", WS_POPUP, 0, 0, 0, 0, 0},
        {"border", WS_POPUP | WS_BORDER, 0, border, border, border, border},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, dlg, dlg, dlg, dlg},
        {"caption", WS_POPUP | WS_CAPTION, 0, dlg, dlg + cap, dlg, dlg},
        {"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, dlg, dlg, dlg, dlg},
        {"client edge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, border + edge, border + edge, border + edge,
         border + edge},
        {"static edge", WS_POPUP, WS_EX_STATICEDGE, border, border, border, border},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = make(c.style, RECT{40, 50, 240, 250}, nullptr, c.ex);
        RECT r;
        ASSERT_TRUE(GetClientRect(h, &r));
        EXPECT_TRUE(same(r, RECT{0, 0, 200 - c.left - c.right, 200 - c.top - c.bottom}));
        POINT p{0, 0};
        ClientToScreen(h, &p);
        EXPECT_EQ(p.x, 40 + c.left);
        EXPECT_EQ(p.y, 50 + c.top);
        RECT adjusted{0, 0, 10, 10};
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.ex);
        EXPECT_TRUE(same(adjusted, RECT{-c.left, -c.top, 10 + c.right, 10 + c.bottom}));
        GetWindowRect(h, &r);
        EXPECT_TRUE(same(r, RECT{40, 50, 240, 250}));
        DestroyWindow(h);
    }
}

TEST_F(PositionTest, CoordinatesOfNestedChildren) {
    HWND top = make(WS_POPUP | WS_CAPTION, RECT{100, 100, 400, 400});
    HWND a = make(WS_CHILD | WS_BORDER, RECT{10, 20, 110, 120}, top);
    HWND b = make(WS_CHILD, RECT{5, 6, 25, 26}, a);
    int dlg = GetSystemMetrics(SM_CXDLGFRAME);
    int cap = GetSystemMetrics(SM_CYCAPTION);
    RECT r;
    GetWindowRect(b, &r);
    LONG x = 100 + dlg + 10 + 1 + 5;
    LONG y = 100 + dlg + cap + 20 + 1 + 6;
    EXPECT_TRUE(same(r, RECT{x, y, x + 20, y + 20}));
    POINT pts[2] = {{0, 0}, {3, 4}};
    int offset = MapWindowPoints(b, top, pts, 2);
    EXPECT_EQ(pts[0].x, 16);
    EXPECT_EQ(pts[0].y, 27);
    EXPECT_EQ(pts[1].x, 19);
    EXPECT_EQ(pts[1].y, 31);
    EXPECT_EQ(LOWORD(offset), 16);
    EXPECT_EQ(HIWORD(offset), 27);
    POINT s{x, y};
    ScreenToClient(b, &s);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    MapWindowPoints(nullptr, a, &s, 1); // from the screen
    EXPECT_EQ(s.x, -(100 + dlg + 10 + 1));
}

TEST_F(PositionTest, MovingAndSizingSendsMoveAndSize) {
    HWND h = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    pump();
    MessageLog::get().clear();
    EXPECT_TRUE(SetWindowPos(h, nullptr, 10, 20, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE));
    static const Msg move_and_size[] = {
        {WM_WINDOWPOSCHANGING, sent},
        {WM_NCCALCSIZE, sent},
        {WM_WINDOWPOSCHANGED, sent},
        {WM_MOVE, sent | lparam, 0, MAKELPARAM(10, 20)},
        {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(50, 60)},
        {},
    };
    ok_sequence(move_and_size, "move and size");
    EXPECT_TRUE(MoveWindow(h, 30, 20, 50, 60, TRUE));
    static const Msg move_only[] = {
        {WM_WINDOWPOSCHANGING, sent},
        {WM_WINDOWPOSCHANGED, sent},
        {WM_MOVE, sent | lparam, 0, MAKELPARAM(30, 20)},
        {},
    };
    ok_sequence(move_only, "move only");
    // Nothing changes, nothing is sent.
    EXPECT_TRUE(SetWindowPos(h, nullptr, 30, 20, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE));
    static const Msg nothing[] = {{}};
    ok_sequence(nothing, "no change");
}

TEST_F(PositionTest, WindowPosChangingMayAlterTheMove) {
    HWND h = make(WS_POPUP, RECT{0, 0, 100, 100});
    set_hook([](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
        if (m == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(lp)->x = 77;
        return false;
    });
    SetWindowPos(h, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 77);
    EXPECT_EQ(r.top, 5);
}

TEST_F(PositionTest, ShowAndHideSequences) {
    HWND p = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND c = make(WS_CHILD, RECT{0, 0, 10, 10}, p);
    pump();
    MessageLog::get().clear();
    EXPECT_FALSE(ShowWindow(c, SW_SHOW));
    static const Msg show[] = {
        {WM_SHOWWINDOW, sent | wparam, TRUE},
        {WM_WINDOWPOSCHANGING, sent},
        {WM_WINDOWPOSCHANGED, sent},
        {},
    };
    ok_sequence(show, "show child");
    EXPECT_TRUE(IsWindowVisible(c));
    EXPECT_TRUE(ShowWindow(c, SW_SHOW));
    static const Msg nothing[] = {{}};
    ok_sequence(nothing, "show again");
    EXPECT_TRUE(ShowWindow(c, SW_HIDE));
    static const Msg hide[] = {
        {WM_SHOWWINDOW, sent | wparam, FALSE},
        {WM_WINDOWPOSCHANGING, sent},
        {WM_WINDOWPOSCHANGED, sent},
        {},
    };
    ok_sequence(hide, "hide child");
    EXPECT_FALSE(ShowWindow(c, SW_HIDE));
    ok_sequence(nothing, "hide again");
    // A hidden parent hides its visible child.
    ShowWindow(c, SW_SHOW);
    ShowWindow(p, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(c));
    EXPECT_TRUE(GetWindowLong(c, GWL_STYLE) & WS_VISIBLE);
}

// The device's show command 11 fills the work area, as SW_SHOWMAXIMIZED does; restoring gives
// back the size from before.
TEST_F(PositionTest, MaximiseFillsTheWorkAreaAndRestoreGivesItBack) {
    display_set_work_area(RECT{0, 0, 480, 600});
    for (int command : {11, SW_SHOWMAXIMIZED}) {
        SCOPED_TRACE(command);
        HWND h = make(WS_POPUP | WS_CAPTION, RECT{20, 30, 220, 230});
        ShowWindow(h, command);
        RECT r;
        GetWindowRect(h, &r);
        EXPECT_TRUE(same(r, RECT{0, 0, 480, 600}));
        EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_MAXIMIZE);
        ShowWindow(h, SW_RESTORE);
        GetWindowRect(h, &r);
        EXPECT_TRUE(same(r, RECT{20, 30, 220, 230}));
        DestroyWindow(h);
    }
    RECT work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(same(work, RECT{0, 0, 480, 600}));
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - GetSystemMetrics(SM_CYCAPTION));
}

// The work area screens get ends above the windows docked along the screen's foot while they are
// visible: the instrument's strip, then a GNSS window docked at the foot of a frame over the work
// area. A window docked lower down (within the strip's band) changes nothing; a hidden or
// destroyed one no longer counts. Maximised windows and SM_CYFULLSCREEN follow it.
TEST_F(PositionTest, WindowsDockedAtTheFootEndTheWorkAreaWhileShown) {
    const auto work = [] {
        RECT r{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
        return r;
    };
    HWND strip =
        make(WS_POPUP | WS_VISIBLE, RECT{0, 560, 480, 640}, nullptr, WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 640})) << "not docked yet";
    display_dock_at_foot(strip);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 560}));
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 560 - GetSystemMetrics(SM_CYCAPTION));
    HWND screen = make(WS_POPUP | WS_CAPTION, RECT{20, 30, 220, 230});
    ShowWindow(screen, SW_SHOWMAXIMIZED);
    RECT r{};
    GetWindowRect(screen, &r);
    EXPECT_TRUE(same(r, RECT{0, 0, 480, 560}));

    HWND frame = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 480, 560});
    HWND gnss = make(WS_CHILD | WS_VISIBLE, RECT{0, 518, 480, 560}, frame);
    display_dock_at_foot(gnss);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 518}));
    ShowWindow(frame, SW_HIDE);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 560})) << "hidden with its frame";
    ShowWindow(frame, SW_SHOWNA);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 518}));

    // A panel over the strip, with a GNSS window docked in it.
    HWND panel = make(WS_POPUP | WS_VISIBLE, RECT{0, 560, 480, 640}, nullptr, WS_EX_TOPMOST);
    HWND low = make(WS_CHILD | WS_VISIBLE, RECT{0, 38, 480, 80}, panel);
    display_dock_at_foot(low);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 518}));
    DestroyWindow(frame);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 560}));

    // What SPI_SETWORKAREA reserves (the taskbar) stays, the docked windows left out of it.
    display_set_work_area(RECT{0, 0, 480, 600});
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 560}));
    EXPECT_TRUE(same(display_set_work_area_value(), RECT{0, 0, 480, 600}));
    DestroyWindow(panel);
    DestroyWindow(strip);
    EXPECT_TRUE(same(work(), RECT{0, 0, 480, 600}));
    DestroyWindow(screen);
}

// A captioned top-level window keeps room for its caption, so a zero size still shows it.
TEST_F(PositionTest, ZeroSizeCaptionedWindowKeepsItsCaption) {
    HWND h = make(WS_POPUP | WS_CAPTION, RECT{0, 0, 100, 100});
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMIN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMIN));
    GetClientRect(h, &r);
    EXPECT_EQ(r.bottom, 0);
    HWND child = make(WS_CHILD, RECT{0, 0, 10, 10}, h);
    SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.right - r.left, 0);
}

TEST_F(PositionTest, TopmostBandAndZOrder) {
    HWND a = make(WS_POPUP, RECT{0, 0, 10, 10});
    HWND bar = make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, WS_EX_TOPMOST);
    HWND b = make(WS_POPUP, RECT{0, 0, 10, 10});
    // New plain windows go below the topmost band.
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{bar, b, a}));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{bar, a, b}));
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{b, bar, a}));
    EXPECT_TRUE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{bar, b, a}));
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{bar, a, b}));
    // Inserting a plain window after a topmost one keeps it out of the band.
    SetWindowPos(b, bar, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{bar, b, a}));
}

TEST_F(PositionTest, OwnedWindowsStayAboveTheirRaisedOwner) {
    HWND owner = make(WS_POPUP, RECT{0, 0, 10, 10});
    HWND owned = make(WS_POPUP, RECT{0, 0, 10, 10}, owner);
    HWND other = make(WS_POPUP, RECT{0, 0, 10, 10});
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{other, owned, owner}));
    BringWindowToTop(owner);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{owned, owner, other}));
}

// A plain window owned by a topmost one (the instrument strip's hidden video screen) is lifted
// with its owner only as far as the plain band: above the topmost band it would split it, and a
// plain window raised later would go above the topmost owner.
TEST_F(PositionTest, RaisedTopmostOwnerKeepsItsPlainOwnedWindowsInTheirBand) {
    HWND bar = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, nullptr, WS_EX_TOPMOST);
    HWND hidden = make(WS_POPUP, RECT{0, 0, 10, 10}, bar);
    HWND plain = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{bar, hidden, plain}));
    SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{bar, plain, hidden}));
    // A topmost owned window still stands right above its topmost owner.
    HWND tip = make(WS_POPUP, RECT{0, 0, 10, 10}, bar, WS_EX_TOPMOST);
    HWND other = make(WS_POPUP, RECT{0, 0, 10, 10}, nullptr, WS_EX_TOPMOST);
    SetWindowPos(bar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(top_level_order(), (std::vector<HWND>{tip, bar, other, hidden, plain}));
}

// Calls from another thread are carried out on the owning thread while it pumps.
TEST_F(PositionTest, CallsFromAnotherThreadRunOnTheOwner) {
    HWND h = make(WS_POPUP, RECT{0, 0, 10, 10});
    std::atomic<bool> done{false};
    std::thread worker([&] {
        SetWindowPos(h, nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(h, SW_SHOWNA);
        done = true;
    });
    MSG m;
    while (!done) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    worker.join();
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 7);
    EXPECT_TRUE(IsWindowVisible(h));
    for (const Logged& l : MessageLog::get().entries())
        EXPECT_EQ(l.hwnd, h);
}

} // namespace
} // namespace olza::test
