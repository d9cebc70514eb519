// The painters on memory bitmaps: the one-pixel frame and its failure, and the transparent
// bitmap with and without key-coloured pixels.

#include "shell/tstab/ts_paint.h"

#include "platform/gdi/gdi.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace olza::tstab {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A memory DC with a 12 x 12 bitmap filled with one colour.
class Canvas {
public:
    // The object selected before the bitmap is kept in m_old because the destructor has to put it
    // back before the bitmap can be deleted.
    explicit Canvas(COLORREF fill) {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(12, 12, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(RECT{0, 0, 12, 12}, fill);
    }
    ~Canvas() {
        // GDI does not delete a bitmap that is still selected into a DC, so the old object goes
        // back first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(const RECT& r, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
    }
    HDC dc() const { return m_dc; }
    // The bitmap itself, taken out of the DC for drawing elsewhere.
    HBITMAP Release() {
        // A bitmap can be selected into only one DC at a time, so it has to leave this one before
        // another can draw from it. The Canvas still owns the handle and deletes it in its
        // destructor, so the handle is good only while the Canvas lives.
        SelectObject(m_dc, m_old);
        return m_bitmap;
    }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

using TsPaintTest = testkit::DeviceTest;

TEST_F(TsPaintTest, FrameIsOnePixelRoundTheRectangle) {
    Canvas canvas(kWhite);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    EXPECT_NE(DrawFrameRect(canvas.dc(), RECT{2, 2, 8, 8}, black), 0);
    // Right and bottom of a RECT are exclusive: for {2, 2, 8, 8} the frame runs along columns and
    // rows 2 and 7. (3, 3) and (6, 6) are the inner corners and must stay white, as must (1, 1)
    // and (8, 8) just outside.
    const struct {
        int x, y;
        COLORREF colour;
    } pixels[] = {{2, 2, kBlack}, {7, 2, kBlack}, {7, 7, kBlack}, {2, 7, kBlack}, {5, 2, kBlack},
                  {3, 3, kWhite}, {6, 6, kWhite}, {8, 8, kWhite}, {1, 1, kWhite}};
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(TsPaintTest, FrameStopsAtTheFirstFailedFill) {
    Canvas canvas(kWhite);
    // The null brush makes the fill fail, and the result must be 0. Row 2 would hold the top edge
    // and (7, 5) lies on the right edge.
    EXPECT_EQ(DrawFrameRect(canvas.dc(), RECT{2, 2, 8, 8}, nullptr), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(canvas.at(i, 2), kWhite) << "nothing drawn at " << i;
    EXPECT_EQ(canvas.at(7, 5), kWhite);
}

TEST_F(TsPaintTest, TransparentBitmapLeavesOnlyTheKeyColourOut) {
    const struct {
        bool key_inside;
        bool all_key;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key_inside * 2 + c.all_key);
        Canvas source(c.all_key ? kKey : kRed);
        if (c.key_inside)
            source.Fill(RECT{4, 4, 8, 8}, kKey);
        HBITMAP bitmap = source.Release();
        const RECT size = GetBitmapSize(bitmap);
        EXPECT_EQ(size.right, 12);
        EXPECT_EQ(size.bottom, 12);
        Canvas target(kWhite);
        // The black top row tells a skipped pixel from one painted white: with an all-key source
        // (5, 0) must still be black.
        target.Fill(RECT{0, 0, 12, 1}, kBlack);
        DrawTransparentBitmap(target.dc(), 0, 0, 12, 12, bitmap, kKey);
        const COLORREF drawn = c.all_key ? kWhite : kRed;
        EXPECT_EQ(target.at(1, 5), drawn);
        EXPECT_EQ(target.at(5, 0), c.all_key ? kBlack : kRed);
        EXPECT_EQ(target.at(5, 5), c.key_inside || c.all_key ? kWhite : kRed) << "the key shows through";
        // Canvas sets no background colour, so white is the DC's default and must be in force
        // again after the drawing.
        EXPECT_EQ(GetBkColor(target.dc()), kWhite);
    }
}

} // namespace
} // namespace olza::tstab
