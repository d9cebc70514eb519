// Camera images: keeping and writing the JPEG data, decoding it into the bottom-up bitmap
// (sized from what the decoder writes), the supplied end-of-image marker, the scaled file
// decode and its refusals, and drawing scaled and mirrored.

#include "libs/tslinkT/driver/camera_frame.h"
#include "libs/tslinkT/tests/jpeg_encode.h"
#include "libs/tslinkT/tests/log_capture.h"

#include "platform/files/device_root.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using tslink_test::camera_image;
using tslink_test::encode_jpeg;
using tslink_test::Rgb;

// Left half red, right half blue, a green band along the top.
Rgb quarters(int w, int x, int y) {
    if (y < 8)
        return {0, 200, 0};
    return x < w / 2 ? Rgb{220, 0, 0} : Rgb{0, 0, 220};
}

std::vector<uint8_t> picture(int w, int h) {
    return encode_jpeg(w, h, [w](int x, int y) { return quarters(w, x, y); });
}

// Blue, green, red of a pixel (y from the top).
void expect_colour(const CameraFrame& f, int x, int y, Rgb c) {
    const uint8_t* p = f.PixelAt(x, y);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p[2], c.r, 30) << x << "," << y;
    EXPECT_NEAR(p[1], c.g, 30) << x << "," << y;
    EXPECT_NEAR(p[0], c.b, 30) << x << "," << y;
}

using CameraFrameTest = olza::testkit::DeviceTest;

TEST_F(CameraFrameTest, TheBitmapIsSizedFromTheDecoderNotFromTheHeader) {
    const std::vector<uint8_t> jpeg = picture(256, 192);
    const struct Case {
        const char* name;
        int header_width, header_height;
    } cases[] = {
        {"header matches", 256, 192},
        {"header says larger", 512, 384},
        {"header says smaller", 16, 16},
    };
    CameraFrame frame;
    frame.Ensure(64, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> image = camera_image(jpeg, c.header_width, c.header_height);
        ASSERT_TRUE(frame.DecodeImage(image.data(), image.size()));
        EXPECT_EQ(frame.Width(), 256);
        EXPECT_EQ(frame.Height(), 192);
        EXPECT_EQ(frame.Stride(), 768);
        expect_colour(frame, 10, 100, {220, 0, 0});
        expect_colour(frame, 200, 100, {0, 0, 220});
        expect_colour(frame, 100, 2, {0, 200, 0}); // the top row is the last one in memory
        EXPECT_EQ(frame.HeaderWord8(), 16);
        EXPECT_EQ(frame.HeaderWord10(), 32);
        EXPECT_EQ(frame.ZoomIndex(), 0);
    }
}

TEST_F(CameraFrameTest, AStreamWithoutItsEndMarkerStillDecodes) {
    tslink_test::LogCapture log;
    std::vector<uint8_t> jpeg = picture(64, 48);
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    ASSERT_EQ(jpeg.back(), 0xD9);
    jpeg.resize(jpeg.size() - 2);
    const std::vector<uint8_t> image = camera_image(jpeg, 64, 48);
    CameraFrame frame;
    ASSERT_TRUE(frame.DecodeImage(image.data(), image.size()));
    EXPECT_EQ(frame.Width(), 64);
    EXPECT_TRUE(log.has("Inserting fake EOI marker [dib_fill_input_buffer]"));
    // A header that claims more JPEG data than there is decodes what is there.
    const std::vector<uint8_t> longer =
        camera_image(jpeg, 64, 48, 2, 4, static_cast<uint32_t>(jpeg.size()) + 5000);
    EXPECT_TRUE(frame.DecodeImage(longer.data(), longer.size()));
}

TEST_F(CameraFrameTest, BrokenImagesAreRefused) {
    const std::vector<uint8_t> jpeg = picture(64, 48);
    std::vector<uint8_t> garbage = camera_image(jpeg, 64, 48);
    for (size_t i = 24; i < garbage.size(); ++i)
        garbage[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> header_only = camera_image({}, 64, 48);
    header_only.resize(20);
    std::vector<uint8_t> huge = camera_image(picture(16, 16), 16, 16);
    CameraFrame frame;
    EXPECT_FALSE(frame.DecodeImage(nullptr, 0));
    EXPECT_FALSE(frame.DecodeImage(garbage.data(), garbage.size()));
    EXPECT_FALSE(frame.Valid());
    EXPECT_FALSE(frame.DecodeImage(header_only.data(), header_only.size()));
    huge[2] = 250; // a header length beyond the image
    huge.resize(100);
    EXPECT_FALSE(frame.DecodeImage(huge.data(), huge.size()));
}

TEST_F(CameraFrameTest, FilesDecodeScaledTowardsTheWidthOfThePreview) {
    const struct Case {
        int width, height;
        bool decodes;
        int out_width, out_height;
    } cases[] = {
        {1024, 768, true, 256, 192}, {2048, 1536, true, 256, 192}, {256, 192, true, 256, 192},
        {640, 480, true, 240, 180}, // 1/3 asked; the decoder scales by eighths (3/8)
        {100, 75, false, 0, 0},     // no scale: the denominator would be 0
        {300, 300, false, 0, 0},    // a scale of 1 leaves it larger than the preview
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<uint8_t> jpeg = picture(c.width, c.height);
        {
            std::ofstream out(root() / "snap.jpg", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        }
        TsSnapPreview preview;
        EXPECT_EQ(preview.Load(u"\\snap.jpg"), c.decodes ? 1 : 0);
        EXPECT_EQ(preview.IsLoaded(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(preview.Width(), c.out_width);
            EXPECT_EQ(preview.Height(), c.out_height);
            expect_colour(preview.Frame(), 5, c.out_height / 2, {220, 0, 0});
        }
        preview.Free();
        EXPECT_FALSE(preview.IsLoaded());
    }
    TsSnapPreview missing;
    EXPECT_EQ(missing.Load(u"\\no such.jpg"), 0);
}

TEST_F(CameraFrameTest, TheJpegDataIsWrittenWithoutItsHeader) {
    const std::vector<uint8_t> jpeg = picture(32, 32);
    TsJpegFile file;
    EXPECT_EQ(file.Write(u"\\none.jpg"), 1); // nothing held: nothing written
    EXPECT_FALSE(std::filesystem::exists(root() / "none.jpg"));
    file.SetPicture(camera_image(jpeg, 32, 32, 1, 3));
    ASSERT_EQ(file.Write(u"\\snapshot.tmp"), 1);
    std::ifstream in(root() / "snapshot.tmp", std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    EXPECT_EQ(written, jpeg);
    // A header that claims more than the image holds is a short write.
    file.SetPicture(camera_image(jpeg, 32, 32, 1, 3, static_cast<uint32_t>(jpeg.size()) + 1));
    EXPECT_EQ(file.Write(u"\\short.tmp"), 0);
    EXPECT_EQ(file.Write(u"\\no folder\\x.tmp"), 0);
}

TEST_F(CameraFrameTest, DrawingScalesAndMirrors) {
    // A 256-wide frame drawn at scale 2 into a 512 x 384 DIB, once as it is, once mirrored in x.
    const std::vector<uint8_t> image = camera_image(picture(256, 192), 256, 192);
    CameraFrame frame;
    ASSERT_TRUE(frame.DecodeImage(image.data(), image.size()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 512;
    info.bmiHeader.biHeight = -384; // top-down, to read rows simply
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto red_at = [&](int x, int y) { return static_cast<const uint8_t*>(bits)[(y * 512 + x) * 4 + 2]; };
    auto blue_at = [&](int x, int y) { return static_cast<const uint8_t*>(bits)[(y * 512 + x) * 4]; };

    ASSERT_EQ(frame.Draw(dc, false, false, 0, 0, 0, 0, 256, 192, 2), 1);
    EXPECT_GT(red_at(10, 200), 180);
    EXPECT_GT(blue_at(500, 200), 180);
    ASSERT_EQ(frame.Draw(dc, true, false, 0, 0, 0, 0, 256, 192, 2), 1);
    EXPECT_GT(blue_at(10, 200), 180);
    EXPECT_GT(red_at(500, 200), 180);
    // Mirrored in y the green band is at the bottom.
    ASSERT_EQ(frame.Draw(dc, false, true, 0, 0, 0, 0, 256, 192, 2), 1);
    EXPECT_GT(static_cast<const uint8_t*>(bits)[(380 * 512 + 100) * 4 + 1], 150);

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    CameraFrame empty;
    EXPECT_EQ(empty.Draw(nullptr, false, false, 0, 0, 0, 0, 1, 1, 1), 0);
}

} // namespace
