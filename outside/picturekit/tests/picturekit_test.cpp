// The picture loader: a BMP written out by hand, JPEG and PNG files made by their libraries,
// each read back as a 24-bit top-down DIB; sizes and files it refuses; the ordinal.

#include "outside/picturekit/picturekit.h"
#include "outside/picturekit/tests/jpeg_maker.h"

#include "platform/gdi/objects.h"
#include "platform/kernel/module.h"
#include "platform/testkit/device_test.h"

#include <png.h>

#include <cstdio>
#include <fstream>

namespace {

class PicturekitTest : public olza::testkit::DeviceTest {
protected:
    void put(const char* name, const std::string& bytes) {
        std::ofstream(root() / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The pixel in memory row y (the top row first in a top-down DIB) as 0xRRGGBB.
    static uint32_t pixel(HBITMAP b, int x, int y) {
        BITMAP bm{};
        EXPECT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
        const auto* bits = static_cast<const uint8_t*>(bm.bmBits);
        const uint8_t* p = bits + static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(y) + 3 * x;
        return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
    static void expect_24_bits(HBITMAP b, int width, int height) {
        BITMAP bm{};
        ASSERT_EQ(GetObject(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
        EXPECT_EQ(bm.bmWidth, width);
        EXPECT_EQ(bm.bmHeight, height);
        EXPECT_EQ(bm.bmBitsPixel, 24);
        ASSERT_NE(bm.bmBits, nullptr);
    }
};

std::string le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A bottom-up 24-bit BMP of 2 x 2: red, green on the top row; blue, white below.
std::string bmp_2x2() {
    std::string rows = std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8) +
                       std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    return "BM" + le(54 + 16, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(2, 4) + le(2, 4) + le(1, 2) +
           le(24, 2) + le(0, 4) + le(16, 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4) + rows;
}

// Red above the middle, blue below.
std::string jpeg_of(int width, int height) {
    return picturekit_testing::make_jpeg(width, height, 95, [height](int, int y) {
        return y < height / 2 ? std::array<uint8_t, 3>{250, 0, 0} : std::array<uint8_t, 3>{0, 0, 250};
    });
}

std::string png_of(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(static_cast<size_t>(width) * 3 * static_cast<size_t>(height), 0);
    px[0] = 0x12; // the first pixel 0x123456
    px[1] = 0x34;
    px[2] = 0x56;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr);
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr));
    out.resize(size);
    return out;
}

TEST_F(PicturekitTest, EachKindBecomesATopDownTwentyFourBitSection) {
    put("a.bmp", bmp_2x2());
    HBITMAP b = PictureLoad(u"\\a.bmp");
    ASSERT_NE(b, nullptr);
    expect_24_bits(b, 2, 2);
    EXPECT_EQ(pixel(b, 0, 0), 0xFF0000u);
    EXPECT_EQ(pixel(b, 1, 0), 0x00FF00u);
    EXPECT_EQ(pixel(b, 0, 1), 0x0000FFu);
    EXPECT_EQ(pixel(b, 1, 1), 0xFFFFFFu);
    DeleteObject(b);

    // The kind is told by the content, not the name.
    put("photo.png", jpeg_of(64, 32));
    b = PictureLoad(u"\\photo.png");
    ASSERT_NE(b, nullptr);
    expect_24_bits(b, 64, 32);
    EXPECT_GT((pixel(b, 5, 2) >> 16) & 0xFF, 200u);
    EXPECT_GT(pixel(b, 5, 30) & 0xFF, 200u);
    DeleteObject(b);

    put("plan.dat", png_of(3, 5));
    b = PictureLoad(u"\\plan.dat");
    ASSERT_NE(b, nullptr);
    expect_24_bits(b, 3, 5);
    EXPECT_EQ(pixel(b, 0, 0), 0x123456u);
    EXPECT_EQ(pixel(b, 2, 4), 0u);
    DeleteObject(b);
}

TEST_F(PicturekitTest, WhatItCannotLoadIsNull) {
    std::string cut = jpeg_of(16, 16);
    cut.resize(cut.size() / 2);
    std::string bad_bmp = bmp_2x2();
    bad_bmp.resize(40);
    std::string half_png = png_of(3, 1);
    half_png.resize(half_png.size() / 2);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.jpg", "not a picture at all"}, {"empty.png", ""},      {"wide.png", png_of(4097, 1)},
        {"tall.jpg", jpeg_of(8, 4097)},       {"short.bmp", bad_bmp}, {"half.png", half_png},
    };
    for (const Case& c : cases) {
        put(c.name, c.bytes);
        std::string name = std::string("\\") + c.name;
        std::u16string path(name.begin(), name.end());
        EXPECT_EQ(PictureLoad(path.c_str()), nullptr) << c.name;
    }
    EXPECT_EQ(PictureLoad(u"\\missing.jpg"), nullptr);
    EXPECT_EQ(PictureLoad(nullptr), nullptr);
    // A cut JPEG decodes what it holds (libjpeg fills the rest) or fails, never crashes.
    put("cut.jpg", cut);
    if (HBITMAP b = PictureLoad(u"\\cut.jpg"))
        DeleteObject(b);
}

TEST_F(PicturekitTest, OrdinalOneIsPictureLoad) {
    HMODULE m = olza::module_from_address(reinterpret_cast<const void*>(&PictureLoad));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddressW(m, reinterpret_cast<LPCWSTR>(uintptr_t{1}))),
              reinterpret_cast<void*>(&PictureLoad));
}

} // namespace
