// The colour banner drawn into a small DIB: fill by state, the black one-pixel frame, the
// window text centred in white, and the device context left as it was found.

#include "libs/formkit/color_indicator.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/objects.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace olza::formkit {
namespace {

constexpr int kW = 60;
constexpr int kH = 20;

// Draws the indicator into a memory bitmap by calling DrawItem directly, so pixels can be read
// back without depending on what the screen shows.
class ColorIndicatorTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        ASSERT_TRUE(
            m_indicator.Create(u"HHH", BS_OWNERDRAW | WS_CHILD, CRect(0, 0, kW, kH), &m_parent, 1000));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kW;
        // A negative height makes the bitmap top-down, with row 0 at the top. At 32 bits per pixel
        // the colours come back exactly instead of being matched to a palette.
        info.bmiHeader.biHeight = -kH;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_dc = CreateCompatibleDC(nullptr);
        // The previous bitmap is kept because a bitmap cannot be deleted while it is selected;
        // TearDown puts it back before the device context goes.
        m_old = SelectObject(m_dc, m_bitmap);
    }
    void TearDown() override {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        m_indicator.DestroyWindow();
        m_parent.DestroyWindow();
        ScreenTest::TearDown();
    }
    void Draw() {
        // Zero-initialising leaves itemState at 0, so the button is drawn as neither pressed,
        // focused nor disabled.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = 1000;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = m_indicator.GetSafeHwnd();
        item.hDC = m_dc;
        item.rcItem = {0, 0, kW, kH};
        m_indicator.DrawItem(&item);
    }

    CWnd m_parent;
    ColorIndicator m_indicator;
    GdiObject<HBITMAP> m_bitmap;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(ColorIndicatorTest, FillsByStateFramesInBlackAndCentresWhiteText) {
    // The last case, state 7, expects the same red fill as kRed.
    const struct {
        uint8_t state;
        COLORREF fill;
    } cases[] = {{ColorIndicator::kRed, RGB(255, 0, 0)},
                 {ColorIndicator::kGreen, RGB(0, 192, 0)},
                 {ColorIndicator::kBlue, RGB(0, 0, 255)},
                 {7, RGB(255, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        m_indicator.m_state = c.state;
        Draw();
        for (int x = 0; x < kW; ++x) {
            EXPECT_EQ(GetPixel(m_dc, x, 0), RGB(0, 0, 0)) << x;
            EXPECT_EQ(GetPixel(m_dc, x, kH - 1), RGB(0, 0, 0)) << x;
        }
        for (int y = 0; y < kH; ++y) {
            EXPECT_EQ(GetPixel(m_dc, 0, y), RGB(0, 0, 0)) << y;
            EXPECT_EQ(GetPixel(m_dc, kW - 1, y), RGB(0, 0, 0)) << y;
        }
        // Inside the frame: the fill, and the text in white only, its box centred.
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1, fills = 0;
        for (int y = 1; y < kH - 1; ++y)
            for (int x = 1; x < kW - 1; ++x) {
                const COLORREF p = GetPixel(m_dc, x, y);
                if (p == c.fill) {
                    ++fills;
                    continue;
                }
                // All three channels must reach 224 to count as white. A blend of text and red
                // fill such as (255, 120, 120) is skipped, so soft edges do not widen the box.
                if (GetRValue(p) < 224 || GetGValue(p) < 224 || GetBValue(p) < 224)
                    continue; // the text's smoothed edge
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        // The interior is 58 by 18, or 1044 pixels, and more than 522 of them must be exactly the
        // fill colour.
        EXPECT_GT(fills, (kW - 2) * (kH - 2) / 2);
        ASSERT_GE(right, 0) << "no white text";
        // A centred box has left + right equal to 59, for example 20 and 39. The sum moves by two
        // for each pixel of shift, so a tolerance of 3 allows 1.5 pixels.
        EXPECT_NEAR(left + right, kW - 1, 3);
        // Vertically the sum should be near 19, with 2.5 pixels of play: capitals have no
        // descenders, so they need not sit in the middle of the font's line height.
        EXPECT_NEAR(top + bottom, kH - 1, 5);
    }
}

TEST_F(ColorIndicatorTest, LeavesTheDeviceContextsColoursAndModeAsFound) {
    // These colours differ from a new device context's black and white, so resetting to the
    // defaults instead of restoring would fail.
    SetTextColor(m_dc, RGB(1, 2, 3));
    SetBkColor(m_dc, RGB(4, 5, 6));
    SetBkMode(m_dc, OPAQUE);
    m_indicator.m_state = ColorIndicator::kBlue;
    Draw();
    EXPECT_EQ(GetTextColor(m_dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkColor(m_dc), RGB(4, 5, 6));
    EXPECT_EQ(GetBkMode(m_dc), OPAQUE);
    // Drawn transparently: no text background of the DC's colour inside.
    for (int y = 1; y < kH - 1; ++y)
        for (int x = 1; x < kW - 1; ++x)
            ASSERT_NE(GetPixel(m_dc, x, y), RGB(4, 5, 6)) << x << "," << y;
}

TEST_F(ColorIndicatorTest, ItsParentPassesThePaintingBackToIt) {
    m_indicator.m_state = ColorIndicator::kGreen;
    // The child was created without WS_VISIBLE, and a hidden window is not painted. UpdateWindow
    // then paints at once: the draw request goes to the parent, a plain CWnd, which reflects it to
    // the button.
    m_indicator.ShowWindow(SW_SHOW);
    m_indicator.UpdateWindow();
    HDC screen = GetDC(m_indicator.GetSafeHwnd());
    // (3, 3) lies inside the frame near the corner, away from the centred text; (0, 0) is on the
    // frame.
    EXPECT_EQ(GetPixel(screen, 3, 3), RGB(0, 192, 0));
    EXPECT_EQ(GetPixel(screen, 0, 0), RGB(0, 0, 0));
    ReleaseDC(m_indicator.GetSafeHwnd(), screen);
}

} // namespace
} // namespace olza::formkit
