// The face-2 image: packing, the level and text renderings, the rectangles sent and the
// bitmap file.

#include "libs/tslinkT/core/bitmap_file.h"
#include "libs/tslinkT/core/face2_canvas.h"
#include "libs/tslinkT/core/face2_frame.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "protocols/tswire/testing/test_bytes.h"

#include <cstring>

namespace tscore_test {
namespace {

// Stands in for the instrument's display. Each rectangle is copied with its bytes, so a test can
// look at it after the exchange has gone on, and both calls report 0 so that sending continues.
class RecordingFace2Link : public TsFace2Link {
public:
    int32_t SendRect(const TsFace2Rect& rect) override {
        sent.push_back(rect);
        return 0;
    }
    int32_t SendRelease() override {
        ++releases;
        return 0;
    }
    std::vector<TsFace2Rect> sent;
    int releases = 0;
};

using Face2 = CoreTest;

// The image is 96 by 48 pixels, packed in six bands of eight rows with one byte per column. Pixel
// (x, y) is bit y % 8 of byte (y / 8) * 96 + x, so row 9, column 2 becomes bit 1 of byte 98. The
// value 200 shows that a pixel need not be 1 to count as set.
TEST_F(Face2, PackingPutsTheBandsTopRowInBit0) {
    uint8_t pixels[kFace2Height][kFace2Width] = {};
    pixels[0][0] = 1;   // band 0, column 0, bit 0
    pixels[7][1] = 1;   // band 0, column 1, bit 7
    pixels[9][2] = 200; // band 1, column 2, bit 1
    pixels[47][95] = 1; // band 5, column 95, bit 7
    uint8_t packed[kFace2Bytes];
    TsFace2Canvas::PackPixels(&pixels[0][0], kFace2Width, packed);
    uint8_t expect[kFace2Bytes] = {};
    expect[0] = 0x01;
    expect[1] = 0x80;
    expect[96 + 2] = 0x02;
    expect[575] = 0x80;
    EXPECT_EQ(std::memcmp(packed, expect, kFace2Bytes), 0);
}

// A tilt of 1296000, a full circle, stands for no reading, and the view is then drawn without the
// bubble.
TEST_F(Face2, LevelViewAndItsBubble) {
    TsFace2Canvas canvas;
    ASSERT_TRUE(canvas.Ready());
    canvas.RenderLevel(1296000, 1296000, false);
    uint8_t packed[kFace2Bytes];
    canvas.Pack(packed);
    for (int band = 0; band < kFace2Bands; ++band)
        EXPECT_EQ(packed[band * 96 + 48], 0xFF) << band; // the vertical line
    // Row 24 is the top row of band 3, so it is bit 0 there.
    for (int x = 19; x < 77; ++x)
        EXPECT_TRUE(packed[3 * 96 + x] & 1) << x; // the horizontal line, row 24
    EXPECT_FALSE(canvas.PixelSet(0, 0));
    EXPECT_FALSE(canvas.PixelSet(44, 20)); // no bubble without tilts

    canvas.RenderLevel(0, 0, true);
    EXPECT_TRUE(canvas.PixelSet(44, 20));
    // Beyond the range the bubble stays at the edge.
    canvas.RenderLevel(0, 5000, false);
    // The frame drawn for 5000 is kept and compared with the one for 1200, which must be identical
    // because both are held at the edge. The second axis moves the bubble sideways.
    uint8_t beyond[kFace2Bytes];
    canvas.Pack(beyond);
    EXPECT_TRUE(canvas.PixelSet(71, 20));
    canvas.RenderLevel(0, 1200, false);
    canvas.Pack(packed);
    EXPECT_EQ(std::memcmp(packed, beyond, kFace2Bytes), 0);
    canvas.RenderLevel(-1200, 0, false); // the first axis moves it down
    EXPECT_TRUE(canvas.PixelSet(47, 40));
}

// Send does one thing per call and tells which: 1 for a rectangle, 2 for the release, 0 for
// nothing to do. The release goes out once, on the first call that finds no difference left.
TEST_F(Face2, EqualFramesSendOneRectangleThenTheReleaseOnceThenNothing) {
    TsFace2Exchange exchange;
    RecordingFace2Link link;
    uint8_t packed[kFace2Bytes] = {};
    packed[2 * 96 + 7] = 0x3C;
    for (int i = 0; i < 4; ++i) {
        exchange.Publish(packed);
        EXPECT_EQ(exchange.Send(link), i == 0 ? 1 : i == 1 ? 2 : 0) << i;
    }
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.releases, 1);
    EXPECT_EQ(link.sent[0].x, 7);
    // Rectangles start on band borders: the byte 0x3C has its first set pixel in row 18, yet y is
    // 16, the top of band 2.
    EXPECT_EQ(link.sent[0].y, 16);
    // At connection the display was cleared: the same frame goes again.
    exchange.ForgetSent();
    // Nothing is published again before this call, so the exchange must still hold the last frame
    // after forgetting what was sent.
    EXPECT_EQ(exchange.Send(link), 1);
}

TEST_F(Face2, ARenderedTextIsSentRectangleByRectangleUntilItIsThere) {
    TsFace2Canvas canvas;
    TsFace2Exchange exchange;
    RecordingFace2Link link;
    uint8_t packed[kFace2Bytes];
    int sends = 0;
    // Each pass sends at most one rectangle, so the loop needs more passes than the text has
    // rectangles. The single release checked below proves that 40 were enough.
    for (int i = 0; i < 40; ++i) {
        canvas.RenderText(u"HA 123-45-00\nVA 90-00-00\nSD", u"P12");
        canvas.Pack(packed);
        exchange.Publish(packed);
        sends += exchange.Send(link) != 0;
    }
    EXPECT_GE(link.sent.size(), 1u);
    EXPECT_EQ(link.releases, 1);
    // Calls that did something are the rectangles plus the one release; the remaining passes
    // return 0.
    EXPECT_EQ(sends, static_cast<int>(link.sent.size()) + 1);
    // What was sent, put together, is the frame.
    uint8_t shown[kFace2Bytes] = {};
    // A rectangle holds its bytes band after band, width bytes to each, so they can be copied
    // straight into the packed layout. The picture starts empty, as the exchange takes a new
    // display to be.
    for (const TsFace2Rect& r : link.sent) {
        EXPECT_EQ(r.bytes.size(), static_cast<size_t>(r.width * r.height / 8));
        for (int b = 0; b < r.height / 8; ++b)
            std::memcpy(shown + (r.y / 8 + b) * 96 + r.x, r.bytes.data() + b * r.width,
                        static_cast<size_t>(r.width));
    }
    EXPECT_EQ(std::memcmp(shown, packed, kFace2Bytes), 0);
}

// Diff reports one rectangle per call and also copies it into the sent image, so repeated calls
// work through the differences until it returns false.
TEST_F(Face2, RectanglesCoverTheChangedSpanOfConsecutiveBands) {
    uint8_t sent[kFace2Bytes] = {};
    uint8_t current[kFace2Bytes] = {};
    current[5 * 96 + 10] = 0x01;
    current[5 * 96 + 12] = 0x80;
    TsFace2Rect r;
    ASSERT_TRUE(TsFace2Exchange::Diff(current, sent, &r));
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 40);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 8);
    // The span runs from the first to the last changed column, so the unchanged column 11 between
    // them is sent too, as 0x00.
    EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0x01, 0x00, 0x80}));
    EXPECT_FALSE(TsFace2Exchange::Diff(current, sent, &r));

    // Bands 1 and 2 change in the span of band 1, band 4 later: two rectangles.
    current[96 + 40] = 0xAA;
    current[2 * 96 + 41] = 0x55;
    current[4 * 96 + 41] = 0x11;
    ASSERT_TRUE(TsFace2Exchange::Diff(current, sent, &r));
    EXPECT_EQ(r.x, 40);
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.y, 8);
    EXPECT_EQ(r.height, 8); // band 2 differs only outside column 40
    // Three calls are needed in all. Band 2 changed at column 41, outside the first rectangle's
    // span, and band 4 is cut off from it by the unchanged band 3.
    ASSERT_TRUE(TsFace2Exchange::Diff(current, sent, &r));
    EXPECT_EQ(r.y, 16);
    ASSERT_TRUE(TsFace2Exchange::Diff(current, sent, &r));
    EXPECT_EQ(r.y, 32);
    EXPECT_FALSE(TsFace2Exchange::Diff(current, sent, &r));
    EXPECT_EQ(std::memcmp(current, sent, kFace2Bytes), 0);
}

TEST_F(Face2, SavedAsA24BitBitmapFile) {
    TsFace2Canvas canvas;
    canvas.RenderLevel(1296000, 1296000, false);
    std::filesystem::create_directories(root() / "Disk");
    ASSERT_EQ(canvas.Save(u"\\Disk\\face2.bmp"), 0);
    const std::string file = read_host(root() / "Disk" / "face2.bmp");
    // This is 54 header bytes plus 48 rows of 96 * 3 = 288 bytes, a multiple of four, so rows need
    // no padding. The assertion stops the test before the indexing below could run past a short
    // file.
    ASSERT_EQ(file.size(), 13878u);
    const std::vector<uint8_t> header = tslink_test::hex("42 4D 36 36 00 00 00 00 00 00 36 00 00 00 " // file
                                                         "28 00 00 00 60 00 00 00 30 00 00 00 01 00 18 00 "
                                                         "00 00 00 00 00 36 00 00 00 00 00 00 00 00 00 00 "
                                                         "00 00 00 00 00 00 00 00");
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 54), header);
    // The last row in the file is the canvas's top row: white, but the vertical line at x 48.
    const size_t top = 54 + 47 * 288;
    // The cast is needed because char may be signed, and 0xFF would then compare as -1.
    EXPECT_EQ(static_cast<uint8_t>(file[top]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(file[top + 48 * 3]), 0x00);
    // A file that cannot be created gives -2, while a header with 16 bits per pixel gives -1.
    EXPECT_EQ(canvas.Save(u"\\NoSuchFolder\\face2.bmp"), -2);
    BITMAPINFOHEADER h{};
    h.biBitCount = 16;
    EXPECT_EQ(WriteBitmapFile(u"\\Disk\\x.bmp", h, nullptr, nullptr), -1);
}

} // namespace
} // namespace tscore_test
