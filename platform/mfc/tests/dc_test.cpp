/*
 * Draws through the device-context and drawing-object wrappers on a small in-memory bitmap and
 * reads single pixels back, so the expected result is an exact colour at a point. Most tests share
 * a fixture that selects the bitmap before the test body, takes it out afterwards and compares the
 * number of live drawing objects with the count taken at the start. Tests that select local pens,
 * brushes, fonts or bitmaps therefore put the old object back before the locals are destroyed. The
 * last tests leave the canvas aside and check the handle-to-wrapper lookup and bitmap loading
 * through a replaceable hook.
 */
#include "platform/mfc/dc.h"

#include "platform/mfc/hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// Half-strength green keeps the XOR results apart: with red it gives (255, 128, 0), which is none
// of the colours named here.
constexpr COLORREF kGreen = RGB(0, 128, 0);

// A 40 x 30 colour bitmap selected into a memory DC, white to start with.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counted before the fixture makes its own DC and bitmap, so TearDown can demand the same
        // number once both are gone.
        m_objects_before = olza::gdi_object_count();
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateBitmap(40, 30, 1, 32, nullptr));
        m_old_bitmap = m_dc.SelectObject(&m_bitmap);
        ASSERT_NE(m_old_bitmap, nullptr);
        // CreateBitmap got no initial bits, so this fill is what gives each test a known start.
        m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
    }

    void TearDown() override {
        // The order matters: a bitmap cannot be deleted while it is selected, so the old one goes
        // back first. The wrapper behind m_old_bitmap may be a temporary that the next call frees,
        // so it must not be used after that.
        m_dc.SelectObject(m_old_bitmap);
        olza::mfc_delete_temp_maps();
        m_bitmap.DeleteObject();
        m_dc.DeleteDC();
        EXPECT_EQ(olza::gdi_object_count(), m_objects_before) << "a drawing object leaked";
    }

    struct Pixel {
        const char* what;
        int x;
        int y;
        COLORREF colour;
    };
    // Both traces are in force during the comparison, so a failure names the point and its
    // coordinates. A mismatch does not stop the rest of the list.
    void expect_pixels(std::initializer_list<Pixel> pixels) {
        for (const auto& p : pixels) {
            SCOPED_TRACE(p.what);
            // Two ints of at most 11 characters, four characters of punctuation and the terminator
            // make 27, which fits.
            char where[32];
            std::snprintf(where, sizeof where, "(%d, %d)", p.x, p.y);
            SCOPED_TRACE(where);
            EXPECT_EQ(m_dc.GetPixel(p.x, p.y), p.colour);
        }
    }

    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old_bitmap = nullptr;
    size_t m_objects_before = 0;
};

TEST_F(CanvasTest, RectangleWithPenAndBrushAtNamedPixels) {
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* old_pen = m_dc.SelectObject(&pen);
    CBrush* old_brush = m_dc.SelectObject(&brush);
    // The right and bottom edges are exclusive: columns 5 to 14 and rows 5 to 11 are drawn, so the
    // outline shows at x = 14 and y = 11, while x = 15 and y = 12 stay white.
    EXPECT_TRUE(m_dc.Rectangle(CRect(5, 5, 15, 12)));
    // The pen and brush are locals whose destructors delete their handles, so both have to leave
    // the DC first.
    m_dc.SelectObject(old_brush);
    m_dc.SelectObject(old_pen);
    expect_pixels({
        {"top-left corner", 5, 5, kRed},
        {"right edge inside", 14, 8, kRed},
        {"bottom edge inside", 10, 11, kRed},
        {"inside", 10, 8, kBlue},
        {"right of the box", 15, 8, kWhite},
        {"below the box", 10, 12, kWhite},
    });
}

TEST_F(CanvasTest, SelectObjectReturnsThePreviousWrapper) {
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 1, kBlue);
    CPen* first = m_dc.SelectObject(&red);
    ASSERT_NE(first, nullptr); // the stock pen, in a temporary wrapper
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(m_dc.SelectObject(&blue), &red); // the attached wrapper itself
    EXPECT_EQ(m_dc.GetCurrentPen(), &blue);
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(first->m_hObject)), first); // same temporary until idle
    // The temporary wrapper is still valid here because nothing has cleared the temporary maps
    // since SelectObject returned it.
    m_dc.SelectObject(first);
    EXPECT_EQ(m_dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));

    // A selected object cannot be deleted; once deselected it can.
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = -12;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old_font = m_dc.SelectObject(&font);
    EXPECT_EQ(m_dc.GetCurrentFont(), &font);
    m_dc.SelectObject(old_font);
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_EQ(font.m_hObject, nullptr);
    // The first delete cleared m_hObject, so there is no handle left to delete and the call
    // reports failure.
    EXPECT_FALSE(font.DeleteObject());
}

TEST_F(CanvasTest, StockObjectsAndNullBrush) {
    // The default brush is white, so on a white canvas a filled interior could not be told from an
    // untouched one.
    m_dc.FillSolidRect(CRect(0, 0, 40, 30), kGreen);
    CGdiObject* old = m_dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(old, nullptr);
    m_dc.Rectangle(2, 2, 10, 10);
    m_dc.SelectObject(old);
    expect_pixels({{"outline", 2, 2, kBlack}, {"inside stays", 5, 5, kGreen}});
}

TEST_F(CanvasTest, FillSolidRectLeavesTheBackgroundColourSet) {
    m_dc.SetBkColor(kWhite);
    // This overload takes a position and a size: 3 x 2 from (1, 1) covers columns 1 to 3 and rows
    // 1 to 2, which makes (4, 2) and (1, 3) the first pixels outside.
    m_dc.FillSolidRect(1, 1, 3, 2, kRed);
    EXPECT_EQ(m_dc.GetBkColor(), kRed);
    expect_pixels({{"inside", 3, 2, kRed}, {"right", 4, 2, kWhite}, {"below", 1, 3, kWhite}});
}

TEST_F(CanvasTest, Draw3dRectEdges) {
    m_dc.Draw3dRect(CRect(10, 10, 20, 18), kRed, kBlue);
    expect_pixels({
        {"top-left corner", 10, 10, kRed},
        {"top edge", 15, 10, kRed},
        {"left edge", 10, 14, kRed},
        {"top-right corner belongs to the right edge", 19, 10, kBlue},
        {"bottom-left corner belongs to the bottom edge", 10, 17, kBlue},
        {"bottom-right corner", 19, 17, kBlue},
        {"inside", 15, 14, kWhite},
        {"outside right", 20, 14, kWhite},
    });
}

// The upper-right quarter of the ellipse filling the canvas, from its east point round to its
// north point: the curve alone, the slice, or the part cut off by the chord.
TEST_F(CanvasTest, ArcPieAndChordDrawTheQuarterBetweenTheirPoints) {
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* old_pen = m_dc.SelectObject(&pen);
    CBrush* old_brush = m_dc.SelectObject(&brush);
    const CRect box(0, 0, 40, 30);
    const CPoint east(40, 15);
    const CPoint north(20, 0);
    // The centre is (20, 15) and the chord runs from (40, 15) to (20, 0), so its height at x is
    // 0.75 * (x - 20). At x = 32 that is 9, and (32, 6) lies above it, between chord and curve. At
    // x = 26 it is 4.5, and (26, 10) lies below it, towards the centre. The pie fills both points,
    // the chord only the first, the arc neither.
    struct Case {
        const char* what;
        std::function<BOOL()> draw;
        COLORREF beyond_the_chord; // (32, 6)
        COLORREF inside_the_slice; // (26, 10), on the centre's side of the chord
    };
    const Case cases[] = {
        {"arc", [&] { return m_dc.Arc(0, 0, 40, 30, 40, 15, 20, 0); }, kWhite, kWhite},
        {"pie", [&] { return m_dc.Pie(&box, east, north); }, kBlue, kBlue},
        {"chord", [&] { return m_dc.Chord(&box, east, north); }, kBlue, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous shape, whose red pixels would otherwise be counted again below.
        m_dc.FillSolidRect(0, 0, 40, 30, kWhite);
        EXPECT_TRUE(c.draw());
        expect_pixels({
            {"beyond the chord", 32, 6, c.beyond_the_chord},
            {"inside the slice", 26, 10, c.inside_the_slice},
            {"the other side of the centre", 14, 18, kWhite},
        });
        // The pie also outlines its straight sides, which run through the centre (20, 15), so the
        // quarter is taken one pixel wider on both axes: x from 19 and y up to 16.
        int upper_right = 0;
        int elsewhere = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (m_dc.GetPixel(x, y) == kRed)
                    ++((x >= 19 && y <= 16) ? upper_right : elsewhere);
        EXPECT_GT(upper_right, 10) << "the curve was drawn";
        EXPECT_EQ(elsewhere, 0) << "only the quarter between the points";
    }
    m_dc.SelectObject(old_brush);
    m_dc.SelectObject(old_pen);
}

TEST_F(CanvasTest, XorLineTwiceRestoresEveryPixel) {
    // Half green and half white, so that one line crosses two backgrounds. Red XOR (0, 128, 0) is
    // (255, 128, 0), and red XOR white is (0, 255, 255).
    m_dc.FillSolidRect(0, 0, 20, 30, kGreen);
    CPen pen(PS_SOLID, 1, kRed);
    CPen* old = m_dc.SelectObject(&pen);
    int old_rop = m_dc.SetROP2(R2_XORPEN);
    EXPECT_EQ(old_rop, R2_COPYPEN);
    for (int pass = 0; pass < 2; ++pass) {
        // LineTo leaves the current position at its end point, so each pass has to return to the
        // start to cover the same pixels.
        CPoint previous = m_dc.MoveTo(0, 5);
        (void)previous;
        m_dc.LineTo(39, 5);
        if (pass == 0)
            expect_pixels(
                {{"xor on green", 10, 5, RGB(255, 128, 0)}, {"xor on white", 30, 5, RGB(0, 255, 255)}});
    }
    m_dc.SetROP2(old_rop);
    m_dc.SelectObject(old);
    expect_pixels({{"green again", 10, 5, kGreen}, {"white again", 30, 5, kWhite}});
    EXPECT_EQ(m_dc.GetCurrentPosition(), CPoint(39, 5));
}

TEST_F(CanvasTest, BitBltBetweenMemoryDcs) {
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(&m_dc));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateBitmap(4, 4, 1, 32, nullptr));
    BITMAP info{};
    EXPECT_EQ(picture.GetBitmap(&info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 4);
    CBitmap* old = source.SelectObject(&picture);
    source.FillSolidRect(0, 0, 4, 4, kBlue);
    source.SetPixel(1, 1, kRed);
    EXPECT_TRUE(m_dc.BitBlt(20, 20, 4, 4, &source, 0, 0, SRCCOPY));
    // Each source pixel becomes a 2 x 2 block, so the red one at (1, 1) covers 2 to 3 on both
    // axes, and (8, 8) is the first point past the corner.
    EXPECT_TRUE(m_dc.StretchBlt(0, 0, 8, 8, &source, 0, 0, 4, 4, SRCCOPY));
    // The picture is declared after its DC and so is destroyed before it; it must be deselected by
    // then.
    source.SelectObject(old);
    expect_pixels({
        {"copied", 20, 20, kBlue},
        {"copied red", 21, 21, kRed},
        {"outside the copy", 24, 24, kWhite},
        {"stretched red", 3, 3, kRed},
        {"stretched blue", 0, 0, kBlue},
        {"outside the stretch", 8, 8, kWhite},
    });
}

TEST_F(CanvasTest, TextStaysInsideItsRectangle) {
    CFont font;
    ASSERT_TRUE(
        font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, u"ＭＳ ゴシック"));
    CFont* old = m_dc.SelectObject(&font);
    m_dc.SetBkMode(TRANSPARENT);
    m_dc.SetTextColor(kBlack);
    CString text(u"点A");
    CSize extent = m_dc.GetTextExtent(text);
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    EXPECT_EQ(extent, m_dc.GetTextExtent(text.GetString(), text.GetLength()));
    TEXTMETRIC tm{};
    EXPECT_TRUE(m_dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, extent.cy);

    CRect box(2, 2, 38, 28);
    EXPECT_GT(m_dc.DrawText(text, box, DT_LEFT | DT_TOP | DT_SINGLELINE), 0);
    m_dc.SelectObject(old);
    // Any pixel that is not white counts as dark, so softened glyph edges count too. The inner
    // area is the measured extent placed at the box's corner, not the whole box, which ties what
    // DrawText paints to what GetTextExtent reports.
    int dark_inside = 0;
    int dark_outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside =
                x >= box.left && x < box.left + extent.cx && y >= box.top && y < box.top + extent.cy;
            bool dark = m_dc.GetPixel(x, y) != kWhite;
            (inside ? dark_inside : dark_outside) += dark ? 1 : 0;
        }
    EXPECT_GT(dark_inside, 0);
    EXPECT_EQ(dark_outside, 0);
}

TEST_F(CanvasTest, ClippingAndSavedStates) {
    int saved = m_dc.SaveDC();
    EXPECT_GT(saved, 0);
    m_dc.IntersectClipRect(CRect(0, 0, 10, 10));
    CRect clip;
    m_dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 10, 10));
    // The fill asks for the whole canvas, but only 0 to 9 on each axis passes the clip.
    m_dc.FillSolidRect(0, 0, 40, 30, kRed);
    EXPECT_TRUE(m_dc.RestoreDC(saved));
    m_dc.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 40, 30));
    expect_pixels({{"clipped in", 9, 9, kRed}, {"clipped out", 10, 10, kWhite}});

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(20, 20, 30, 30));
    EXPECT_TRUE(region.PtInRegion(25, 25));
    EXPECT_EQ(m_dc.SelectClipRgn(&region), SIMPLEREGION);
    m_dc.FillSolidRect(0, 0, 40, 30, kBlue);
    m_dc.SelectClipRgn(nullptr);
    // (15, 15) lay outside the earlier 10 x 10 clip as well as this region, so it still has the
    // fixture's white.
    expect_pixels({{"region in", 25, 25, kBlue}, {"region out", 15, 15, kWhite}});
}

TEST(CDCWrappers, FromHandleAttachAndTemporaries) {
    size_t before = olza::gdi_object_count();
    HDC raw = CreateCompatibleDC(nullptr);
    ASSERT_NE(raw, nullptr);
    CDC* temp = CDC::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hDC, raw);
    EXPECT_EQ(CDC::FromHandle(raw), temp);
    olza::mfc_delete_temp_maps(); // the temporary goes, the DC stays
    {
        CDC owner;
        EXPECT_TRUE(owner.Attach(raw));
        EXPECT_EQ(CDC::FromHandle(raw), &owner);
        EXPECT_EQ(owner.Detach(), raw);
        // With the owner detached, the lookup has to make a new temporary wrapper for the same
        // handle.
        EXPECT_NE(CDC::FromHandle(raw), &owner);
        owner.Attach(raw); // the destructor deletes it
    }
    // Drops the temporary made by the lookup after Detach; its DC has already been deleted by the
    // owner.
    olza::mfc_delete_temp_maps();
    EXPECT_EQ(olza::gdi_object_count(), before);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

class CBitmapLoadTest : public ::testing::Test {
protected:
    // The window half of the class library fills the hook when it loads; put it back after.
    void SetUp() override {
        m_saved = olza::mfc_load_bitmap_hook;
        olza::mfc_load_bitmap_hook = nullptr;
    }
    void TearDown() override { olza::mfc_load_bitmap_hook = m_saved; }

    olza::MfcLoadBitmapHook m_saved = nullptr;

    // The resource id arrives as an integer in the pointer argument, so the name is compared as a
    // number and must not be read as text. Ids other than 818 give null, which stands for a
    // missing resource.
    static HBITMAP fake_bitmaps(LPCTSTR name, const void*) {
        if (reinterpret_cast<uintptr_t>(name) == 818)
            return CreateBitmap(8, 6, 1, 32, nullptr);
        return nullptr;
    }
};

TEST_F(CBitmapLoadTest, LoadBitmapFailsUntilTheResourceLayerSetsTheHook) {
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadBitmap(818));
    olza::mfc_load_bitmap_hook = &fake_bitmaps;
    // A hook that finds nothing fails the load but leaves the wrapper empty, so the same object
    // can load 818 next.
    EXPECT_FALSE(bitmap.LoadBitmap(819));
    ASSERT_TRUE(bitmap.LoadBitmap(818));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 6);
}

} // namespace
