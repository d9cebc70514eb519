// Rectangle regions and the clip calls, checked by where FillRect lands.

#include "dib_canvas.h"

using namespace olza::test;
using olza::GdiObject;

namespace {

// Checks region arithmetic and DC clipping on small integer rectangles whose results can be worked
// out by hand. Region results are compared by return code, bounding box and point membership,
// since two different shapes can share a box. The clip tests instead paint a rectangle as large as
// the canvas and count the red pixels that got through. Rectangles are half open throughout: the
// right and bottom coordinates lie outside.
struct Point {
    int x, y;
    bool inside;
};

TEST(CombineRgn, EachModeOnTwoOverlappingSquares) {
    struct Case {
        const char* name;
        int mode;
        int result;
        RECT box;
        std::vector<Point> points;
    };
    // With a covering 0 to 10 and b covering 5 to 15 on both axes, "and" leaves the shared 5 to 10
    // square. "diff" leaves an L whose box is still 0 to 10, because only the lower right quarter
    // is cut away; (9, 2) lies in the remaining arm.
    const Case cases[] = {
        {"and", RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {{7, 7, true}, {2, 2, false}, {12, 12, false}}},
        {"or",
         RGN_OR,
         COMPLEXREGION,
         {0, 0, 15, 15},
         {{2, 2, true}, {12, 12, true}, {12, 2, false}, {7, 7, true}}},
        {"xor", RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {{2, 2, true}, {12, 12, true}, {7, 7, false}}},
        {"diff",
         RGN_DIFF,
         COMPLEXREGION,
         {0, 0, 10, 10},
         {{2, 2, true}, {7, 7, false}, {12, 12, false}, {9, 2, true}}},
        {"copy", RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {{9, 9, true}, {10, 9, false}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GdiObject<HRGN> a(CreateRectRgn(0, 0, 10, 10));
        GdiObject<HRGN> b(CreateRectRgn(5, 5, 15, 15));
        // CombineRgn needs an existing destination region and replaces its contents, so an empty
        // one is enough.
        GdiObject<HRGN> d(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.result);
        RECT box{};
        EXPECT_EQ(GetRgnBox(d, &box), k.result);
        EXPECT_EQ(box.left, k.box.left);
        EXPECT_EQ(box.top, k.box.top);
        EXPECT_EQ(box.right, k.box.right);
        EXPECT_EQ(box.bottom, k.box.bottom);
        for (const Point& p : k.points)
            EXPECT_EQ(PtInRegion(d, p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
    }
}

TEST(CombineRgn, EdgeCases) {
    GdiObject<HRGN> a(CreateRectRgn(0, 0, 10, 10));
    GdiObject<HRGN> distant(CreateRectRgn(20, 20, 30, 30));
    GdiObject<HRGN> side(CreateRectRgn(10, 0, 20, 10));
    EXPECT_EQ(CombineRgn(distant, a, distant, RGN_AND), NULLREGION) << "destination may be a source";
    // Columns 0 to 10 and 10 to 20 over the same rows must merge into one rectangle, hence the
    // right edge of 20 below.
    EXPECT_EQ(CombineRgn(a, a, side, RGN_OR), SIMPLEREGION) << "side by side is one rectangle";
    RECT box{};
    GetRgnBox(a, &box);
    EXPECT_EQ(box.right, 20);
    // Mode 9 lies outside RGN_AND to RGN_COPY, which are 1 to 5.
    EXPECT_EQ(CombineRgn(a, a, side, 9), ERROR);
    // Moves side to 15, 1, 25, 11, which makes (24, 10) its last pixel.
    EXPECT_EQ(OffsetRgn(side, 5, 1), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(side, 24, 10));
    // The probe shares row 1 with side but ends at column 15, where side begins, so the two only
    // touch.
    RECT probe{0, 0, 15, 2};
    EXPECT_FALSE(RectInRegion(side, &probe));
    // The marker value proves that the failing call itself set the error code.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(CombineRgn(a, reinterpret_cast<HRGN>(0x99), side, RGN_OR), ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(CombineRgn, ManyPiecesJoinAgain) {
    // A 10 x 10 checkerboard of 3-pixel cells, built one cell at a time, then completed.
    auto cell = [](int i, int j) { return CreateRectRgn(i * 3, j * 3, i * 3 + 3, j * 3 + 3); };
    GdiObject<HRGN> board(CreateRectRgn(0, 0, 0, 0));
    // The even pass leaves 50 cells that meet only at corners; the odd pass fills the gaps, so the
    // pieces have to be merged back together.
    for (int parity : {0, 1}) {
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i)
                if ((i + j) % 2 == parity) {
                    GdiObject<HRGN> c(cell(i, j));
                    CombineRgn(board, board, c, RGN_OR);
                }
        if (parity == 0) {
            RECT box{};
            EXPECT_EQ(GetRgnBox(board, &box), COMPLEXREGION);
            // Cell (9, 9) is even and spans 27 to 30, so half the board already reaches the full
            // box.
            EXPECT_EQ(box.right, 30);
            EXPECT_EQ(box.bottom, 30);
            // Dividing by 3 finds the cell again: pixel (4, 1) is in cell (1, 0), which is odd and
            // therefore still outside.
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x)
                    ASSERT_EQ(PtInRegion(board, x, y) != FALSE, ((x / 3 + y / 3) % 2) == 0) << x << "," << y;
        }
    }
    RECT box{};
    EXPECT_EQ(GetRgnBox(board, &box), SIMPLEREGION) << "the completed board is one rectangle";
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 30);
    GdiObject<HRGN> whole(CreateRectRgn(0, 0, 30, 30));
    // XOR with the same area leaves nothing only if board covers exactly those 900 pixels, which
    // the box alone would not prove.
    EXPECT_EQ(CombineRgn(board, board, whole, RGN_XOR), NULLREGION);
}

TEST(Clip, IntersectExcludeAndReset) {
    DibCanvas c;
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    RECT all{0, 0, 40, 30};
    EXPECT_EQ(IntersectClipRect(c.dc(), 5, 5, 15, 15), SIMPLEREGION);
    // Cuts a 4 x 4 hole from the 10 x 10 clip, so 84 pixels can be painted while the bounding box
    // stays as it was.
    EXPECT_EQ(ExcludeClipRect(c.dc(), 8, 8, 12, 12), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 15);
    FillRect(c.dc(), &all, red);
    expect_pixels(c, {{"clip corner", 5, 5, kRed},
                      {"clip distant corner", 14, 14, kRed},
                      {"left of clip", 4, 5, kWhite},
                      {"right of clip", 15, 14, kWhite},
                      {"hole", 9, 9, kWhite},
                      {"around the hole", 7, 7, kRed}});
    EXPECT_EQ(c.count(kRed), 100 - 16);
    // A null region removes the clip, so the fill reaches the whole 40 x 30 canvas again.
    EXPECT_EQ(SelectClipRgn(c.dc(), nullptr), SIMPLEREGION);
    FillRect(c.dc(), &all, red);
    EXPECT_EQ(c.count(kRed), 40 * 30);
}

TEST(Clip, SelectedRegionIsACopyAndSaveDcKeepsIt) {
    DibCanvas c;
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    {
        GdiObject<HRGN> region(CreateRectRgn(0, 0, 3, 3));
        EXPECT_EQ(SelectClipRgn(c.dc(), region), SIMPLEREGION);
        SetRectRgn(region, 0, 0, 40, 30); // changing it afterwards changes nothing
    }
    // The saved state includes the 3 x 3 clip. Without the restore the fill would paint 1 pixel
    // instead of 9, and if the DC followed the changed region it would paint 1200.
    const int saved = SaveDC(c.dc());
    IntersectClipRect(c.dc(), 1, 1, 2, 2);
    RestoreDC(c.dc(), saved);
    RECT all{0, 0, 40, 30};
    FillRect(c.dc(), &all, red);
    EXPECT_EQ(c.count(kRed), 9);
    EXPECT_EQ(GetPixel(c.dc(), 5, 5), CLR_INVALID) << "outside the clip";
}

TEST(Clip, EmptyClipDrawsNothing) {
    DibCanvas c;
    // The rectangle lies wholly beyond the 40 x 30 canvas, so nothing is left to draw on.
    EXPECT_EQ(IntersectClipRect(c.dc(), 50, 50, 60, 60), NULLREGION);
    // Starts at non-zero values so that a zero afterwards shows GetClipBox wrote the box.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetClipBox(c.dc(), &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    RECT all{0, 0, 40, 30};
    FillRect(c.dc(), &all, red);
    EXPECT_EQ(c.count(kRed), 0);
}

} // namespace
