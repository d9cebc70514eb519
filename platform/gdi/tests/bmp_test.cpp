// BMP files against bytes written out by hand from the file layout.

#include "dib_canvas.h"

#include "platform/core/errors.h"
#include "platform/gdi/bmp.h"

#include <vector>

using namespace olza::test;
using olza::BmpError;

namespace {

// A 2 x 2, 24-bit, bottom-up file: top row red, white; bottom row blue, green.
const std::vector<uint8_t> kBmp24 = {
    'B',  'M', 70,   0,    0,    0,    0, 0, 0, 0, 54, 0, 0, 0,        // file header
    40,   0,   0,    0,    2,    0,    0, 0, 2, 0, 0,  0, 1, 0, 24, 0, // size, width, height, planes, bits
    0,    0,   0,    0,    16,   0,    0, 0, 0, 0, 0,  0, 0, 0, 0,  0, // BI_RGB, image size, resolution
    0,    0,   0,    0,    0,    0,    0, 0,                           // colours used, important
    0xFF, 0,   0,    0,    0xFF, 0,    0, 0,                           // bottom: blue, green, padding
    0,    0,   0xFF, 0xFF, 0xFF, 0xFF, 0, 0,                           // top: red, white, padding
};

// Two-colour 8-bit and 1-bit files, and a 2 x 1 32-bit top-down one.
const std::vector<uint8_t> kBmp8 =
    {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 2,    0, 0,
        0,   2,   0,  0, 0, 1, 0, 8, 0, 0, 0,  0, 0, 8, 0,  0, 0, 0, 0,    0, 0,
        0,   0,   0,  0, 2, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0xFF, 0, // table: black, red
        1,   0,   0,  0,                                                      // bottom: red, black
        0,   1,   0,  0,                                                      // top: black, red
};
// The colours-used field is 0 here, which at 1 bit per pixel stands for the full table of two
// entries, so the pixels start at 54 + 8 = 62. The leftmost pixel sits in the highest bit: 0x80
// reads as index 1, then index 0.
const std::vector<uint8_t> kBmp1 = {
    'B',  'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0,    0,    2,    0, 0,
    0,    2,   0,  0, 0, 1, 0, 1, 0, 0, 0,  0, 0, 8, 0,  0, 0,    0,    0,    0, 0,
    0,    0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0xFF, 0xFF, 0xFF, 0, // table: black, white
    0x80, 0,   0,  0,                                                            // bottom: white, black
    0x40, 0,   0,  0,                                                            // top: black, white
};
// Each pixel is four bytes in the order blue, green, red, unused, so 33 22 11 00 becomes RGB(0x11,
// 0x22, 0x33). Rows at this depth need no padding, hence 54 + 2 * 4 = 62 bytes. The negative
// height marks the rows as stored top first.
const std::vector<uint8_t> kBmp32TopDown = {
    'B', 'M', 62, 0, 0, 0, 0,    0,    0,    0,    54,   0, 0,  0, 40,   0,
    0,   0,   2,  0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0, 32, 0, // height -1
    0,   0,   0,  0, 8, 0, 0,    0,    0,    0,    0,    0, 0,  0, 0,    0,
    0,   0,   0,  0, 0, 0, 0,    0,    0x33, 0x22, 0x11, 0, 0,  0, 0xFF, 0,
};

// Decodes a file with create_bitmap_from_bmp and keeps the bitmap selected in a memory DC of its
// own, so that tests can read it with GetPixel. A refused file leaves bitmap and old null, so
// check bitmap before reading pixels.
struct Loaded {
    HBITMAP bitmap = nullptr;
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    explicit Loaded(const std::vector<uint8_t>& bytes) {
        bitmap = olza::create_bitmap_from_bmp(bytes);
        dc = CreateCompatibleDC(nullptr);
        if (bitmap)
            old = SelectObject(dc, bitmap);
    }
    ~Loaded() {
        // The bitmap has to leave the DC before it is deleted, because a selected bitmap cannot be
        // deleted. old is null when nothing was selected, and then there is nothing to put back.
        if (old)
            SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// Runs the same bytes through both entry points: read_bmp for size and error code,
// create_bitmap_from_bmp for the pixels. In the two-row files the left pixels of the rows differ,
// so a decoder with the row order wrong fails on top_left.
TEST(ReadBmp, HandWrittenFilesOfEachDepth) {
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int height;
        COLORREF top_left, top_right, bottom_left;
    };
    const Case cases[] = {{"24 bits", &kBmp24, 2, kRed, kWhite, kBlue},
                          {"8 bits", &kBmp8, 2, kBlack, kRed, kRed},
                          {"1 bit", &kBmp1, 2, kBlack, kWhite, kWhite},
                          {"32 bits top-down", &kBmp32TopDown, 1, RGB(0x11, 0x22, 0x33), kRed, kRed}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starts at a failure value, so the check for None below proves that read_bmp writes the
        // error on success too.
        BmpError error = BmpError::Truncated;
        auto image = olza::read_bmp(*k.bytes, &error);
        ASSERT_TRUE(image);
        EXPECT_EQ(error, BmpError::None);
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, k.height);
        Loaded l(*k.bytes);
        ASSERT_TRUE(l.bitmap);
        EXPECT_EQ(GetPixel(l.dc, 0, 0), k.top_left);
        EXPECT_EQ(GetPixel(l.dc, 1, 0), k.top_right);
        // The top-down file has a single row: its bottom_left is only a filler, and y = 1 would
        // lie outside the bitmap.
        if (k.height > 1) {
            EXPECT_EQ(GetPixel(l.dc, 0, 1), k.bottom_left);
        }
    }
}

// Surface pixels are 0xRRGGBB with y = 0 at the top, so the writer has to turn the rows round and
// the bytes into blue, green, red to match the bottom-up file byte for byte.
TEST(WriteBmp, TwentyFourBitsMatchesTheHandWrittenFile) {
    olza::Surface s(2, 2);
    s.set_pixel(0, 0, 0xFF0000);
    s.set_pixel(1, 0, 0xFFFFFF);
    s.set_pixel(0, 1, 0x0000FF);
    s.set_pixel(1, 1, 0x00FF00);
    EXPECT_EQ(olza::write_bmp(s, 24), kBmp24);
    // A depth the writer does not support gives an empty vector.
    EXPECT_TRUE(olza::write_bmp(s, 16).empty());
}

TEST(WriteBmp, RoundTripAtBothDepths) {
    olza::Surface s(7, 5);
    // The largest channel values are 6 * 37 = 222, 4 * 51 = 204 and 6 * 4 * 9 = 216, so none
    // spills into the next channel.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            s.set_pixel(x, y, static_cast<uint32_t>((x * 37) << 16 | (y * 51) << 8 | (x * y * 9)));
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const std::vector<uint8_t> file = olza::write_bmp(s, bits);
        // Seven pixels take 21 bytes at 24 bits, rounded up to 24, and exactly 28 at 32 bits. With
        // 54 bytes of headers the files come to 174 and 194 bytes.
        const size_t row_bytes = bits == 24 ? 24 : 28; // 7 pixels, padded to 4 bytes
        ASSERT_EQ(file.size(), 54 + 5 * row_bytes);
        Loaded l(file);
        ASSERT_TRUE(l.bitmap);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                ASSERT_EQ(GetPixel(l.dc, x, y), olza::colorref_from_pixel(s.pixel(x, y))) << x << "," << y;
    }
}

TEST(ReadBmp, DamagedFilesAreRefusedWithAReason) {
    // Takes the file by value, so the patch goes into a copy and the shared constants stay intact
    // for the other cases.
    auto with = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        BmpError error;
    };
    // Patched offsets: 10 pixel offset, 14 header size, 22 height, 28 bits per pixel, 30
    // compression, 46 colours used, low byte first. So 0x2C, 1 is 0x012C = 300, more than the 256
    // entries an 8-bit index can reach. The cut at 58 keeps one of two table entries.
    const Case cases[] = {
        {"empty", {}, BmpError::NotBmp},
        {"no signature", with(kBmp24, 0, 'X'), BmpError::NotBmp},
        {"cut in the file header", std::vector<uint8_t>(kBmp24.begin(), kBmp24.begin() + 10),
         BmpError::Truncated},
        {"cut in the info header", std::vector<uint8_t>(kBmp24.begin(), kBmp24.begin() + 30),
         BmpError::Truncated},
        {"cut in the pixels", std::vector<uint8_t>(kBmp24.begin(), kBmp24.end() - 1), BmpError::Truncated},
        {"cut in the colour table", std::vector<uint8_t>(kBmp8.begin(), kBmp8.begin() + 58),
         BmpError::Truncated},
        {"pixels offset past the end", with(kBmp24, 10, 200), BmpError::Truncated},
        {"run-length compressed", with(kBmp8, 30, BI_RLE8), BmpError::Unsupported},
        {"zero height", with(with(kBmp24, 22, 0), 23, 0), BmpError::Unsupported},
        {"bit depth 7", with(kBmp24, 28, 7), BmpError::Unsupported},
        {"300 colours in an 8-bit table", with(with(kBmp8, 46, 0x2C), 47, 1), BmpError::Unsupported},
        {"unknown header size", with(kBmp24, 14, 20), BmpError::NotBmp},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BmpError error = BmpError::None;
        EXPECT_FALSE(olza::read_bmp(k.bytes, &error));
        EXPECT_EQ(error, k.error);
        // The marker shows that the failing call itself sets the last error. NotBmp and
        // Unsupported share ERROR_BAD_FORMAT; only Truncated gives ERROR_INVALID_DATA.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(olza::create_bitmap_from_bmp(k.bytes), nullptr);
        EXPECT_EQ(GetLastError(),
                  static_cast<DWORD>(k.error == BmpError::Truncated ? ERROR_INVALID_DATA : ERROR_BAD_FORMAT));
    }
}

} // namespace
