// Mix modes and raster operations against their truth tables. With pen or pattern 0xF0/0xCC,
// source 0xCC and destination 0xAA in every channel, each result byte can be read off the
// device's tables.

#include "dib_canvas.h"

using namespace olza::test;
using olza::GdiObject;

namespace {

// Runs each tabled mix mode and raster operation on flat grey canvases and compares the result
// with a byte worked out from the truth table. The operand bytes are chosen so that their bit
// columns run through the combinations of pattern, source and destination, which lets one pixel
// test a whole operation. Grey repeats the byte in the three channels, so a single comparison
// covers them all. LineTo and Rectangle go through SetROP2, while BitBlt and PatBlt take their
// operation as an argument.
COLORREF grey(int v) {
    return RGB(v, v, v);
}

TEST(SetROP2, EveryMixModeOnKnownPenAndDestination) {
    struct Case {
        int mode;
        int expected; // pen 0xCC, destination 0xAA
    };
    // The modes number 1 to 16 in this order and each result is (mode - 1) * 0x11. R2_MASKPEN,
    // mode 9, gives 0xCC & 0xAA = 0x88.
    const Case cases[] = {
        {R2_BLACK, 0x00},      {R2_NOTMERGEPEN, 0x11}, {R2_MASKNOTPEN, 0x22}, {R2_NOTCOPYPEN, 0x33},
        {R2_MASKPENNOT, 0x44}, {R2_NOT, 0x55},         {R2_XORPEN, 0x66},     {R2_NOTMASKPEN, 0x77},
        {R2_MASKPEN, 0x88},    {R2_NOTXORPEN, 0x99},   {R2_NOP, 0xAA},        {R2_MERGENOTPEN, 0xBB},
        {R2_COPYPEN, 0xCC},    {R2_MERGEPENNOT, 0xDD}, {R2_MERGEPEN, 0xEE},   {R2_WHITE, 0xFF}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        DibCanvas c(4, 4, grey(0xAA));
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, grey(0xCC)));
        SelectObject(c.dc(), pen.get());
        SetROP2(c.dc(), k.mode);
        EXPECT_EQ(GetROP2(c.dc()), k.mode);
        MoveToEx(c.dc(), 0, 0, nullptr);
        // A line from column 0 to column 1 paints one pixel, because the end point is left out.
        LineTo(c.dc(), 1, 0);
        EXPECT_EQ(c.at(0, 0), grey(k.expected));
        EXPECT_EQ(c.at(1, 0), grey(0xAA)) << "end point untouched";
        // pen is declared after c and so is destroyed first; GDI objects must not be deleted while
        // selected into a DC.
        SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    }
    DibCanvas c(1, 1);
    // 0 and 17 lie just outside the valid range, and a return of 0 means failure.
    EXPECT_EQ(SetROP2(c.dc(), 0), 0) << "invalid mode";
    EXPECT_EQ(SetROP2(c.dc(), 17), 0);
}

TEST(SetROP2, AppliesToBrushFillsToo) {
    DibCanvas c(8, 8, grey(0xAA));
    GdiObject<HBRUSH> brush(CreateSolidBrush(grey(0xCC)));
    SelectObject(c.dc(), brush.get());
    // Without a pen only the brush touches the canvas, giving 0xCC ^ 0xAA = 0x66 inside.
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SetROP2(c.dc(), R2_XORPEN);
    Rectangle(c.dc(), 0, 0, 6, 6);
    EXPECT_EQ(c.at(2, 2), grey(0x66));
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
}

TEST(BitBlt, EveryListedRasterOperation) {
    struct Case {
        const char* name;
        DWORD rop;
        int expected; // pattern 0xF0, source 0xCC, destination 0xAA
    };
    // The expected byte equals bits 16 to 23 of the operation code, as the last entry shows:
    // 0x000A0329 gives 0x0A. PATPAINT ors the pattern, the inverted source and the destination:
    // 0xF0 | 0x33 | 0xAA = 0xFB.
    const Case cases[] = {{"SRCCOPY", SRCCOPY, 0xCC},         {"SRCPAINT", SRCPAINT, 0xEE},
                          {"SRCAND", SRCAND, 0x88},           {"SRCINVERT", SRCINVERT, 0x66},
                          {"SRCERASE", SRCERASE, 0x44},       {"NOTSRCCOPY", NOTSRCCOPY, 0x33},
                          {"NOTSRCERASE", NOTSRCERASE, 0x11}, {"MERGECOPY", MERGECOPY, 0xC0},
                          {"MERGEPAINT", MERGEPAINT, 0xBB},   {"PATCOPY", PATCOPY, 0xF0},
                          {"PATPAINT", PATPAINT, 0xFB},       {"PATINVERT", PATINVERT, 0x5A},
                          {"DSTINVERT", DSTINVERT, 0x55},     {"BLACKNESS", BLACKNESS, 0x00},
                          {"WHITENESS", WHITENESS, 0xFF},     {"D and not P (0x0A)", 0x000A0329, 0x0A}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DibCanvas dst(4, 4, grey(0xAA));
        DibCanvas src(4, 4, grey(0xCC));
        GdiObject<HBRUSH> pattern(CreateSolidBrush(grey(0xF0)));
        SelectObject(dst.dc(), pattern.get());
        // The block covers columns and rows 1 and 2, so (2, 2) is its last pixel and (3, 3) must
        // keep the background.
        ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, k.rop));
        EXPECT_EQ(dst.at(1, 1), grey(k.expected));
        EXPECT_EQ(dst.at(2, 2), grey(k.expected));
        EXPECT_EQ(dst.at(3, 3), grey(0xAA)) << "outside the block";
        SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
    }
}

TEST(PatBlt, PatternOperationsAndNoSource) {
    DibCanvas c(6, 6, grey(0xAA));
    GdiObject<HBRUSH> pattern(CreateSolidBrush(grey(0xF0)));
    SelectObject(c.dc(), pattern.get());
    // 0xAA ^ 0xF0 = 0x5A, and a second XOR with 0xF0 returns to 0xAA.
    ASSERT_TRUE(PatBlt(c.dc(), 0, 0, 2, 2, PATINVERT));
    EXPECT_EQ(c.at(0, 0), grey(0x5A));
    ASSERT_TRUE(PatBlt(c.dc(), 0, 0, 2, 2, PATINVERT));
    EXPECT_EQ(c.at(1, 1), grey(0xAA)) << "PATINVERT twice restores";
    // Starting at 4 with extent -2 covers columns and rows 2 and 3; 4 itself stays out.
    ASSERT_TRUE(PatBlt(c.dc(), 4, 4, -2, -2, PATCOPY)) << "negative extents count back from x, y";
    EXPECT_EQ(c.at(2, 2), grey(0xF0));
    EXPECT_EQ(c.at(3, 3), grey(0xF0));
    EXPECT_EQ(c.at(4, 4), grey(0xAA));
    // Puts a known value in place so that the error code checked below must come from this PatBlt.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 2, 2, SRCCOPY)) << "a source operation has no source here";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    // Success is still expected with a null brush. Pixel (5, 5) was not reached by the earlier
    // fills, so it still holds the background.
    EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 6, 6, PATCOPY));
    EXPECT_EQ(c.at(5, 5), grey(0xAA)) << "a null brush paints nothing";
}

} // namespace
