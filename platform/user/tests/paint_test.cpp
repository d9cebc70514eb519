// Painting: erase, clipping of children, invalidation, the frame; and the small services
// (metrics, colours, cursor, beep).

#include "user_test.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/user/compositing.h"
#include "platform/user/metrics.h"
#include "platform/user/user_state.h"

#include <functional>
#include <map>
#include <vector>

namespace olza::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// What a top-level window's surface holds at a window point.
COLORREF surface_colour(HWND top, int x, int y) {
    for (const WindowLayer& l : window_layers())
        if (l.hwnd == top)
            return colorref_from_pixel(l.surface->pixel(x, y));
    ADD_FAILURE() << "no layer for the window";
    return CLR_INVALID;
}

void fill(HDC dc, RECT r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

class PaintTest : public UserTest {
protected:
    // Windows of the plain class (no background brush) that fill everything they are asked to
    // paint, and a little more, with their colour; and count their WM_PAINTs.
    void paint_with(std::map<HWND, COLORREF> colours) {
        m_colours = std::move(colours);
        set_hook([this](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
            if (m != WM_PAINT || !m_colours.count(h))
                return false;
            ++m_paints[h];
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            m_last_paint[h] = ps.rcPaint;
            fill(dc, RECT{-20, -20, 1000, 1000}, m_colours[h]);
            EndPaint(h, &ps);
            r = 0;
            return true;
        });
    }

    std::map<HWND, COLORREF> m_colours;
    std::map<HWND, int> m_paints;
    std::map<HWND, RECT> m_last_paint;
};

TEST_F(PaintTest, EraseFillsWithTheClassBrush) {
    HWND brushed = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    HWND bare = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0, 0, kPlainClass);
    pump();
    EXPECT_EQ(surface_colour(brushed, 10, 10), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(surface_colour(bare, 10, 10), kBlack);
}

// Siblings: c2 (created first, so on top) overlaps c1. Each paints far beyond its rectangle,
// and still only its visible part changes.
TEST_F(PaintTest, ChildPaintIsClippedToItsVisibleArea) {
    HWND p = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0, 0, kPlainClass);
    HWND c2 = make(WS_CHILD | WS_VISIBLE, RECT{40, 40, 90, 90}, p, 0, 2, kPlainClass);
    HWND c1 = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, p, 0, 1, kPlainClass);
    paint_with({{p, kGreen}, {c1, kRed}, {c2, kBlue}});
    pump();
    struct Point {
        int x, y;
        COLORREF expected;
    } points[] = {
        {15, 15, kRed}, {55, 20, kRed},     {45, 45, kBlue}, {65, 65, kBlue},
        {5, 5, kGreen}, {100, 100, kGreen}, {9, 30, kGreen}, {60, 30, kGreen},
    };
    for (const Point& pt : points) {
        SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
        EXPECT_EQ(surface_colour(p, pt.x, pt.y), pt.expected);
    }
    // Painted once each; nothing left to paint.
    EXPECT_EQ(m_paints[p], 1);
    EXPECT_EQ(m_paints[c1], 1);
    EXPECT_EQ(pump(), 0u);
    // A DC from GetDC is clipped the same way.
    HDC dc = GetDC(c1);
    fill(dc, RECT{-100, -100, 500, 500}, RGB(255, 255, 0));
    ReleaseDC(c1, dc);
    EXPECT_EQ(surface_colour(p, 15, 15), RGB(255, 255, 0));
    EXPECT_EQ(surface_colour(p, 45, 45), kBlue);
    EXPECT_EQ(surface_colour(p, 5, 5), kGreen);
}

TEST_F(PaintTest, MovingAChildRepaintsWhatItUncovered) {
    HWND p = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0, 0, kPlainClass);
    HWND c = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, p, 0, 1, kPlainClass);
    paint_with({{p, kGreen}, {c, kRed}});
    pump();
    ASSERT_EQ(surface_colour(p, 15, 15), kRed);
    MoveWindow(c, 100, 100, 50, 50, TRUE);
    pump();
    EXPECT_EQ(surface_colour(p, 15, 15), kGreen);
    EXPECT_EQ(surface_colour(p, 120, 120), kRed);
    EXPECT_EQ(m_paints[p], 2);
    // The parent's second paint covered the old place and the new one, nothing else.
    RECT r = m_last_paint[p];
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 150);
    EXPECT_EQ(r.bottom, 150);
    ShowWindow(c, SW_HIDE);
    pump();
    EXPECT_EQ(surface_colour(p, 120, 120), kGreen);
}

// A top-level window that stops covering another, however it does so, has the one below (and
// that one's children there) painted again where it lay; a window it never covered is not.
TEST_F(PaintTest, WhatATopLevelWindowUncoversIsPaintedAgain) {
    struct Way {
        const char* name;
        std::function<void(HWND)> uncover;
        RECT painted; // the lower window's paint, in its client coordinates
    } ways[] = {
        {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }, RECT{30, 20, 130, 100}},
        {"destroyed", [](HWND h) { DestroyWindow(h); }, RECT{30, 20, 130, 100}},
        // Moved right by 60: only its old left part is uncovered.
        {"moved", [](HWND h) { MoveWindow(h, 100, 30, 100, 80, TRUE); }, RECT{30, 20, 90, 100}},
        {"put below",
         [](HWND h) { SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
         RECT{30, 20, 130, 100}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HWND below = make(WS_POPUP | WS_VISIBLE, RECT{10, 10, 210, 210}, nullptr, 0, 0, kPlainClass);
        HWND child = make(WS_CHILD | WS_VISIBLE, RECT{40, 40, 80, 80}, below, 0, 1, kPlainClass);
        HWND aside = make(WS_POPUP | WS_VISIBLE, RECT{300, 300, 400, 400}, nullptr, 0, 0, kPlainClass);
        HWND over = make(WS_POPUP | WS_VISIBLE, RECT{40, 30, 140, 110}, nullptr, 0, 0, kPlainClass);
        paint_with({{below, kGreen}, {child, kRed}, {aside, kBlue}, {over, kBlack}});
        pump();
        m_paints.clear();
        way.uncover(over);
        pump();
        EXPECT_EQ(m_paints[below], 1);
        EXPECT_EQ(m_paints[child], 1);
        EXPECT_EQ(m_paints[aside], 0);
        RECT r = m_last_paint[below];
        EXPECT_EQ(r.left, way.painted.left);
        EXPECT_EQ(r.top, way.painted.top);
        EXPECT_EQ(r.right, way.painted.right);
        EXPECT_EQ(r.bottom, way.painted.bottom);
        EXPECT_EQ(pump(), 0u);
        for (HWND h : {over, aside, below})
            if (IsWindow(h))
                DestroyWindow(h);
        pump();
    }
}

TEST_F(PaintTest, UpdateRegionsAndTheirCalls) {
    HWND w = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0, 0, kPlainClass);
    paint_with({{w, kGreen}});
    pump();
    RECT r;
    EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
    // Two invalid rectangles paint as their bounding box.
    RECT a{10, 10, 20, 20};
    RECT b{50, 60, 70, 80};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 80);
    UpdateWindow(w); // paints now, without a message loop
    EXPECT_EQ(m_paints[w], 2);
    EXPECT_EQ(m_last_paint[w].right, 70);
    // Validated regions are not painted.
    InvalidateRect(w, nullptr, TRUE);
    ValidateRect(w, nullptr);
    EXPECT_EQ(pump(), 0u);
    // No painting while redraw is off; it comes when it is back on.
    SendMessage(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, TRUE);
    EXPECT_EQ(pump(), 0u);
    SendMessage(w, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(pump(), 1u);
    EXPECT_EQ(m_paints[w], 3);
}

TEST_F(PaintTest, RedrawWindowWithChildren) {
    HWND p = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0, 0, kPlainClass);
    HWND c = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 30, 30}, p, 0, 1, kPlainClass);
    paint_with({{p, kGreen}, {c, kRed}});
    pump();
    InvalidateRect(p, nullptr, TRUE); // the parent alone
    pump();
    EXPECT_EQ(m_paints[p], 2);
    EXPECT_EQ(m_paints[c], 1);
    RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(m_paints[p], 3);
    EXPECT_EQ(m_paints[c], 2);
}

// The caption in the active and the inactive colour, the frame line in the frame colour.
TEST_F(PaintTest, FrameShowsActivation) {
    HWND w = make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 200, 100});
    pump();
    int f = GetSystemMetrics(SM_CXDLGFRAME);
    EXPECT_EQ(surface_colour(w, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(surface_colour(w, 1, 50), GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(surface_colour(w, f + 1, f + 1), GetSysColor(COLOR_ACTIVECAPTION));
    HWND other = make(WS_POPUP | WS_VISIBLE, RECT{300, 300, 310, 310});
    pump();
    EXPECT_EQ(surface_colour(w, f + 1, f + 1), GetSysColor(COLOR_INACTIVECAPTION));
    DestroyWindow(other);
    EXPECT_EQ(surface_colour(w, f + 1, f + 1), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(surface_colour(w, 100, f + GetSystemMetrics(SM_CYCAPTION) + 5), GetSysColor(COLOR_WINDOW));
}

// The caption takes the screen's resolution as the templates do: the 96-DPI screen's 15 pixels
// high, its OK and close buttons 30 pixels wide, the OK where caption_ok_button says, and the
// client area under it. The letters of "OK" are those of the dialog font (23 pixels at 184 DPI),
// not the 12-pixel stock font.
TEST_F(PaintTest, TheCaptionFollowsTheScreensResolution) {
    for (const int dpi : {96, 184, 192}) {
        SCOPED_TRACE(dpi);
        ScreenCaps caps = screen_caps();
        caps.dpi = dpi;
        set_screen_caps(caps);
        const int h = 15 * dpi / 96;
        const int button = 30 * dpi / 96;
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), h);
        EXPECT_EQ(GetSystemMetrics(SM_CXSIZE), button);
        HWND w = make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{10, 20, 310, 220}, nullptr,
                      WS_EX_CAPTIONOKBTN);
        pump();
        const int f = GetSystemMetrics(SM_CXDLGFRAME);
        POINT client{0, 0};
        ClientToScreen(w, &client);
        EXPECT_EQ(client.y, 20 + f + h);
        const RECT ok = caption_ok_button(w);
        EXPECT_EQ(ok.top, 20 + f);
        EXPECT_EQ(ok.bottom, 20 + f + h);
        EXPECT_EQ(ok.right, 310 - f - button) << "left of the close button";
        EXPECT_EQ(ok.left, ok.right - button);
        // How many rows of the OK's face carry the letters' colour.
        int rows = 0;
        for (int y = ok.top - 20 + 3; y < ok.bottom - 20 - 3; ++y) {
            bool ink = false;
            for (int x = ok.left - 10 + 3; x < ok.right - 10 - 3; ++x)
                ink = ink || GetRValue(surface_colour(w, x, y)) < 64;
            rows += ink;
        }
        EXPECT_GE(rows, h / 2) << "the letters of OK are of a smaller font than the screen's";
        DestroyWindow(w);
        EXPECT_EQ(caption_ok_button(w).right, 0) << "a window that is gone has no OK";
    }
    set_screen_caps(ScreenCaps{});
}

// The new title shows at once, without a message loop: whatever a subclass draws on the caption
// right after the default handling of WM_SETTEXT stays there.
TEST_F(PaintTest, SetTextRedrawsTheCaptionAtOnce) {
    HWND w = make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 300, 100});
    pump();
    int f = GetSystemMetrics(SM_CXDLGFRAME);
    int cap = GetSystemMetrics(SM_CYCAPTION);
    auto title_pixels = [&] {
        int n = 0;
        for (int y = f; y < f + cap; ++y)
            for (int x = f; x < 150; ++x)
                n += surface_colour(w, x, y) != GetSysColor(COLOR_ACTIVECAPTION);
        return n;
    };
    EXPECT_EQ(title_pixels(), 0);
    SetWindowText(w, u"WWWW");
    EXPECT_GT(title_pixels(), 20);
    EXPECT_EQ(pump(), 0u);
}

// Setting the display's size gives a desktop of the background colour, whether the size is the
// one it had (the same pixels painted again) or a new one. The desktop's pixels at a new size
// are made only when something shows or draws the desktop.
TEST_F(PaintTest, DisplaySizeGivesABackgroundDesktop) {
    const uint32_t background = pixel_from_colorref(GetSysColor(COLOR_BACKGROUND));
    for (const SIZE size : {SIZE{480, 640}, SIZE{240, 320}, SIZE{240, 320}}) {
        SIZE before{};
        {
            auto lk = olza::user::lock();
            const auto& desktop = olza::user::desktop_surface();
            before = SIZE{desktop->width(), desktop->height()};
            desktop->fill(0x00123456u);
        }
        display_set_size(size.cx, size.cy);
        if (before.cx != size.cx || before.cy != size.cy) {
            auto lk = olza::user::lock();
            EXPECT_EQ(olza::user::desktop().surface, nullptr) << "made before anything showed it";
        }
        const std::vector<WindowLayer> layers = window_layers();
        ASSERT_FALSE(layers.empty());
        const Surface& s = *layers.front().surface;
        ASSERT_EQ(s.width(), size.cx);
        ASSERT_EQ(s.height(), size.cy);
        for (const POINT p : {POINT{0, 0}, POINT{size.cx / 2, size.cy / 2}, POINT{size.cx - 1, size.cy - 1}})
            EXPECT_EQ(s.pixel(p.x, p.y), background) << size.cx << " at " << p.x << "," << p.y;
    }
}

// A DC of the desktop draws on its pixels, made at the display's size if nothing showed them yet.
TEST_F(PaintTest, DesktopDcMakesItsPixels) {
    display_set_size(320, 240);
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    fill(dc, RECT{10, 10, 20, 20}, kRed);
    ReleaseDC(nullptr, dc);
    const std::vector<WindowLayer> layers = window_layers();
    ASSERT_FALSE(layers.empty());
    const Surface& s = *layers.front().surface;
    EXPECT_EQ(s.width(), 320);
    EXPECT_EQ(s.height(), 240);
    EXPECT_EQ(colorref_from_pixel(s.pixel(15, 15)), kRed);
    EXPECT_EQ(s.pixel(100, 100), pixel_from_colorref(GetSysColor(COLOR_BACKGROUND)));
}

TEST_F(PaintTest, MetricsAndColours) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(12345), 0);
    display_set_size(240, 320);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, 240);
    EXPECT_EQ(work.bottom, 320);
    RECT wanted{0, 0, 1000, 290};
    SystemParametersInfo(SPI_SETWORKAREA, 0, &wanted, 0);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.right, 240); // clipped to the display
    EXPECT_EQ(work.bottom, 290);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SystemParametersInfo(9999, 0, &work, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    for (int i : {COLOR_WINDOW, COLOR_BTNFACE, COLOR_ACTIVECAPTION, COLOR_GRAYTEXT}) {
        SCOPED_TRACE(i);
        LOGBRUSH lb{};
        ASSERT_EQ(GetObject(GetSysColorBrush(i), sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbColor, GetSysColor(i));
    }
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

TEST_F(PaintTest, WaitCursorAndBeeps) {
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(wait, arrow);
    EXPECT_FALSE(cursor_is_wait());
    HCURSOR old = SetCursor(wait);
    EXPECT_TRUE(cursor_is_wait());
    EXPECT_EQ(SetCursor(old), wait);
    EXPECT_FALSE(cursor_is_wait());
    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(1))), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFFu));
    auto log = sound_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, SoundEvent::Kind::MessageBeep);
    EXPECT_EQ(log[0].number, 0x30);
    EXPECT_EQ(log[1].number, -1);
}

} // namespace
} // namespace olza::test
