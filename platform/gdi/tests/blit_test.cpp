// Blits: offsets, clipping, colour and monochrome conversions, stretching, colour keys, masks,
// overlapping moves, parallelograms and DIB bits straight to a DC.

#include "dib_canvas.h"

#include <climits>
#include <cstring>

using namespace olza::test;
using olza::GdiObject;
using olza::UniqueDc;

namespace {

// The transparent colour of the tests below: pixels of exactly this value are meant to be left
// out.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A memory DC with a new monochrome bitmap.
struct MonoDc {
    UniqueDc dc{CreateCompatibleDC(nullptr)};
    GdiObject<HBITMAP> bitmap;
    HGDIOBJ old = nullptr;
    MonoDc(int w, int h) : bitmap(CreateBitmap(w, h, 1, 1, nullptr)) { old = SelectObject(dc, bitmap.get()); }
    // Runs before the members are destroyed, so the bitmap is no longer selected when its owner
    // deletes it.
    ~MonoDc() { SelectObject(dc, old); }
};

TEST(BitBlt, CopiesTheBlockAtItsOffsets) {
    DibCanvas src(12, 12);
    src.fill_pattern();
    DibCanvas dst;
    ASSERT_TRUE(BitBlt(dst.dc(), 10, 12, 4, 5, src.dc(), 2, 3, SRCCOPY));
    // The block is 4 x 5 from (10, 12), so its last pixel is (10 + 3, 12 + 4) = (13, 16), read
    // from source (2 + 3, 3 + 4) = (5, 7).
    expect_pixels(dst, {{"first", 10, 12, src.at(2, 3)},
                        {"last", 13, 16, src.at(5, 7)},
                        {"right of the block", 14, 16, kWhite},
                        {"below the block", 13, 17, kWhite}});
}

TEST(BitBlt, XorTwiceRestores) {
    DibCanvas src(40, 30);
    src.fill_pattern();
    DibCanvas dst;
    dst.fill_pattern();
    // Gives every destination pixel its own colour, so a misplaced one would show. The largest
    // values, 29 * 7 = 203 and 39 * 5 = 195, still fit a colour channel.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            dst.set(x, y, RGB(y * 7, x * 5, 90));
    const auto before = dst.snapshot();
    BitBlt(dst.dc(), 3, 2, 30, 20, src.dc(), 5, 4, SRCINVERT);
    // Without this check, a blit that did nothing would pass the test of restoring.
    EXPECT_NE(dst.snapshot(), before);
    BitBlt(dst.dc(), 3, 2, 30, 20, src.dc(), 5, 4, SRCINVERT);
    EXPECT_EQ(dst.snapshot(), before);
}

TEST(BitBlt, OverlappingMoveWithinOneSurface) {
    DibCanvas c;
    c.fill_pattern();
    const auto before = c.snapshot();
    // Source and destination overlap, shifted by (2, 1). A plain copy from the top down would read
    // rows it had already overwritten, so the result is compared with the picture taken before the
    // call.
    ASSERT_TRUE(BitBlt(c.dc(), 2, 1, 30, 10, c.dc(), 0, 0, SRCCOPY));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(c.at(x + 2, y + 1), before[static_cast<size_t>(y) * 40 + x]) << x << "," << y;
    // A source partly off the surface leaves those destination pixels alone.
    const auto moved = c.snapshot();
    BitBlt(c.dc(), 0, 20, 10, 5, c.dc(), -4, 0, SRCCOPY);
    // Destination columns 0..3 would read source columns -4..-1, which do not exist, so they keep
    // their pixels. Column 4 is the first with a source, at (0, 0).
    EXPECT_EQ(c.at(3, 20), moved[20 * 40 + 3]);
    EXPECT_EQ(c.at(4, 20), moved[0]);
}

TEST(BitBlt, ColourToMonochromeByTheSourceBackground) {
    DibCanvas src(4, 1);
    src.set(0, 0, kKey);
    src.set(1, 0, kRed);
    src.set(2, 0, kKey);
    src.set(3, 0, kWhite);
    // Pixels equal to the source DC's background colour become 1 and all others 0. White is among
    // the others here, which shows that the background colour decides and not brightness.
    SetBkColor(src.dc(), kKey);
    MonoDc mask(4, 1);
    ASSERT_TRUE(BitBlt(mask.dc, 0, 0, 4, 1, src.dc(), 0, 0, SRCCOPY));
    // Back to colour with black text and white background, so 1 shows white and 0 black.
    DibCanvas out(4, 1, kGreen);
    SetTextColor(out.dc(), kBlack);
    SetBkColor(out.dc(), kWhite);
    BitBlt(out.dc(), 0, 0, 4, 1, mask.dc, 0, 0, SRCCOPY);
    expect_pixels(
        out, {{"key", 0, 0, kWhite}, {"red", 1, 0, kBlack}, {"key", 2, 0, kWhite}, {"white", 3, 0, kBlack}});
}

TEST(BitBlt, MonochromeToColourByTheDestinationColours) {
    // The highest bit is the leftmost pixel. The second byte only fills the row up to 16 bits.
    const uint8_t bits[] = {0xA0, 0x00}; // 1 0 1 0, rows padded to 16 bits
    GdiObject<HBITMAP> mono(CreateBitmap(4, 1, 1, 1, bits));
    UniqueDc mdc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(mdc, mono.get());
    DibCanvas out(4, 1);
    // Neither colour is a DC's default, so the result can only come from the colours set on the
    // destination.
    SetTextColor(out.dc(), kRed);
    SetBkColor(out.dc(), kGreen);
    BitBlt(out.dc(), 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    expect_pixels(out, {{"1 is background", 0, 0, kGreen},
                        {"0 is text", 1, 0, kRed},
                        {"1", 2, 0, kGreen},
                        {"0", 3, 0, kRed}});
    SelectObject(mdc, old);
}

TEST(BitBlt, TransparentBitmapThroughAMonochromeMask) {
    // The image: a red cross on the key colour.
    DibCanvas image(5, 5, kKey);
    for (int i = 0; i < 5; ++i) {
        image.set(2, i, kRed);
        image.set(i, 2, kRed);
    }
    // Makes the key colour the background, so the mask gets 1 where the image is transparent and 0
    // on the cross.
    SetBkColor(image.dc(), kKey);
    MonoDc mask(5, 5);
    BitBlt(mask.dc, 0, 0, 5, 5, image.dc(), 0, 0, SRCCOPY);

    DibCanvas dst(8, 8);
    dst.fill_pattern();
    const auto before = dst.snapshot();
    // These colours turn mask bit 1 into all ones and 0 into all zeros, which the AND below needs
    // to keep or clear whole pixels.
    SetTextColor(dst.dc(), kBlack);
    SetBkColor(dst.dc(), kWhite);
    // XOR, AND, XOR with destination d and image i. Where the mask is white, (d ^ i) is kept and
    // the second XOR gives d back. Where it is black, the AND leaves 0 and the second XOR gives i.
    // So the key colour vanishes and the cross is drawn without a visible step in between being
    // tested.
    BitBlt(dst.dc(), 1, 1, 5, 5, image.dc(), 0, 0, SRCINVERT);
    BitBlt(dst.dc(), 1, 1, 5, 5, mask.dc, 0, 0, SRCAND);
    BitBlt(dst.dc(), 1, 1, 5, 5, image.dc(), 0, 0, SRCINVERT);
    // The image sits at (1, 1), so its centre (2, 2) appears at (3, 3), its left arm (0, 2) at (1,
    // 3), and its key-coloured corners at (1, 1) and (5, 5).
    expect_pixels(dst, {{"cross centre", 3, 3, kRed},
                        {"cross arm", 1, 3, kRed},
                        {"key pixel shows through", 1, 1, before[1 * 8 + 1]},
                        {"key pixel shows through", 5, 5, before[5 * 8 + 5]}});
}

TEST(StretchBlt, TwoByTwoPatternScaledAndMirrored) {
    DibCanvas src(2, 2);
    src.set(0, 0, kRed);
    src.set(1, 0, kGreen);
    src.set(0, 1, kBlue);
    src.set(1, 1, kBlack);
    {
        DibCanvas dst(6, 6, kWhite);
        ASSERT_TRUE(StretchBlt(dst.dc(), 1, 1, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
        // Each source pixel becomes a 2 x 2 block. Green, at source (1, 0), covers columns 3..4
        // and rows 1..2; the stretched picture ends at column and row 4.
        expect_pixels(dst, {{"red block", 1, 1, kRed},
                            {"red block", 2, 2, kRed},
                            {"green block", 3, 1, kGreen},
                            {"green block", 4, 2, kGreen},
                            {"blue block", 2, 3, kBlue},
                            {"black block", 4, 4, kBlack},
                            {"outside", 5, 5, kWhite}});
    }
    {
        DibCanvas dst(4, 4, kWhite);
        // Negative extents run back from (4, 4) to (0, 0), which mirrors both axes: source (0, 0)
        // lands in the bottom-right block and source (1, 1) in the top-left one.
        ASSERT_TRUE(StretchBlt(dst.dc(), 4, 4, -4, -4, src.dc(), 0, 0, 2, 2, SRCCOPY));
        expect_pixels(dst, {{"mirrored: black top-left", 0, 0, kBlack},
                            {"mirrored: blue top-right", 3, 0, kBlue},
                            {"mirrored: green bottom-left", 0, 3, kGreen},
                            {"mirrored: red bottom-right", 3, 3, kRed}});
    }
    {
        // Enlarging first gives uniform 2 x 2 blocks, so shrinking must return the source
        // whichever pixel of a block it picks.
        DibCanvas big(4, 4);
        StretchBlt(big.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY);
        DibCanvas small(2, 2, kWhite);
        StretchBlt(small.dc(), 0, 0, 2, 2, big.dc(), 0, 0, 4, 4, SRCCOPY);
        EXPECT_EQ(small.snapshot(), src.snapshot()) << "shrinking back picks the same pixels";
    }
}

// A 3 x 2 source with six distinct pixels.
void paint_six_colours(DibCanvas& src) {
    src.set(0, 0, kRed);
    src.set(1, 0, kGreen);
    src.set(2, 0, kBlue);
    src.set(0, 1, kBlack);
    src.set(1, 1, RGB(10, 20, 30));
    src.set(2, 1, RGB(40, 50, 60));
}

TEST(PlgBlt, UprightParallelogramIsACopy) {
    DibCanvas src(12, 12);
    src.fill_pattern();
    DibCanvas plg, bit;
    // The points are the destinations of the source's top-left, top-right and bottom-left corners,
    // with the far edges excluded. Here 14 - 10 = 4 and 17 - 12 = 5 match the source size, so
    // nothing is scaled and BitBlt must give the same picture.
    const POINT upright[3] = {{10, 12}, {14, 12}, {10, 17}};
    ASSERT_TRUE(PlgBlt(plg.dc(), upright, src.dc(), 2, 3, 4, 5, nullptr, 0, 0));
    BitBlt(bit.dc(), 10, 12, 4, 5, src.dc(), 2, 3, SRCCOPY);
    EXPECT_EQ(plg.snapshot(), bit.snapshot());
}

TEST(PlgBlt, QuarterTurnAndMirror) {
    DibCanvas src(3, 2);
    paint_six_colours(src);
    {
        // The top edge runs down the destination, the left edge to the left: a quarter turn
        // clockwise, source (i, j) landing on (1 - j, i).
        DibCanvas dst(4, 4, kWhite);
        // The top-left corner goes to (2, 0), the top-right to (2, 3) and the bottom-left to (0,
        // 0). Blue, at source (2, 0), therefore lands on (1 - 0, 2) = (1, 2), and black, at (0,
        // 1), on (1 - 1, 0) = (0, 0).
        const POINT turned[3] = {{2, 0}, {2, 3}, {0, 0}};
        ASSERT_TRUE(PlgBlt(dst.dc(), turned, src.dc(), 0, 0, 3, 2, nullptr, 0, 0));
        expect_pixels(dst, {{"red", 1, 0, kRed},
                            {"green", 1, 1, kGreen},
                            {"blue", 1, 2, kBlue},
                            {"black", 0, 0, kBlack},
                            {"second row", 0, 1, RGB(10, 20, 30)},
                            {"second row", 0, 2, RGB(40, 50, 60)},
                            {"outside", 2, 0, kWhite},
                            {"outside", 0, 3, kWhite}});
    }
    {
        // The top edge runs to the left: mirrored, rows kept.
        DibCanvas dst(4, 4, kWhite);
        // The top edge runs from x = 3 back to x = 0, so source column i lands on column 2 - i:
        // red on 2 and blue on 0. Column 3 stays white because the corner is an edge, not a pixel.
        const POINT mirrored[3] = {{3, 0}, {0, 0}, {3, 2}};
        ASSERT_TRUE(PlgBlt(dst.dc(), mirrored, src.dc(), 0, 0, 3, 2, nullptr, 0, 0));
        expect_pixels(dst, {{"red at the right", 2, 0, kRed},
                            {"blue at the left", 0, 0, kBlue},
                            {"black below red", 2, 1, kBlack},
                            {"outside", 3, 0, kWhite}});
    }
}

TEST(PlgBlt, SmallTurnMovesTheFarEnd) {
    // A red row of 40 pixels turned so that its far end lies 2 pixels lower: the near end stays
    // on row 5, the far end is on row 7.
    DibCanvas src(40, 1, kRed);
    DibCanvas dst(50, 12, kWhite);
    // The top edge drops 2 rows over 40 columns. At the middle of column 39 it is at 5 + 39.5 * 2
    // / 40 = 6.975, and the strip is one row high, so of the row centres only 7.5 lies inside. At
    // column 0 it starts at 5.025, which takes in only the centre 5.5.
    const POINT turned[3] = {{0, 5}, {40, 7}, {0, 6}};
    ASSERT_TRUE(PlgBlt(dst.dc(), turned, src.dc(), 0, 0, 40, 1, nullptr, 0, 0));
    expect_pixels(dst, {{"near end", 0, 5, kRed},
                        {"far end", 39, 7, kRed},
                        {"far end, not upright", 39, 5, kWhite},
                        {"far end, not half way", 39, 6, kWhite},
                        {"near end, one row only", 0, 6, kWhite},
                        {"past the end", 41, 7, kWhite}});
    // The strip is one pixel high in each of its 40 columns, so the slant must neither leave gaps
    // nor double pixels.
    EXPECT_EQ(dst.count(kRed), 40) << "one destination pixel for each source pixel";
}

TEST(PlgBlt, ClipsOffSourceAndRefusesWhatItCannotDo) {
    DibCanvas src(3, 2);
    paint_six_colours(src);
    DibCanvas dst(4, 4, kWhite);
    // Source columns 2..4 where only column 2 exists: columns 3 and 4 leave theirs alone.
    const POINT upright[3] = {{0, 0}, {3, 0}, {0, 1}};
    ASSERT_TRUE(PlgBlt(dst.dc(), upright, src.dc(), 2, 0, 3, 1, nullptr, 0, 0));
    expect_pixels(dst, {{"the one source pixel", 0, 0, kBlue}, {"off the source", 1, 0, kWhite}});
    // All three corners lie on one line, so the parallelogram has no area. The count below is
    // still 1, the blue pixel from the call before.
    const POINT flat[3] = {{0, 0}, {3, 0}, {6, 0}};
    EXPECT_TRUE(PlgBlt(dst.dc(), flat, src.dc(), 0, 0, 3, 2, nullptr, 0, 0)) << "no area, nothing to do";
    EXPECT_EQ(dst.count_not(kWhite), 1);
    // The mask has the size of the source and is monochrome, yet the call is expected to fail:
    // here a mask is refused as such.
    MonoDc mask(3, 2);
    SetLastError(0);
    EXPECT_FALSE(PlgBlt(dst.dc(), upright, src.dc(), 0, 0, 3, 2, mask.bitmap.get(), 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(PlgBlt(dst.dc(), upright, nullptr, 0, 0, 3, 2, nullptr, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A source rectangle far larger than its surface, or at offsets whose far edges pass INT_MAX:
// only the part on the surface is read (a copy onto the same surface copies only that part).
TEST(PlgBlt, ReadsOnlyTheSourceOnItsSurface) {
    {
        DibCanvas canvas(40, 30);
        canvas.fill_pattern();
        const auto before = canvas.snapshot();
        constexpr int kHuge = 1 << 20; // a copy of it all would be four terabytes
        const POINT upright[3] = {{0, 0}, {kHuge, 0}, {0, kHuge}};
        // The parallelogram is as large as the source rectangle, so the mapping is one to one and
        // each pixel on the surface is its own source.
        ASSERT_TRUE(PlgBlt(canvas.dc(), upright, canvas.dc(), 0, 0, kHuge, kHuge, nullptr, 0, 0));
        EXPECT_EQ(canvas.snapshot(), before) << "each pixel copied onto itself";
        // One pixel to the right: each pixel is read as it was before the call.
        const POINT shifted[3] = {{1, 0}, {kHuge + 1, 0}, {1, kHuge}};
        ASSERT_TRUE(PlgBlt(canvas.dc(), shifted, canvas.dc(), 0, 0, kHuge, kHuge, nullptr, 0, 0));
        // An unbuffered copy from left to right would put the first pixel into (1, 0) and then
        // read it again for (2, 0). Index 41 is row 1, column 1 of the 40-wide canvas, which moves
        // to (2, 1).
        expect_pixels(canvas, {{"left alone", 0, 0, before[0]},
                               {"the first pixel", 1, 0, before[0]},
                               {"the second pixel", 2, 0, before[1]},
                               {"the next row's second", 2, 1, before[41]}});
    }
    DibCanvas src(3, 2);
    paint_six_colours(src);
    const POINT upright[3] = {{0, 0}, {3, 0}, {0, 2}};
    // With a width of 3, a source starting at INT_MAX - 1 would end at INT_MAX + 2, which an int
    // cannot hold. If the sum wrapped round, the clipping could take the rectangle for one that
    // lies on the surface.
    struct Case {
        const char* what;
        int x, y;
    } cases[] = {{"columns past INT_MAX", INT_MAX - 1, 0},
                 {"rows past INT_MAX", 0, INT_MAX - 1},
                 {"both at INT_MAX", INT_MAX, INT_MAX},
                 {"far left and above", INT_MIN, INT_MIN}};
    for (const Case& c : cases) {
        DibCanvas dst(4, 4, kWhite);
        EXPECT_TRUE(PlgBlt(dst.dc(), upright, src.dc(), c.x, c.y, 3, 2, nullptr, 0, 0)) << c.what;
        // None of these rectangles touches the 3 x 2 source, so the call succeeds without writing
        // anything.
        EXPECT_EQ(dst.count_not(kWhite), 0) << c.what;
    }
}

TEST(TransparentBlt, SkipsTheKeyColour) {
    DibCanvas src(2, 2, kKey);
    src.set(1, 0, kRed);
    src.set(0, 1, kBlue);
    DibCanvas dst(4, 4, kGreen);
    ASSERT_TRUE(TransparentBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, kKey));
    // Doubling puts red, at source (1, 0), on columns 2..3 and rows 0..1, and blue, at (0, 1), on
    // columns 0..1 and rows 2..3. The other two blocks are the key colour and stay green.
    expect_pixels(dst, {{"key kept back", 0, 0, kGreen},
                        {"red", 2, 0, kRed},
                        {"red", 3, 1, kRed},
                        {"blue", 1, 3, kBlue},
                        {"key kept back", 3, 3, kGreen}});
    // A negative width is an error here, whereas StretchBlt takes it as mirroring.
    EXPECT_FALSE(TransparentBlt(dst.dc(), 0, 0, -1, 4, src.dc(), 0, 0, 2, 2, kKey));
}

TEST(MaskBlt, ForegroundWhereTheMaskIsSet) {
    DibCanvas src(2, 1, kRed);
    DibCanvas dst(2, 1, kGreen);
    const uint8_t bits[] = {0x80, 0x00}; // 1 0
    GdiObject<HBITMAP> mask(CreateBitmap(2, 1, 1, 1, bits));
    const DWORD keep_destination = 0x00AA0029;
    // The first operation of MAKEROP4 applies where the mask bit is 1, the second where it is 0.
    // The second one leaves the destination as it is, so only the left pixel turns red.
    ASSERT_TRUE(
        MaskBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, keep_destination)));
    expect_pixels(dst, {{"mask 1: source", 0, 0, kRed}, {"mask 0: destination", 1, 0, kGreen}});
    DibCanvas colour(2, 1);
    SetLastError(0xdeadbeef);
    // This mask has the right size, 2 x 1, so only its colour depth can be the reason for the
    // failure.
    EXPECT_FALSE(MaskBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, colour.bitmap(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "the mask must be monochrome";
    EXPECT_FALSE(MaskBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, mask, 0, 0, SRCCOPY)) << "mask too small";
}

// A 3 x 2, 24-bit, bottom-up camera frame whose header says 44 bytes.
struct CameraFrame {
    BITMAPINFO info{};
    // A row of three 24-bit pixels takes 9 bytes and is padded to a multiple of four, 12, so two
    // rows take 24.
    uint8_t bits[2 * 12] = {};
    CameraFrame() {
        // Larger than the usual 40 bytes of a BITMAPINFOHEADER; the calls below must accept such a
        // header all the same.
        info.bmiHeader.biSize = 44;
        info.bmiHeader.biWidth = 3;
        // A positive height means that the rows are stored from the bottom up.
        info.bmiHeader.biHeight = 2;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        // Memory row 0 is the bottom row: blue, green, white; row 1 (top): red, black, red.
        const uint8_t bottom[] = {0xFF, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0};
        // Each pixel is stored as blue, green, red, so 0, 0, 0xFF is red. The last three bytes are
        // padding.
        const uint8_t top[] = {0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0};
        std::memcpy(bits, bottom, 12);
        std::memcpy(bits + 12, top, 12);
    }
};

TEST(StretchDIBits, BottomUpFrameUprightAndMirrored) {
    CameraFrame frame;
    DibCanvas dst(8, 8, kGreen);
    // The return value is the number of scan lines, here both rows of the frame.
    EXPECT_EQ(
        StretchDIBits(dst.dc(), 0, 0, 3, 2, 0, 0, 3, 2, frame.bits, &frame.info, DIB_RGB_COLORS, SRCCOPY), 2);
    expect_pixels(dst, {{"top-left", 0, 0, kRed},
                        {"top-middle", 1, 0, kBlack},
                        {"bottom-left", 0, 1, kBlue},
                        {"bottom-right", 2, 1, kWhite}});
    // Turned by 180 degrees: negative destination width and height.
    StretchDIBits(dst.dc(), 3 + 4, 2 + 4, -3, -2, 0, 0, 3, 2, frame.bits, &frame.info, DIB_RGB_COLORS,
                  0x00CC0020);
    // From (7, 6), the extents -3 and -2 cover columns 4..6 and rows 4..5. The frame's
    // bottom-right pixel, white, comes out at the top left, and (7, 6) itself stays outside.
    expect_pixels(dst, {{"turned top-left", 4, 4, kWhite},
                        {"turned top-right", 6, 4, kBlue},
                        {"turned bottom-left", 4, 5, kRed},
                        {"turned bottom-middle", 5, 5, kBlack},
                        {"outside", 7, 6, kGreen}});
    // Doubled in size.
    DibCanvas big(6, 4, kGreen);
    StretchDIBits(big.dc(), 0, 0, 6, 4, 0, 0, 3, 2, frame.bits, &frame.info, DIB_RGB_COLORS, SRCCOPY);
    // Each frame pixel is a 2 x 2 block now: (1, 1) is still in the block of the top-left red, and
    // (5, 3) in that of the bottom-right white.
    expect_pixels(big, {{"doubled top-left", 1, 1, kRed}, {"doubled bottom-right", 5, 3, kWhite}});
    // Palette indices do not fit a 24-bit frame, and the call reports 0 lines.
    EXPECT_EQ(
        StretchDIBits(dst.dc(), 0, 0, 3, 2, 0, 0, 3, 2, frame.bits, &frame.info, DIB_PAL_COLORS, SRCCOPY), 0);
}

TEST(SetDIBitsToDevice, WholeFrameAndPartOfIt) {
    CameraFrame frame;
    DibCanvas dst(8, 8, kGreen);
    // The two last numbers before the bits are the first scan line and the count of lines
    // supplied. With 0 and 2 the whole frame is given, and both lines are reported as set.
    EXPECT_EQ(SetDIBitsToDevice(dst.dc(), 2, 3, 3, 2, 0, 0, 0, 2, frame.bits, &frame.info, DIB_RGB_COLORS),
              2);
    expect_pixels(dst,
                  {{"top-left", 2, 3, kRed}, {"bottom-left", 2, 4, kBlue}, {"bottom-right", 4, 4, kWhite}});
    // Only the bottom scan line, given on its own.
    DibCanvas one(4, 4, kGreen);
    EXPECT_EQ(SetDIBitsToDevice(one.dc(), 0, 0, 3, 1, 0, 0, 0, 1, frame.bits, &frame.info, DIB_RGB_COLORS),
              1);
    expect_pixels(one, {{"bottom row first", 0, 0, kBlue},
                        {"bottom row last", 2, 0, kWhite},
                        {"nothing else", 0, 1, kGreen}});
}

TEST(BitBlt, BadHandlesFailWithTheirCode) {
    DibCanvas dst(2, 2);
    // A value that no call here is expected to set, so a code left over from earlier cannot
    // satisfy the check.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, reinterpret_cast<HDC>(0x1234), 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, dst.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS)) << "no source needed";
    // The canvas starts white, so black here shows that the blit without a source did paint.
    EXPECT_EQ(dst.at(1, 1), kBlack);
}

} // namespace
