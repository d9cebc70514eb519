// PNG shots read back with libpng.

#include "platform/gdi/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

namespace {

// Writes a 5 x 3 surface to a temporary PNG, decodes it with libpng and compares the two pixel by
// pixel, then checks that a missing folder and an empty surface are refused.
TEST(WritePng, ReadsBackPixelForPixel) {
    olza::Surface s(5, 3);
    // Each position gets its own colour within byte range: (4, 2) becomes 0xC8C807, so swapped
    // axes would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            s.set_pixel(x, y, static_cast<uint32_t>((x * 50) << 16 | (y * 100) << 8 | 7));
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "olza_gdi_png_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(olza::write_png(s, path));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // Must be set before PNG_IMAGE_SIZE and the final read, which both work from it: 5 * 3 * 3 =
    // 45 bytes.
    image.format = PNG_FORMAT_RGB;
    ASSERT_EQ(image.width, 5u);
    ASSERT_EQ(image.height, 3u);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows, which the index below relies on.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const uint8_t* p = rgb.data() + (y * 5 + x) * 3;
            EXPECT_EQ(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]), s.pixel(x, y)) << x << "," << y;
        }
    std::filesystem::remove_all(dir);
}

TEST(WritePng, UnwritablePathFailsAndLeavesNothing) {
    olza::Surface s(2, 2);
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "olza_gdi_png_missing";
    // A folder left over from an earlier run would let the write succeed.
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(olza::write_png(s, (dir / "shot.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_FALSE(olza::write_png(olza::Surface(0, 0), "/tmp/never-written.png"));
}

} // namespace
