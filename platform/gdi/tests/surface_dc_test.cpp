// The window layer's seam: DCs on a surface at an origin, limited to a visible area.

#include "dib_canvas.h"

#include "platform/gdi/surface_dc.h"

#include <span>
#include <vector>

using namespace olza::test;
using olza::GdiObject;
using olza::UniqueDc;

namespace {

// Creates DCs that paint straight onto a shared surface and compares the result with the surface's
// own pixels. An origin maps logical (0, 0) to a surface position, and a visible area limits what
// drawing can reach, whatever clip is selected later. Most checks paint an oversized red rectangle
// and see which pixels changed. The surface stores red in the high byte and COLORREF in the low
// one, so kRed cannot be compared with surface pixels and this constant is used instead.
constexpr uint32_t kRedPixel = 0xFF0000;

TEST(SurfaceDc, DrawsAtTheOriginWithinTheVisibleArea) {
    auto screen = olza::Surface::create(50, 40);
    // The visible area is given in surface coordinates, while GetClipBox answers in logical ones.
    // Taking off the origin (10, 5) turns columns 5 to 30 into -5 to 20 and rows 5 to 20 into 0 to
    // 15.
    UniqueDc dc(olza::create_surface_dc(screen, POINT{10, 5}, RECT{5, 5, 30, 20}));
    ASSERT_TRUE(dc.get());
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, -5);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 15);
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    // Starts at logical 0, which is surface column 10, so the visible columns 5 to 9 stay
    // unpainted.
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, red);
    EXPECT_EQ(screen->pixel(10, 5), kRedPixel) << "logical (0, 0)";
    EXPECT_EQ(screen->pixel(29, 19), kRedPixel);
    EXPECT_EQ(screen->pixel(30, 19), 0u) << "right of the visible area";
    EXPECT_EQ(screen->pixel(10, 20), 0u) << "below the visible area";
    EXPECT_EQ(screen->pixel(9, 5), 0u) << "visible, but left of what was filled";
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    // The device size is that of the whole surface, not of the visible part.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 50);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 40);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), nullptr);
    const olza::DcTarget target = olza::dc_target(dc);
    EXPECT_EQ(target.surface, screen);
    EXPECT_EQ(target.origin.x, 10);
}

TEST(SurfaceDc, UpdateRegionNarrowsAndTheClipCannotWidenIt) {
    auto screen = olza::Surface::create(50, 40);
    UniqueDc dc(olza::create_surface_dc(screen, POINT{10, 5}, RECT{0, 0, 50, 40}));
    // These rectangles are in logical coordinates: with the origin added, they end at surface
    // pixels (14, 9) and (31, 26).
    const RECT update[] = {{0, 0, 5, 5}, {20, 20, 22, 22}};
    ASSERT_TRUE(olza::restrict_dc_clip(dc, update));
    // A null region drops only the selected clip. The two update pieces remain, so the result is
    // still complex.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), COMPLEXREGION);
    GdiObject<HRGN> everything(CreateRectRgn(-100, -100, 100, 100));
    SelectClipRgn(dc, everything);
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    RECT all{-10, -10, 100, 100};
    FillRect(dc, &all, red);
    int filled = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            filled += screen->pixel(x, y) == kRedPixel;
    // Only the 5 x 5 and 2 x 2 pieces are painted, although both the clip and the fill are far
    // larger.
    EXPECT_EQ(filled, 25 + 4);
    EXPECT_EQ(screen->pixel(14, 9), kRedPixel);
    EXPECT_EQ(screen->pixel(31, 26), kRedPixel);
    EXPECT_EQ(screen->pixel(15, 9), 0u);
}

TEST(SurfaceDc, VisibleAreaIsTheUnionOfItsPieces) {
    // Pieces as a window layer hands them over (disjoint) and as any caller may (overlapping,
    // touching, reversed, empty).
    struct Case {
        const char* name;
        std::vector<RECT> pieces;
        int complexity;
        RECT box;
        int area;
    };
    // The areas count shared pixels once: the overlapping squares give 100 + 100 - 25 = 175, and
    // the frame 400 - 100 = 300. Strips that fit together must come out as one simple rectangle.
    // Reversed corners are put in order, and a piece of zero width adds nothing.
    const Case cases[] = {
        {"overlapping squares", {{0, 0, 10, 10}, {5, 5, 15, 15}}, COMPLEXREGION, {0, 0, 15, 15}, 175},
        {"strips that make a rectangle",
         {{0, 0, 10, 2}, {0, 2, 4, 6}, {4, 2, 10, 6}, {0, 6, 10, 8}},
         SIMPLEREGION,
         {0, 0, 10, 8},
         80},
        {"the same rectangle twice", {{3, 3, 9, 9}, {3, 3, 9, 9}}, SIMPLEREGION, {3, 3, 9, 9}, 36},
        {"reversed and empty pieces", {{10, 10, 0, 0}, {4, 4, 4, 20}}, SIMPLEREGION, {0, 0, 10, 10}, 100},
        {"a frame around a hole",
         {{0, 0, 20, 5}, {0, 15, 20, 20}, {0, 5, 5, 15}, {15, 5, 20, 15}},
         COMPLEXREGION,
         {0, 0, 20, 20},
         300},
        {"nothing", {{5, 5, 5, 5}}, NULLREGION, {0, 0, 0, 0}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto screen = olza::Surface::create(40, 40);
        // With the origin at (0, 0), surface and logical coordinates agree, so the box can be
        // compared directly with the pieces.
        UniqueDc dc(olza::create_surface_dc(screen, POINT{0, 0}, std::span<const RECT>(k.pieces)));
        ASSERT_TRUE(dc.get());
        RECT box{};
        EXPECT_EQ(GetClipBox(dc, &box), k.complexity);
        EXPECT_EQ(box.left, k.box.left);
        EXPECT_EQ(box.top, k.box.top);
        EXPECT_EQ(box.right, k.box.right);
        EXPECT_EQ(box.bottom, k.box.bottom);
        GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
        RECT all{0, 0, 40, 40};
        FillRect(dc, &all, red);
        int filled = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                filled += screen->pixel(x, y) == kRedPixel;
        EXPECT_EQ(filled, k.area);
    }
}

TEST(SurfaceDc, OffScreenPaintingThroughAMemoryDc) {
    auto screen = olza::Surface::create(30, 20);
    // The visible area is 20 x 15, the same size as the back bitmap, so one blit fills it exactly.
    UniqueDc window(olza::create_surface_dc(screen, POINT{4, 2}, RECT{4, 2, 24, 17}));
    UniqueDc memory(CreateCompatibleDC(window));
    GdiObject<HBITMAP> back(CreateCompatibleBitmap(window, 20, 15));
    // The previous bitmap is kept so it can be selected again at the end, because back is
    // destroyed before memory.
    HGDIOBJ old = SelectObject(memory, back.get());
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    RECT r{0, 0, 20, 15};
    FillRect(memory, &r, red);
    // Marks the last pixel in blue. After the blit it must appear at (19 + 4, 14 + 2) = (23, 16)
    // on the screen.
    SetPixel(memory, 19, 14, kBlue);
    ASSERT_TRUE(BitBlt(window, 0, 0, 20, 15, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(screen->pixel(4, 2), kRedPixel);
    EXPECT_EQ(screen->pixel(23, 16), 0x0000FFu);
    EXPECT_EQ(screen->pixel(24, 16), 0u);
    // And back: the screen as a blit source.
    UniqueDc copy_dc(CreateCompatibleDC(window));
    GdiObject<HBITMAP> copy(CreateCompatibleBitmap(window, 2, 2));
    HGDIOBJ old_copy = SelectObject(copy_dc, copy.get());
    // Reads the 2 x 2 corner that ends at logical (19, 14), so the blue mark lands at (1, 1) and
    // red at (0, 0).
    BitBlt(copy_dc, 0, 0, 2, 2, window, 18, 13, SRCCOPY);
    EXPECT_EQ(GetPixel(copy_dc, 1, 1), kBlue);
    EXPECT_EQ(olza::bitmap_surface(copy.get())->pixel(0, 0), kRedPixel);
    SelectObject(copy_dc, old_copy);
    SelectObject(memory, old);
}

TEST(SurfaceDc, BadArguments) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(olza::create_surface_dc(nullptr, POINT{0, 0}, RECT{0, 0, 1, 1}), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    UniqueDc memory(CreateCompatibleDC(nullptr));
    // A memory DC is not drawn from a surface with a visible area, so there is nothing to restrict
    // and the call must fail.
    EXPECT_FALSE(olza::restrict_dc_clip(memory, RECT{0, 0, 1, 1}));
    EXPECT_EQ(olza::dc_target(nullptr).surface, nullptr);
}

} // namespace
