/*
 * Drives the map window with synthetic stylus and key input and reads back its pixels, state and
 * commands. SetUp makes the host alone; a test calls create before anything that goes through
 * wnd() or view(), since both dereference the global window state, and make_sink before it expects
 * commands. The stylus helpers turn client into screen coordinates, inject the event and pump, so
 * its effects are in place when they return. Keys go through app_pump instead, because handling in
 * PreTranslateMessage would be missed otherwise.
 */
#pragma once
// A host window with the map window in it, headless, and the stylus in the map's client
// coordinates.
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/tests/window/fixture_map.h"
#include "libs/geopane/window/window_state.h"

#include "platform/core/constants.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/ui.h"
#include "platform/user/input.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

namespace geopane {

using namespace olza::testkit;

// The host's side of picking: the commands the map window posts.
class CommandSink : public CWnd {
public:
    // Keeps the low word, the command id, and drops any notification code. TRUE marks the command
    // as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        got.push_back(LOWORD(wParam));
        return TRUE;
    }
    // Ids in order of arrival; nothing here empties it, so a test clears it between steps.
    std::vector<UINT> got;
};

// Every pixel of a client area, to tell that an overlay left nothing behind.
inline std::vector<COLORREF> pixels(HDC dc, int w, int h) {
    std::vector<COLORREF> v;
    // Pixels go in row by row, so (x, y) sits at index y * w + x.
    v.reserve(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v.push_back(GetPixel(dc, x, y));
    return v;
}

class MapWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        olza::mfc_detail::register_wnd_class();
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr));
        m_app.m_pMainWnd = &m_host;
        pump();
    }
    void TearDown() override {
        MapWin_Del();
        // Not every test makes the sink, hence the check. It is a child of the host and so goes
        // first.
        if (m_sink.m_hWnd)
            m_sink.DestroyWindow();
        // Repeats until the call no longer returns 0, so that several open databases would all be
        // closed before the next test.
        while (Mapdb_Cls() == 0) {
        }
        // Cleared before the host is destroyed, so the application never points at a dead window.
        m_app.m_pMainWnd = nullptr;
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
        olza::mfc_delete_temp_maps();
        ScreenTest::TearDown();
    }
    void create(int32_t fresh = 1) {
        // A failed assertion leaves this helper but not the calling test, which would run on
        // without a map window.
        ASSERT_EQ(MapWin_Crt(&m_host, 0, 0, 480, 600, fresh), 0);
        pump();
    }
    MapWnd& wnd() { return *window_state().wnd; }
    MapView& view() { return *window_state().view; }
    COLORREF image_at(int x, int y) { return GetPixel(wnd().image_dc(), x, y); }
    int32_t put_point(int32_t number, double x, double y, int32_t mark = 15) {
        MapPntRec p = testing::fixture_point(number, x, y, mark, 0);
        int32_t id = -1;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The id stays -1 if the store leaves it untouched.
        EXPECT_EQ(MapdbPnt_Put(&id, p), 0);
        return id;
    }
    void command(UINT id) {
        wnd().SendMessage(WM_COMMAND, id, 0);
        pump();
    }

    // The screen and the image as they are now.
    std::pair<std::vector<COLORREF>, std::vector<COLORREF>> snapshot() {
        RECT c;
        wnd().GetClientRect(&c);
        HDC screen = ::GetDC(wnd().m_hWnd);
        auto s = pixels(screen, c.right, c.bottom);
        ::ReleaseDC(wnd().m_hWnd, screen);
        // The screen and the kept image are read over the same client size, so two snapshots can
        // be compared whole with ==.
        return {s, pixels(wnd().image_dc(), c.right, c.bottom)};
    }
    COLORREF screen_at(int x, int y) {
        HDC screen = ::GetDC(wnd().m_hWnd);
        COLORREF c = GetPixel(screen, x, y);
        ::ReleaseDC(wnd().m_hWnd, screen);
        return c;
    }
    POINT pixel_of(double X, double Y) {
        int32_t x, y;
        view().world_to_screen(X, Y, x, y);
        return {x, y};
    }
    void make_sink() {
        // Without WS_VISIBLE the sink hides no map pixels and takes no taps.
        ASSERT_TRUE(m_sink.CreateEx(0, nullptr, u"sink", WS_CHILD, 0, 0, 1, 1, m_host.m_hWnd, nullptr));
        MapWin_EvtWnd(&m_sink);
    }
    POINT to_screen(int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(wnd().m_hWnd, &p);
        return p;
    }
    // Dispatches as the program's loop does: PreTranslateMessage of the target and its parents
    // first.
    void app_pump() {
        // Empties the queue. A message that PreTranslateMessage consumes is neither translated nor
        // dispatched, as with Enter or Escape meant for an open list.
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!m_app.PreTranslateMessage(&m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    }
    void app_key(BYTE vk) {
        olza::input_key_down(vk);
        olza::input_key_up(vk);
        app_pump();
    }
    void down(int x, int y) {
        advance(1000); // two taps at one place are no double tap
        POINT p = to_screen(x, y);
        olza::input_stylus_down(p.x, p.y);
        pump();
    }
    void move(int x, int y) {
        POINT p = to_screen(x, y);
        olza::input_stylus_move(p.x, p.y);
        pump();
    }
    void up(int x, int y) {
        POINT p = to_screen(x, y);
        olza::input_stylus_up(p.x, p.y);
        pump();
    }
    void tap_map(int x, int y) {
        down(x, y);
        up(x, y);
    }
    void drag(int x1, int y1, int x2, int y2) {
        down(x1, y1);
        // A single move straight to the end stands for the whole path; the release is at the same
        // place.
        move(x2, y2);
        up(x2, y2);
    }

    CWinApp m_app{u"map"};
    CommandSink m_sink;
    CWnd m_host;
};

} // namespace geopane
