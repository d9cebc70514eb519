/*
 * Gives the pixel tests a canvas to draw on through GDI and to inspect without it. DibCanvas owns
 * a memory DC and a 32-bit DIB section selected into it; tests draw through dc(), and the drawing
 * lands in memory that at(), snapshot() and the counters read directly. Colours go in and out as
 * COLORREF, while the memory holds 0xRRGGBB, so at() and set() swap red and blue. expect_pixels
 * checks a list of named points on such a canvas. DibInfo is separate: it builds headers for DIBs
 * of other depths.
 */
#pragma once
// A small 32-bit top-down DIB section selected into a memory DC, for pixel tests at named
// points. Pixels are read from the DIB's bits, not through GetPixel.

#include "platform/core/errors.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace olza::test {

// A BITMAPINFO with room for a colour table.
struct DibInfo {
    BITMAPINFOHEADER header{};
    // Directly follows the header, as in BITMAPINFO, which is what lets get() cast the whole
    // struct. 256 entries are enough for 8 bits per pixel.
    RGBQUAD colours[256]{};
    DibInfo(int w, int h, int bits, int colours_used = 0) {
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bits);
        header.biCompression = BI_RGB;
        header.biClrUsed = static_cast<DWORD>(colours_used);
    }
    const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

class DibCanvas {
public:
    // The default background is spelled out because kWhite is declared further down.
    explicit DibCanvas(int width = 40, int height = 30, COLORREF background = RGB(255, 255, 255))
        : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, so y * width + x finds a pixel
        // without turning the rows round.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        m_old = SelectObject(m_dc, m_bitmap);
        fill(background);
    }
    // The old bitmap goes back first, since a selected bitmap cannot be deleted. m_bits is invalid
    // once the section is gone.
    ~DibCanvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would delete the same bitmap and DC twice.
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Rows of 32-bit pixels need no padding. The mask drops the unused top byte, so 0x00FF0000
    // comes back as RGB(255, 0, 0). Coordinates are not checked.
    COLORREF at(int x, int y) const {
        const uint32_t p = m_bits[static_cast<size_t>(y) * m_width + x] & 0xFFFFFFu;
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    void set(int x, int y, COLORREF c) {
        m_bits[static_cast<size_t>(y) * m_width + x] =
            (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    void fill(COLORREF c) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                set(x, y, c);
    }
    // A background where every pixel differs, so XOR and copy mistakes show.
    void fill_pattern() {
        // At the default 40 x 30, red reaches 39 * 6 = 234 and green 29 * 8 = 232, so neither
        // wraps and the pair is unique to its pixel.
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                set(x, y, RGB(x * 6, y * 8, (x * 7 + y * 13) & 0xFF));
    }
    // A copy in row order, unaffected by later drawing; pixel (x, y) is at y * width + x.
    std::vector<COLORREF> snapshot() const {
        std::vector<COLORREF> v;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                v.push_back(at(x, y));
        return v;
    }
    // Pixels that are not `c`.
    int count_not(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += at(x, y) != c;
        return n;
    }
    int count(COLORREF c) const { return m_width * m_height - count_not(c); }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A named pixel and the colour it should have.
struct PixelCheck {
    const char* name;
    int x;
    int y;
    COLORREF expected;
};

// Uses EXPECT, so one wrong pixel does not hide the ones after it.
inline void expect_pixels(const DibCanvas& c, std::initializer_list<PixelCheck> checks) {
    for (const PixelCheck& p : checks) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(c.at(p.x, p.y), p.expected) << "at (" << p.x << ", " << p.y << ")";
    }
}

} // namespace olza::test
