/*
 * Drawing goes through GDI calls on the DC, while export reads the same pixels straight from the
 * bitmap's memory. A caller builds the canvas, checks ok(), draws with the methods here or its own
 * calls on dc(), then has bmp() or ico() encode the result into bytes for save(). The encoders
 * leave the canvas unchanged, so one drawing can be exported several times.
 */
#pragma once
// For the tools that draw our own resource pictures with the platform's drawing (so that their
// texts use the fonts the device shows): a white 32-bit canvas selected into a memory DC, written
// out as a 24-bit BMP file, or as a 24-bit icon whose pixels of one key colour are transparent.

#include "platform/gdi/bmp.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace olza {

// Each drawing method puts back the GDI objects it selected before deleting its own, so the DC
// never keeps a deleted pen, brush or font.
class PictureCanvas {
public:
    PictureCanvas(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // Row 0 of the memory is then the top row, which lets pixel() index by y without flipping.
        info.bmiHeader.biHeight = -height; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap =
            CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_before = SelectObject(m_dc, m_bitmap);
        const RECT all{0, 0, width, height};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~PictureCanvas() {
        // A bitmap must not be deleted while a DC holds it, so the original one goes back first.
        SelectObject(m_dc, m_before);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would release the same DC and bitmap a second time.
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    HDC dc() const { return m_dc; }
    // The constructor reports no failure, so test this before exporting: pixel() reads m_bits
    // unchecked.
    bool ok() const { return m_dc && m_bitmap && m_bits; }

    void fill(RECT r, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
    }

    void polygon(std::vector<POINT> points, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        // Polygon outlines with the current pen, so the pen takes the fill's colour.
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ b = SelectObject(m_dc, brush);
        HGDIOBJ p = SelectObject(m_dc, pen);
        Polygon(m_dc, points.data(), static_cast<int>(points.size()));
        SelectObject(m_dc, b);
        SelectObject(m_dc, p);
        DeleteObject(brush);
        DeleteObject(pen);
    }

    void line(int x0, int y0, int x1, int y1, COLORREF colour, int width = 1) {
        HPEN pen = CreatePen(PS_SOLID, width, colour);
        HGDIOBJ p = SelectObject(m_dc, pen);
        MoveToEx(m_dc, x0, y0, nullptr);
        LineTo(m_dc, x1, y1);
        SelectObject(m_dc, p);
        DeleteObject(pen);
    }

    // One line of text, centred vertically in r, in the device's font.
    void text(RECT r, const std::u16string& s, int height, COLORREF colour, bool bold = true,
              UINT align = DT_CENTER) {
        // A negative height asks for character height rather than cell height, which would include
        // internal leading.
        HFONT font = CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                0, 0, u"MS UI Gothic");
        HGDIOBJ f = SelectObject(m_dc, font);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, colour);
        // DT_VCENTER works only together with DT_SINGLELINE.
        DrawText(m_dc, s.c_str(), static_cast<int>(s.size()), &r, align | DT_VCENTER | DT_SINGLELINE);
        SelectObject(m_dc, f);
        DeleteObject(font);
    }

    // The picture as a BMP file.
    std::vector<uint8_t> bmp() const {
        const Surface pixels(m_bits, m_width, m_height, m_width);
        return write_bmp(pixels, 24);
    }

    // The picture as an .ico file of one 24-bit image; pixels of the key colour are transparent.
    std::vector<uint8_t> ico(COLORREF key) const {
        // Colour rows are padded to 4 bytes: 17 pixels take 51 bytes, stored as 52.
        const uint32_t stride = (static_cast<uint32_t>(m_width) * 3 + 3) & ~3u;
        // One bit per pixel, padded to 32 bits: 17 pixels take 4 bytes, 33 take 8.
        const uint32_t mask_stride = (static_cast<uint32_t>(m_width) + 31) / 32 * 4;
        const uint32_t image = 40 + (stride + mask_stride) * static_cast<uint32_t>(m_height);
        std::vector<uint8_t> out;
        auto u16 = [&](uint32_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        u16(0), u16(1), u16(1); // ICONDIR: an icon of one image
        // Each side has one byte here: 256 is stored as 0, which the format reads as 256, and
        // larger sides cannot be expressed.
        out.push_back(static_cast<uint8_t>(m_width));
        out.push_back(static_cast<uint8_t>(m_height));
        out.push_back(0), out.push_back(0);
        u16(1), u16(24), u32(image), u32(6 + 16);
        // The header's height counts colour and mask rows together, so a 16-pixel icon says 32.
        u32(40), u32(static_cast<uint32_t>(m_width)), u32(static_cast<uint32_t>(m_height) * 2);
        u16(1), u16(24), u32(BI_RGB), u32(0), u32(0), u32(0), u32(0), u32(0);
        // COLORREF keeps red in the low byte, the canvas in the high one: RGB(255, 0, 128) is
        // 0x8000FF there and 0xFF0080 here.
        const uint32_t key_rgb = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
        // A positive height in the header means bottom-up rows, so the last row goes first; the
        // mask follows the same order.
        for (int y = m_height - 1; y >= 0; --y) {
            const size_t row = out.size();
            for (int x = 0; x < m_width; ++x) {
                // Transparent pixels must be black, because the colour is XORed onto the screen
                // where the mask is set.
                const uint32_t rgb = pixel(x, y) == key_rgb ? 0 : pixel(x, y);
                out.push_back(static_cast<uint8_t>(rgb));
                out.push_back(static_cast<uint8_t>(rgb >> 8));
                out.push_back(static_cast<uint8_t>(rgb >> 16));
            }
            out.resize(row + stride, 0);
        }
        for (int y = m_height - 1; y >= 0; --y) {
            std::vector<uint8_t> mask(mask_stride, 0);
            for (int x = 0; x < m_width; ++x)
                if (pixel(x, y) == key_rgb)
                    mask[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), mask.begin(), mask.end());
        }
        return out;
    }

    static bool save(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // An empty picture counts as a failure.
        return !bytes.empty() && static_cast<bool>(file);
    }

private:
    // The top byte carries no colour, so it is cleared before comparing with the key.
    uint32_t pixel(int x, int y) const { return m_bits[y * m_width + x] & 0x00FFFFFFu; }

    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_before = nullptr;
    // This memory belongs to m_bitmap and goes with it, so it is never freed separately.
    uint32_t* m_bits = nullptr;
};

} // namespace olza
