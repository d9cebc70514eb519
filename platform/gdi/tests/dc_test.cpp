// Device contexts and objects: stock objects, selection, deletion rules, saved states,
// attributes and device capabilities.

#include "dib_canvas.h"

#include "platform/gdi/gdi_settings.h"

#include <thread>

using namespace olza::test;
using olza::GdiObject;
using olza::UniqueDc;

namespace {

// DeleteObject reports success on a stock object but leaves it alive, so its return value alone
// cannot prove anything here. The size query with GetObject afterwards shows that the handle still
// works.
TEST(StockObjects, SameHandleEveryTimeAndNeverDeleted) {
    const int indices[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,     NULL_BRUSH,
                           WHITE_PEN,   BLACK_PEN,    NULL_PEN,   SYSTEM_FONT,  DEFAULT_GUI_FONT};
    for (int i : indices) {
        SCOPED_TRACE(i);
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(GetStockObject(i), h);
        EXPECT_TRUE(DeleteObject(h));
        EXPECT_GT(GetObject(h, 0, nullptr), 0) << "still alive";
    }
    // Two names for one index, so the handles must be equal.
    EXPECT_EQ(GetStockObject(HOLLOW_BRUSH), GetStockObject(NULL_BRUSH));
    SetLastError(0xdeadbeef);
    // Index 9 is a gap in the stock numbering, between NULL_PEN (8) and OEM_FIXED_FONT (10). It
    // gives null and an error, not a neighbouring object.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    LOGBRUSH lb{};
    GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
}

// A new memory DC starts with the stock black pen, white brush and system font. SelectObject finds
// the slot from the kind of the handle and returns what was in that slot, so selecting the brush
// does not disturb the pen.
TEST(SelectObject, ReturnsThePreviousObjectOfTheSameKind) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, kRed));
    GdiObject<HBRUSH> brush(CreateSolidBrush(kBlue));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, pen.get()), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush.get()), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), static_cast<HGDIOBJ>(pen.get()));
    // Putting the stock objects back also frees pen and brush. Their wrappers are declared after
    // dc and so are destroyed before it, and an object still selected cannot be deleted.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), static_cast<HGDIOBJ>(pen.get()));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), static_cast<HGDIOBJ>(brush.get()));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x4321)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The inner block ends the life of dc before the count is taken again, so the last check catches
// an object or DC that leaked on the way, including after the two refused deletions.
TEST(DeleteObject, FailsWhileSelectedAndWorksAfter) {
    const size_t before = olza::gdi_object_count();
    {
        UniqueDc dc(CreateCompatibleDC(nullptr));
        HPEN pen = CreatePen(PS_SOLID, 1, kRed);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
        HGDIOBJ old_pen = SelectObject(dc, pen);
        HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
        // A refused deletion must leave the object usable: the same two handles are deleted
        // successfully once the old pen and bitmap are back in the DC.
        EXPECT_FALSE(DeleteObject(pen));
        EXPECT_FALSE(DeleteObject(bitmap));
        SelectObject(dc, old_pen);
        SelectObject(dc, old_bitmap);
        EXPECT_TRUE(DeleteObject(pen));
        EXPECT_TRUE(DeleteObject(bitmap));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(DeleteObject(pen)) << "already gone";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        // Deleting the DC releases what it held, without deleting it.
        HBRUSH brush = CreateSolidBrush(kGreen);
        // The brush is never deselected by hand. Were it still counted as selected after DeleteDC,
        // the DeleteObject that follows would fail.
        HDC other = CreateCompatibleDC(nullptr);
        SelectObject(other, brush);
        EXPECT_TRUE(DeleteDC(other));
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(dc.get()))) << "a DC is not an object";
    }
    EXPECT_EQ(olza::gdi_object_count(), before);
}

// Handles just looked up (and so remembered by the look-up) are invalid the moment they are
// deleted, here or in another thread, and the DC's memory goes with its handle.
TEST(DeleteObject, AHandleJustUsedIsGoneAtOnce) {
    // Raw handles are used here because the test deletes them itself, partly in other threads, and
    // then goes on using the dead values.
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HPEN other = CreatePen(PS_SOLID, 1, kBlue);
    // Selecting pen, other, pen and then drawing looks both pens up several times, which gives a
    // remembered look-up the chance to go stale. The old pen goes back afterwards because a
    // selected pen cannot be deleted.
    HGDIOBJ old = SelectObject(dc, pen);
    SelectObject(dc, other);
    SelectObject(dc, pen);
    const POINT line[] = {{0, 0}, {1, 1}};
    EXPECT_TRUE(Polyline(dc, line, 2));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    SetLastError(0);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_NE(SelectObject(dc, other), nullptr) << "the other pen is still there";
    SelectObject(dc, old);
    // The join makes the deletion complete before this thread tries the handle again. What this
    // thread remembered of other must not outlive a deletion done elsewhere.
    std::thread([&] { EXPECT_TRUE(DeleteObject(other)); }).join();
    EXPECT_EQ(SelectObject(dc, other), nullptr) << "deleted in another thread";
    std::thread([&] { EXPECT_TRUE(DeleteDC(dc)); }).join();
    // The DC was used by this thread just before, yet drawing must fail with an invalid handle and
    // not reach the freed DC.
    EXPECT_FALSE(Polyline(dc, line, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A bitmap held by a is refused by b with null, while selecting it into a again is allowed and
// returns the bitmap itself as the previous object. Once a takes its old bitmap back, b accepts
// it.
TEST(SelectObject, ABitmapGoesIntoOneMemoryDcAtATime) {
    UniqueDc a(CreateCompatibleDC(nullptr));
    UniqueDc b(CreateCompatibleDC(nullptr));
    GdiObject<HBITMAP> bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
    HGDIOBJ old = SelectObject(a, bitmap.get());
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(SelectObject(b, bitmap.get()), nullptr);
    EXPECT_EQ(SelectObject(a, bitmap.get()), static_cast<HGDIOBJ>(bitmap.get())) << "again into the same DC";
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bitmap.get()), nullptr);
    SelectObject(b, old);
}

// A new bitmap is black wherever it is first reached: by a read, a blit from it, a partial
// fill or a fill held back by a clip. Only a fill of every pixel may skip the black.
TEST(CreateCompatibleBitmap, BlackUntilPainted) {
    // Two sample points tell the cases apart. (3, 2) lies inside the 10 x 10 part fill and the
    // clip of x < 12; (20, 10) lies outside both, so it turns to the fill colour only when the
    // whole 24 x 16 bitmap is painted.
    const COLORREF fill = RGB(10, 200, 30);
    struct Case {
        const char* what;
        RECT fill_rect; // logical; empty: no fill
        bool clipped;   // the fill under a clip of the left half
        COLORREF at_3_2;
        COLORREF at_20_10;
    };
    const Case cases[] = {
        {"read at once", {0, 0, 0, 0}, false, kBlack, kBlack},
        {"part filled", {0, 0, 10, 10}, false, fill, kBlack},
        {"whole filled", {0, 0, 24, 16}, false, fill, fill},
        {"more than whole filled", {-5, -5, 50, 50}, false, fill, fill},
        {"whole fill held back by a clip", {0, 0, 24, 16}, true, fill, kBlack},
    };
    // Bitmaps are made compatible with this canvas because it holds a 32-bit bitmap. A fresh
    // memory DC would give monochrome ones, which could not store the fill colour.
    DibCanvas window(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(window.dc(), 24, 16));
        UniqueDc memory(CreateCompatibleDC(window.dc()));
        HGDIOBJ old = SelectObject(memory, bitmap.get());
        // SelectClipRgn works on a copy of the region, so left may be destroyed at the end of this
        // block while the clip stays in force for the fill.
        if (c.clipped) {
            GdiObject<HRGN> left(CreateRectRgn(0, 0, 12, 16));
            SelectClipRgn(memory, left.get());
        }
        if (c.fill_rect.right > c.fill_rect.left) {
            GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
            FillRect(memory, &c.fill_rect, brush.get());
        }
        // The clip has to go before the reads: GetPixel outside the clip gives CLR_INVALID, and a
        // clipped-out (20, 10) could not be checked for black.
        SelectClipRgn(memory, nullptr);
        EXPECT_EQ(GetPixel(memory, 3, 2), c.at_3_2);
        EXPECT_EQ(GetPixel(memory, 20, 10), c.at_20_10);
        // What a blit out of it carries.
        DibCanvas copy(24, 16, kRed);
        BitBlt(copy.dc(), 0, 0, 24, 16, memory, 0, 0, SRCCOPY);
        EXPECT_EQ(copy.at(20, 10), c.at_20_10);
        SelectObject(memory, old);
    }
    // Blitted from before it was ever selected for drawing.
    GdiObject<HBITMAP> fresh(CreateCompatibleBitmap(window.dc(), 8, 8));
    // Here BitBlt is the first access to the pixels, with no GetPixel or fill before it. The
    // target starts red, so a blit that copied nothing would show as red, not black.
    UniqueDc memory(CreateCompatibleDC(window.dc()));
    HGDIOBJ old = SelectObject(memory, fresh.get());
    DibCanvas copy(8, 8, kRed);
    BitBlt(copy.dc(), 0, 0, 8, 8, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(copy.at(7, 7), kBlack);
    SelectObject(memory, old);
}

// The bitmap takes the format of what the DC holds, and a new memory DC holds a monochrome one.
// Rows are padded to 16 bits: 8 pixels at 1 bit need one byte but take 2, and at 32 bits they take
// 32. bmBits is null because this is no DIB section.
TEST(CreateCompatibleBitmap, MonochromeForANewMemoryDc) {
    UniqueDc memory(CreateCompatibleDC(nullptr));
    GdiObject<HBITMAP> mono(CreateCompatibleBitmap(memory, 8, 4));
    BITMAP bm{};
    ASSERT_EQ(GetObject(mono.get(), sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    EXPECT_EQ(bm.bmBits, nullptr);
    DibCanvas colour_dc(4, 4);
    GdiObject<HBITMAP> colour(CreateCompatibleBitmap(colour_dc.dc(), 8, 4));
    GetObject(colour.get(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidthBytes, 32);
    // Drawing into the monochrome bitmap stores black or white.
    HGDIOBJ old = SelectObject(memory, mono.get());
    // SetPixel returns the colour actually stored, not the one asked for: the light grey becomes
    // white and pure red becomes black.
    EXPECT_EQ(SetPixel(memory, 0, 0, RGB(200, 180, 190)), kWhite);
    EXPECT_EQ(SetPixel(memory, 1, 0, RGB(255, 0, 0)), kBlack);
    SelectObject(memory, old);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CreateCompatibleBitmap(memory, -1, 4), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Saves nest and are numbered from 1. Level 1 holds red text, the red pen and position (3, 4);
// level 2 holds green text, the blue pen and (9, 9).
TEST(SaveDc, RestoresAttributesObjectsAndPosition) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    GdiObject<HPEN> red(CreatePen(PS_SOLID, 1, kRed));
    GdiObject<HPEN> blue(CreatePen(PS_SOLID, 1, kBlue));
    SetTextColor(dc, kRed);
    SelectObject(dc, red.get());
    MoveToEx(dc, 3, 4, nullptr);
    const int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    SetTextColor(dc, kGreen);
    SetBkMode(dc, TRANSPARENT);
    SetROP2(dc, R2_XORPEN);
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    SelectObject(dc, blue.get());
    MoveToEx(dc, 9, 9, nullptr);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, kBlack);
    // A negative argument counts back from the newest save, so -1 returns to level 2 and green
    // text. A positive one names a level: restoring first returns to level 1 and uses up that save
    // as well.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), kGreen);
    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetTextAlign(dc), static_cast<UINT>(TA_LEFT | TA_TOP));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), static_cast<HGDIOBJ>(red.get()));
    POINT p{};
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    // Neither the DC nor a remaining saved state holds the blue pen any more. release hands the
    // pen over, so the wrapper does not delete it a second time.
    EXPECT_TRUE(DeleteObject(blue.release())) << "no longer selected after the restore";
    EXPECT_FALSE(RestoreDC(dc, -1)) << "nothing left to restore";
    EXPECT_FALSE(RestoreDC(dc, 0));
    SelectObject(dc, GetStockObject(BLACK_PEN));
}

// The first call of each setter also pins the default of a new DC: white background, black text,
// OPAQUE, left alignment and BLACKONWHITE.
TEST(Attributes, SettersReturnThePreviousValue) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    EXPECT_EQ(SetBkColor(dc, kRed), kWhite);
    EXPECT_EQ(SetBkColor(dc, kBlue), kRed);
    EXPECT_EQ(SetTextColor(dc, kGreen), kBlack);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    // 7 is no background mode, so the call returns 0 instead of a previous mode.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetTextAlign(dc, TA_RIGHT), static_cast<UINT>(TA_LEFT));
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetBkColor(nullptr, kRed), CLR_INVALID);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(GetDeviceCaps, ScreenSettingsAndSurfaceSize) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 184) << "the device's VGA screen";
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 640);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    // The settings are read when GetDeviceCaps is called, so a DC created earlier sees the change.
    // The millimetre size is worked out from them: 240 / 96 * 25.4 = 63.5, rounded to 64.
    olza::set_screen_caps(olza::ScreenCaps{240, 320, 96});
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 64) << "240 pixels at 96 DPI in millimetres";
    // The settings are shared beyond this DC. Without putting the defaults back, later tests would
    // run with a 240 x 320 screen.
    olza::set_screen_caps(olza::ScreenCaps{});
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHBLT, RC_STRETCHBLT);
}

TEST(GetObject, PenFontAndSizes) {
    GdiObject<HPEN> pen(CreatePen(PS_DASH, 1, kRed));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen.get(), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnColor, kRed);
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    std::u16string_view face = u"ＭＳ ゴシック";
    // copy writes no terminator. The name still ends properly because lf was zeroed and the seven
    // characters leave room in lfFaceName.
    face.copy(lf.lfFaceName, face.size());
    GdiObject<HFONT> font(CreateFontIndirect(&lf));
    LOGFONTW back{};
    EXPECT_EQ(GetObject(font.get(), sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(std::u16string_view(back.lfFaceName), face);
    // A null buffer asks only for the size needed.
    EXPECT_EQ(GetObject(font.get(), 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(0x77), sizeof lp, &lp), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Three pixels fit in one byte, but a row takes two, so row 1 starts at bits[2]. The highest bit
// is the leftmost pixel and a set bit reads as white: 0x40 is 0100 0000, which makes (1, 1) white
// and (0, 1) black.
TEST(CreateBitmap, MonochromeBitsRowsPaddedTo16Bits) {
    const uint8_t bits[] = {0xC0, 0x00, 0x40, 0x00}; // row 0: 1 1 0; row 1: 0 1 0
    GdiObject<HBITMAP> mono(CreateBitmap(3, 2, 1, 1, bits));
    UniqueDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc, mono.get());
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 2, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, 0, 1), kBlack);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    SelectObject(dc, old);
    // Needs the SelectObject above first: only with its original bitmap back does the DC hold the
    // stock bitmap that a 0 x 0 request returns.
    EXPECT_EQ(CreateBitmap(0, 0, 1, 1, nullptr), GetCurrentObject(dc, OBJ_BITMAP))
        << "the 1 x 1 stock bitmap";
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr) << "one plane only";
}

} // namespace
