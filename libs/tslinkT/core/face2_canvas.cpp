/*
 * Draws the image with GDI into a bitmap whose bytes it can also read directly. Each render call
 * clears the canvas and draws a complete picture; Pack then turns the pixels into the instrument's
 * bands, and Save writes them as a bitmap file. If the bitmap cannot be made, the pixel pointer
 * stays null: rendering does nothing, Pack gives a blank frame and Save sees only white pixels.
 */
#include "libs/tslinkT/core/face2_canvas.h"

#include "libs/tslinkT/core/bitmap_file.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/stock.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr WCHAR k_gothic[] = u"ＭＳ ゴシック";
// 360 x 3600 arc-seconds, a full turn, which marks a missing tilt.
constexpr int k_no_tilt = 1296000;

// BITMAPINFO has room for one palette entry only. This has two and keeps the same layout, header
// first, so that its address can be passed as a BITMAPINFO.
struct TwoColourInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};

HFONT gothic(int weight) {
    // A positive height asks for the cell height, so 12 pixels include the internal leading and
    // three lines take 36 of the 48 rows.
    return CreateFont(12, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, k_gothic);
}

} // namespace

TsFace2Canvas::TsFace2Canvas()
    : m_dc(CreateCompatibleDC(nullptr)), m_bold(gothic(700)), m_normal(gothic(400)) {
    TwoColourInfo info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = kFace2Width;
    info.header.biHeight = -kFace2Height; // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    // At 8 bits a pixel, 0 here would mean 256 palette entries, and GDI would read past the two
    // that follow.
    info.header.biClrUsed = 2;
    // White must stay entry 0: a byte other than 0 is taken as a black pixel everywhere else.
    info.colours[0] = {255, 255, 255, 0};
    info.colours[1] = {0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap.reset(CreateDIBSection(m_dc.get(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &bits, nullptr, 0));
    if (!m_bitmap || !bits)
        return;
    m_pixels = static_cast<uint8_t*>(bits);
    // DIB rows are padded to 4 bytes. For a width of 96 this gives 96, but a width of 97 would
    // give 100.
    m_stride = (kFace2Width + 3) & ~3;
    m_old_bitmap = SelectObject(m_dc.get(), m_bitmap.get());
    clear();
}

TsFace2Canvas::~TsFace2Canvas() {
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back before the
    // members are destroyed.
    if (m_old_bitmap)
        SelectObject(m_dc.get(), m_old_bitmap);
}

void TsFace2Canvas::clear() {
    RECT all{0, 0, kFace2Width, kFace2Height};
    FillRect(m_dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void TsFace2Canvas::RenderText(const std::u16string& lines, const std::u16string& program_text) {
    if (!Ready())
        return;
    clear();
    HDC dc = m_dc.get();
    // The text background stays unpainted, so where the two texts overlap the second does not
    // blank out the first.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    {
        olza::DcSelect font(dc, m_bold.get());
        RECT r{6, 0, kFace2Width, kFace2Height};
        DrawText(dc, lines.c_str(), -1, &r, DT_LEFT | DT_TOP | DT_NOCLIP);
    }
    olza::DcSelect font(dc, m_normal.get());
    RECT r{0, 0, kFace2Width, kFace2Height};
    DrawText(dc, program_text.c_str(), -1, &r, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
}

void TsFace2Canvas::RenderLevel(int tilt1, int tilt2, bool in_range) {
    if (!Ready())
        return;
    clear();
    HDC dc = m_dc.get();
    {
        // Declared before the selections, so the pen is destroyed after them.
        olza::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        olza::DcSelect use_pen(dc, pen.get());
        olza::DcSelect use_brush(dc, GetStockObject(WHITE_BRUSH));
        // The outer ring, the inner ring and the cross are all centred on column 48, row 24.
        Ellipse(dc, 18, 0, 78, 48);
        Ellipse(dc, 38, 16, 58, 32);
        MoveToEx(dc, 18, 24, nullptr);
        LineTo(dc, 78, 24);
        MoveToEx(dc, 48, 0, nullptr);
        LineTo(dc, 48, 48);
        // If either tilt is missing the rings are drawn without a bubble.
        if (tilt1 != k_no_tilt && tilt2 != k_no_tilt) {
            const int t1 = std::clamp(tilt2, -1200, 1200); // the second axis moves the bubble sideways
            const int t2 = std::clamp(tilt1, -1200, 1200);
            // The bubble is 14 wide and 12 high. Level gives columns 41 to 55 about the centre; t1
            // = 1200 gives left 64, which ends at the ring's right edge, 78. A positive t2 moves
            // it up: 1200 gives centre 6 and top 0. Tilts beyond 1200 are clamped, so the bubble
            // stops at the edge.
            const int left = 41 + 23 * t1 / 1200;
            const int centre = 24 - 18 * t2 / 1200;
            olza::DcSelect black(dc, GetStockObject(BLACK_BRUSH));
            Ellipse(dc, left, centre - 6, left + 14, centre + 6);
        }
    }
    if (in_range) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        olza::DcSelect font(dc, m_bold.get());
        RECT r{0, 0, kFace2Width, kFace2Height};
        DrawText(dc, u"OK", -1, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
}

// Points outside the canvas count as not set, so callers need no bounds check of their own.
bool TsFace2Canvas::PixelSet(int x, int y) const {
    return Ready() && x >= 0 && y >= 0 && x < kFace2Width && y < kFace2Height &&
           m_pixels[y * m_stride + x] != 0;
}

// Each output byte gathers eight rows of one column. Pixels at column 5 in canvas rows 8 and 11
// lie in band 1 at its rows 0 and 3, so out[101] becomes 0x09.
void TsFace2Canvas::PackPixels(const uint8_t* pixels, int stride, uint8_t out[kFace2Bytes]) {
    for (int band = 0; band < kFace2Bands; ++band) {
        for (int x = 0; x < kFace2Width; ++x) {
            uint8_t byte = 0;
            const uint8_t* p = pixels + band * 8 * stride + x;
            for (int row = 0; row < 8; ++row, p += stride)
                byte |= static_cast<uint8_t>((*p != 0) << row);
            out[band * kFace2Width + x] = byte;
        }
    }
}

void TsFace2Canvas::Pack(uint8_t out[kFace2Bytes]) const {
    if (!m_pixels) {
        std::fill(out, out + kFace2Bytes, uint8_t{0});
        return;
    }
    PackPixels(m_pixels, m_stride, out);
}

int TsFace2Canvas::Save(const WCHAR* path) const {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = kFace2Width;
    h.biHeight = kFace2Height; // bottom-up, as bitmap files usually are
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    // Bitmap file rows must be a multiple of 4 bytes. 96 x 3 = 288 already is; another width might
    // need padding.
    const int stride = kFace2Width * 3;
    h.biSizeImage = static_cast<DWORD>(stride * kFace2Height);
    std::vector<uint8_t> rows(h.biSizeImage);
    for (int y = 0; y < kFace2Height; ++y) {
        // The file starts with the bottom row, so canvas row 0 goes to the last one, at offset 47
        // x 288.
        uint8_t* row = rows.data() + (kFace2Height - 1 - y) * stride;
        for (int x = 0; x < kFace2Width; ++x) {
            const uint8_t v = PixelSet(x, y) ? 0 : 255;
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
        }
    }
    return WriteBitmapFile(path, h, nullptr, rows.data());
}
