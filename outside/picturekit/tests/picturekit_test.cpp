// Pictures loaded by ordinal from device files: a BMP written out by hand, a PNG, and the
// files it must refuse.
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/testkit/device_test.h"

#include <png.h>

#include <fstream>
#include <vector>

namespace {

using PictureLoad = HBITMAP (*)(const WCHAR*);

class PicturekitTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        module = LoadLibrary(u"picturekit.dll");
        ASSERT_NE(module, nullptr);
        load = reinterpret_cast<PictureLoad>(GetProcAddress(module, reinterpret_cast<LPCWSTR>(uintptr_t(1))));
        ASSERT_NE(load, nullptr);
    }
    void TearDown() override {
        if (module)
            FreeLibrary(module);
        DeviceTest::TearDown();
    }
    void put(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(root() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The colour of a pixel of the bitmap.
    static COLORREF pixel(HBITMAP bitmap, int x, int y) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        COLORREF c = GetPixel(dc, x, y);
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
    static SIZE size_of(HBITMAP bitmap) {
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        return {info.bmWidth, info.bmHeight};
    }

    HMODULE module = nullptr;
    PictureLoad load = nullptr;
};

TEST_F(PicturekitTest, BmpWrittenByHand) {
    // 2 x 2, 24 bits, bottom-up: bottom row blue, white; top row red, green.
    const std::vector<uint8_t> bmp = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                  // file header
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
        16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        255, 0, 0, 255, 255, 255, 0, 0,                                  // blue, white, pad
        0, 0, 255, 0, 255, 0, 0, 0,                                      // red, green, pad
    };
    put("a.bmp", bmp);
    HBITMAP b = load(u"\\a.bmp");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size_of(b).cx, 2);
    EXPECT_EQ(size_of(b).cy, 2);
    EXPECT_EQ(pixel(b, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixel(b, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(pixel(b, 0, 1), RGB(0, 0, 255));
    DeleteObject(b);
}

std::vector<uint8_t> png_of(int w, int h, const std::vector<uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
    out.resize(size);
    return out;
}

TEST_F(PicturekitTest, Png) {
    put("b.png", png_of(3, 1, {10, 20, 30, 40, 50, 60, 70, 80, 90}));
    HBITMAP b = load(u"\\b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size_of(b).cx, 3);
    EXPECT_EQ(pixel(b, 2, 0), RGB(70, 80, 90));
    DeleteObject(b);
}

TEST_F(PicturekitTest, RefusesMissingJunkTruncatedAndHuge) {
    EXPECT_EQ(load(u"\\none.png"), nullptr);
    put("junk.bmp", {'x', 'y', 'z', 0, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(load(u"\\junk.bmp"), nullptr);
    std::vector<uint8_t> png = png_of(3, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    png.resize(png.size() / 2);
    put("half.png", png);
    EXPECT_EQ(load(u"\\half.png"), nullptr);
    put("wide.png", png_of(4097, 1, std::vector<uint8_t>(4097 * 3, 7)));
    EXPECT_EQ(load(u"\\wide.png"), nullptr);
}

} // namespace
