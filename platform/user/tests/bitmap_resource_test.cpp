// LoadBitmap: a module's BITMAP resources (the .bmp file without its 14-byte file header) as DIB
// sections, the pixels found after the header, the masks and the colour table.

#include "platform/core/errors.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/resource.h"
#include "platform/user/resource_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace olza::test {
namespace {

// 2 x 1, 8 bits per pixel, a table of two colours: red, then blue.
constexpr uint8_t kPaletted[] = {
    40,   0, 0, 0, 2, 0, 0,    0, 1, 0, 0, 0, 1, 0, 8, 0, // size, width, height, planes, bits
    0,    0, 0, 0, 4, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, // BI_RGB, image size, resolution
    2,    0, 0, 0, 0, 0, 0,    0,                         // two colours used
    0xFF, 0, 0, 0, 0, 0, 0xFF, 0,                         // blue, red
    1,    0, 0, 0,                                        // red, blue, padding
};

// 1 x 1, 24 bits per pixel, with a table of one colour (green) that the pixel does not use: the
// pixel (red) follows the table.
constexpr uint8_t kTrueColourWithTable[] = {
    40, 0,    0,    0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, //
    0,  0,    0,    0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, //
    1,  0,    0,    0, 0, 0, 0, 0,                          // one colour in the table
    0,  0xFF, 0,    0,                                      // green
    0,  0,    0xFF, 0,                                      // the pixel: red, padding
};

// 1 x 1, 16 bits per pixel, BI_BITFIELDS with 5-6-5 masks after the 40-byte header.
constexpr uint8_t kBitfields[] = {
    40,   0,    0, 0, 1,    0,    0, 0, 1,    0, 0, 0, 1, 0, 16, 0, //
    3,    0,    0, 0, 4,    0,    0, 0, 0,    0, 0, 0, 0, 0, 0,  0, // BI_BITFIELDS
    0,    0,    0, 0, 0,    0,    0, 0,                             //
    0,    0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,              // red, green, blue masks
    0x1F, 0,    0, 0,                                               // the pixel: blue, padding
};

// A 24-bit header whose colour count puts the pixels 4 GiB on: damaged, not wrapped round.
constexpr uint8_t kHugeTable[] = {
    40, 0, 0,    0,    1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, //
    0,  0, 0,    0,    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, //
    0,  0, 0,    0x40, 0, 0, 0, 0,                          // 0x40000000 colours
    0,  0, 0xFF, 0,                                         //
};

constexpr uint8_t kShort[20] = {40};

constexpr WORD kPalettedId = 301, kTableId = 302, kBitfieldsId = 303, kHugeId = 304, kShortId = 305;
constexpr ResourceName kBitmapType{{}, 2};

constexpr ResourceEntry kEntries[] = {
    {kBitmapType, {{}, kPalettedId}, kPaletted, sizeof kPaletted},
    {kBitmapType, {u"PICTURE", 0}, kPaletted, sizeof kPaletted},
    {kBitmapType, {{}, kTableId}, kTrueColourWithTable, sizeof kTrueColourWithTable},
    {kBitmapType, {{}, kBitfieldsId}, kBitfields, sizeof kBitfields},
    {kBitmapType, {{}, kHugeId}, kHugeTable, sizeof kHugeTable},
    {kBitmapType, {{}, kShortId}, kShort, sizeof kShort},
};
constexpr ResourceTable kTable = {.entries = kEntries, .count = std::size(kEntries), .script = "bitmaps"};
const ResourceRegistration registration(&kTable);

struct Pixel {
    int x;
    int y;
    COLORREF colour;
};

TEST(LoadBitmapTest, PixelsFollowHeaderMasksAndColourTable) {
    struct Case {
        const char* what;
        LPCTSTR name;
        int width;
        std::vector<Pixel> pixels;
    } cases[] = {
        {"8 bits, two colours",
         MAKEINTRESOURCE(kPalettedId),
         2,
         {{0, 0, RGB(255, 0, 0)}, {1, 0, RGB(0, 0, 255)}}},
        {"by name, any case", u"picture", 2, {{0, 0, RGB(255, 0, 0)}}},
        {"24 bits with a colour table", MAKEINTRESOURCE(kTableId), 1, {{0, 0, RGB(255, 0, 0)}}},
        {"16 bits with masks", MAKEINTRESOURCE(kBitfieldsId), 1, {{0, 0, RGB(0, 0, 255)}}},
    };
    UniqueDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // NULL is the program, which holds the table above.
        GdiObject<HBITMAP> bitmap(LoadBitmap(nullptr, c.name));
        ASSERT_TRUE(bitmap);
        BITMAP info{};
        ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, 1);
        DcSelect selected(dc, bitmap);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(GetPixel(dc, p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
}

TEST(LoadBitmapTest, MissingAndDamagedBitmapsFailWithTheirReason) {
    struct Case {
        const char* what;
        HINSTANCE module;
        LPCTSTR name;
        DWORD error;
    } cases[] = {
        {"no such id", nullptr, MAKEINTRESOURCE(399), ERROR_RESOURCE_NAME_NOT_FOUND},
        {"no such name", nullptr, u"NOTHING", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"shorter than a header", nullptr, MAKEINTRESOURCE(kShortId), ERROR_INVALID_DATA},
        {"colour table past the end", nullptr, MAKEINTRESOURCE(kHugeId), ERROR_INVALID_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(LoadBitmap(c.module, c.name), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

} // namespace
} // namespace olza::test
