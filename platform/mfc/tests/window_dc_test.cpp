// The window DCs: CPaintDC in WM_PAINT, CClientDC and CWindowDC outside it, checked on the
// composed screen at named pixels.

#include "window_test.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"
#include "platform/mfc/wnd.h"

namespace olza::test {
namespace {

constexpr COLORREF kDcRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);

class Painted : public CWnd {
public:
    int m_paints = 0;
    RECT m_paint_rect{};

protected:
    // CPaintDC begins the paint when constructed and ends it when destroyed, which validates the
    // window. Without it the window would stay invalid and WM_PAINT would come again.
    void OnPaint() {
        CPaintDC dc(this);
        ++m_paints;
        m_paint_rect = dc.m_ps.rcPaint;
        // The right and bottom edges are exclusive: the fill covers x 10 to 29 and y 10 to 19.
        dc.FillSolidRect(CRect(10, 10, 30, 20), kDcRed);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Painted, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

struct Pixel {
    const char* what;
    int x;
    int y;
    COLORREF colour;
};

// Coordinates are screen pixels, so callers add the window's or the client area's origin
// themselves.
void expect_pixels(std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(line("%s (%d, %d)", p.what, p.x, p.y));
        EXPECT_EQ(screen_pixel(p.x, p.y), p.colour);
    }
}

using WindowDcTest = MfcWindowTest;

TEST_F(WindowDcTest, PaintDcDrawsInWmPaintAndValidates) {
    Painted wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 100, 50, 60, 40, nullptr, nullptr));
    mfc_pump_until_idle();
    EXPECT_EQ(wnd.m_paints, 1);
    EXPECT_EQ(CRect(wnd.m_paint_rect), CRect(0, 0, 60, 40));
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The popup has no border or caption, so client (0, 0) is screen (100, 50). The fill's last
    // pixel (29, 19) is therefore at (129, 69), and x 130 and y 70 are just outside it.
    expect_pixels({
        {"fill's top-left", 110, 60, kDcRed},
        {"fill's bottom-right", 129, 69, kDcRed},
        {"right of the fill", 130, 65, window},
        {"below the fill", 115, 70, window},
        {"window's corner", 100, 50, window},
    });
    // Validated: nothing more to paint until something is invalidated.
    mfc_pump_until_idle();
    EXPECT_EQ(wnd.m_paints, 1);
    // Only the invalid part is reported in rcPaint, so the second paint sees 5 by 5 pixels instead
    // of the whole window.
    wnd.InvalidateRect(CRect(0, 0, 5, 5), FALSE);
    mfc_pump_until_idle();
    EXPECT_EQ(wnd.m_paints, 2);
    EXPECT_EQ(CRect(wnd.m_paint_rect), CRect(0, 0, 5, 5));
}

TEST_F(WindowDcTest, ClientAndWindowDcsDrawOutsidePaintAndGiveTheDcBack) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"框", WS_POPUP | WS_VISIBLE | WS_CAPTION, 20, 20, 120, 80, nullptr,
                             nullptr));
    // Lets the window's own first painting finish, since it would otherwise cover what is drawn
    // below.
    mfc_pump_until_idle();
    CRect client;
    wnd.GetClientRect(&client);
    CPoint origin(0, 0);
    // The caption moves the client area away from the window's corner, so its screen position has
    // to be asked for.
    wnd.ClientToScreen(&origin);
    {
        CClientDC dc(&wnd);
        ASSERT_NE(dc.m_hDC, nullptr);
        dc.FillSolidRect(CRect(0, 0, 4, 4), kBlue);
    }
    {
        CWindowDC dc(&wnd);
        ASSERT_NE(dc.m_hDC, nullptr);
        // A window DC counts from the window's corner, caption included, so (0, 0) is screen (20,
        // 20).
        dc.SetPixel(0, 0, kGreen);
    }
    expect_pixels({
        {"client's top-left", origin.x, origin.y, kBlue},
        {"client (3, 3)", origin.x + 3, origin.y + 3, kBlue},
        {"client (4, 4)", origin.x + 4, origin.y + 4, GetSysColor(COLOR_WINDOW)},
        {"window's top-left", 20, 20, kGreen},
    });
}

} // namespace
} // namespace olza::test
