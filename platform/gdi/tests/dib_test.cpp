// DIB sections: the bits and GDI drawing are one picture, whatever the row order and depth.

#include "dib_canvas.h"

#include <cstring>
#include <vector>

using namespace olza::test;
using olza::GdiObject;
using olza::UniqueDc;

namespace {

using Info = DibInfo;

// A memory DC with a DIB section selected into it, and the address of the section's bits. The bits
// belong to the bitmap, so `bits` is valid just as long as the Section lives.
struct Section {
    UniqueDc dc{CreateCompatibleDC(nullptr)};
    GdiObject<HBITMAP> bitmap;
    uint8_t* bits = nullptr;
    HGDIOBJ old = nullptr;
    explicit Section(const Info& info) {
        // Stays null when CreateDIBSection fails, which an ASSERT_TRUE on `bits` then catches.
        void* p = nullptr;
        bitmap.reset(CreateDIBSection(dc, info.get(), DIB_RGB_COLORS, &p, nullptr, 0));
        bits = static_cast<uint8_t*>(p);
        old = SelectObject(dc, bitmap.get());
    }
    // Runs before the members are destroyed, so the bitmap is no longer selected when it is
    // deleted; `bitmap` then goes before `dc`, in reverse order of declaration.
    ~Section() { SelectObject(dc, old); }
};

TEST(DibSection, ThirtyTwoBitsBothRowOrders) {
    for (bool top_down : {true, false}) {
        SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
        Section s(Info(5, top_down ? -3 : 3, 32));
        ASSERT_TRUE(s.bits);
        // Rows are 5 * 4 = 20 bytes, without padding. `memory_row` counts from the start of the
        // buffer, not from the top of the picture.
        auto word = [&](int x, int memory_row) {
            uint32_t v;
            std::memcpy(&v, s.bits + memory_row * 20 + x * 4, 4);
            return v;
        };
        SetPixel(s.dc, 1, 0, RGB(0x11, 0x22, 0x33));
        // A COLORREF keeps red in its low byte and a 32-bit DIB pixel keeps blue there, so
        // RGB(0x11, 0x22, 0x33) reads back as 0x00112233. Bottom-up, y 0 is the last of the three
        // memory rows, row 2.
        EXPECT_EQ(word(1, top_down ? 0 : 2), 0x00112233u) << "drawing shows in the bits";
        const uint32_t blue = 0x000000FF;
        std::memcpy(s.bits + (top_down ? 2 : 0) * 20 + 4 * 4, &blue, 4);
        EXPECT_EQ(GetPixel(s.dc, 4, 2), RGB(0, 0, 0xFF)) << "the bits show in drawing";
    }
}

TEST(DibSection, TwentyFourBitsBottomUp) {
    Section s(Info(5, 3, 24));
    RECT r{1, 1, 3, 2};
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    // Right and bottom edges are exclusive: {1, 1, 3, 2} covers x 1 and 2 of row 1.
    FillRect(s.dc, &r, red);
    // Row 1 from the top is memory row 1 of 3 (rows of 16 bytes).
    const uint8_t* px = s.bits + 1 * 16 + 1 * 3;
    EXPECT_EQ(px[0], 0x00);
    EXPECT_EQ(px[1], 0x00);
    EXPECT_EQ(px[2], 0xFF);
    EXPECT_EQ(s.bits[1 * 16 + 3 * 3 + 2], 0x00) << "right edge excluded";
    // Top row is the last in memory.
    s.bits[2 * 16 + 0] = 0xFF;
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(0, 0, 0xFF));
    BITMAP bm{};
    ASSERT_EQ(GetObject(s.bitmap.get(), sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 16);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmBits, s.bits);
}

TEST(DibSection, EightBitTwoColourTakesTheNearestColour) {
    // The face-2 image: 8 bits per pixel, top-down, two colours.
    Info info(96, -48, 8, 2);
    info.colours[0] = RGBQUAD{0, 0, 0, 0};
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    Section s(info);
    ASSERT_TRUE(s.bits);
    RECT all{0, 0, 96, 48};
    GdiObject<HBRUSH> light(CreateSolidBrush(RGB(200, 210, 190)));
    FillRect(s.dc, &all, light);
    // (200, 210, 190) is nearer to white than to black, so the fill stores index 1.
    EXPECT_EQ(s.bits[0], 1);
    EXPECT_EQ(s.bits[47 * 96 + 95], 1);
    EXPECT_EQ(GetPixel(s.dc, 5, 5), kWhite) << "the picture holds table colours only";
    MoveToEx(s.dc, 0, 0, nullptr);
    LineTo(s.dc, 10, 0);
    // LineTo leaves out its end point: x 0 to 9 take index 0 from the default black pen, x 10
    // keeps the fill.
    EXPECT_EQ(s.bits[9], 0);
    EXPECT_EQ(s.bits[10], 1);

    // Its 24-bit copy by BitBlt.
    Section copy(Info(96, 48, 24));
    BitBlt(copy.dc, 0, 0, 96, 48, s.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(copy.dc, 3, 0), kBlack);
    EXPECT_EQ(GetPixel(copy.dc, 30, 30), kWhite);
}

TEST(DibSection, OneAndSixteenBits) {
    Info mono(16, -2, 1);
    mono.colours[0] = RGBQUAD{0, 0, 0, 0};
    mono.colours[1] = RGBQUAD{255, 255, 255, 0};
    Section one(mono);
    SetPixel(one.dc, 0, 0, kWhite);
    SetPixel(one.dc, 9, 1, RGB(250, 250, 250));
    // The leftmost pixel is the highest bit: x 0 gives 0x80, and x 9 is the second bit of the
    // second byte, 0x40.
    EXPECT_EQ(one.bits[0], 0x80);
    EXPECT_EQ(one.bits[4 + 1], 0x40) << "second row starts 4 bytes on";

    Section sixteen(Info(2, -1, 16));
    SetPixel(sixteen.dc, 1, 0, RGB(255, 0, 0));
    // Red fills bits 10 to 14: 31 << 10 is 0x7C00.
    EXPECT_EQ(sixteen.bits[2] | (sixteen.bits[3] << 8), 0x7C00) << "5-5-5";
    sixteen.bits[0] = 0x1F;
    EXPECT_EQ(GetPixel(sixteen.dc, 0, 0), RGB(0, 0, 255));
}

TEST(DibSection, RefusesWhatItCannotMake) {
    struct Case {
        const char* name;
        int bits;
        int width;
        UINT usage;
        HANDLE section;
        DWORD error;
    };
    const Case cases[] = {
        {"bit depth 7", 7, 4, DIB_RGB_COLORS, nullptr, ERROR_INVALID_PARAMETER},
        {"zero width", 24, 0, DIB_RGB_COLORS, nullptr, ERROR_INVALID_PARAMETER},
        {"palette indices", 8, 4, DIB_PAL_COLORS, nullptr, ERROR_INVALID_PARAMETER},
        {"file mapping", 24, 4, DIB_RGB_COLORS, reinterpret_cast<HANDLE>(0x10), ERROR_NOT_SUPPORTED}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Info info(k.width, 4, k.bits);
        // Non-null at the start, so the null checked below must have been written by the call.
        void* bits = reinterpret_cast<void*>(1);
        // A value that no case expects, so an error left from before cannot pass for the right
        // one.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(CreateDIBSection(nullptr, info.get(), k.usage, &bits, k.section, 0), nullptr);
        EXPECT_EQ(GetLastError(), k.error);
        EXPECT_EQ(bits, nullptr);
    }
}

} // namespace
