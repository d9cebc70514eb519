// Draws the input panels' pictures and panel-button icons as 24-bit BMP files with the
// platform's own drawing, so the key labels use the same fonts the device shows. Run it to
// redraw them: build/tools/draw_panels inputpanels/res

#include "inputpanels/panel_kind.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using olza::panels::kPictureHeight;
using olza::panels::kPictureWidth;
using olza::panels::kStripWidth;
using olza::panels::PanelKind;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kKeyFace = RGB(236, 236, 236);
constexpr COLORREF kStripFace = RGB(200, 208, 224);
constexpr COLORREF kHighlight = RGB(255, 224, 96);
constexpr COLORREF kBlue = RGB(0, 64, 192);
constexpr COLORREF kRed = RGB(208, 0, 0);
constexpr COLORREF kGrid = RGB(96, 96, 96);

// A 32-bit drawing surface selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_before = SelectObject(m_dc, m_bitmap);
        fill(RECT{0, 0, width, height}, kWhite);
    }
    ~Canvas() {
        SelectObject(m_dc, m_before);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    bool ok() const { return m_dc && m_bitmap; }

    void fill(RECT r, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &r, brush);
        DeleteObject(brush);
    }

    void polygon(std::vector<POINT> points, COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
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

    void text(RECT r, const std::u16string& s, int height, COLORREF colour, bool bold = true) {
        HFONT font = CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                                0, 0, u"MS UI Gothic");
        HGDIOBJ f = SelectObject(m_dc, font);
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, colour);
        DrawText(m_dc, s.c_str(), static_cast<int>(s.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(m_dc, f);
        DeleteObject(font);
    }

    // Bottom-up 24-bit BMP with the 54-byte headers.
    bool save(const std::string& path) const {
        const uint32_t stride = (static_cast<uint32_t>(m_width) * 3 + 3) & ~3u;
        const uint32_t image = stride * static_cast<uint32_t>(m_height);
        std::vector<uint8_t> out;
        auto u16 = [&](uint32_t v) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        out.push_back('B');
        out.push_back('M');
        u32(54 + image);
        u32(0);
        u32(54);
        u32(40);
        u32(static_cast<uint32_t>(m_width));
        u32(static_cast<uint32_t>(m_height));
        u16(1);
        u16(24);
        u32(BI_RGB);
        u32(image);
        u32(2835);
        u32(2835);
        u32(0);
        u32(0);
        for (int y = m_height - 1; y >= 0; --y) {
            size_t row = out.size();
            for (int x = 0; x < m_width; ++x) {
                COLORREF c = GetPixel(m_dc, x, y);
                out.push_back(GetBValue(c));
                out.push_back(GetGValue(c));
                out.push_back(GetRValue(c));
            }
            out.resize(row + stride, 0);
        }
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        return static_cast<bool>(file);
    }

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_before = nullptr;
};

// Cell c of row r of a band at `top`: the pixels inside the grid lines, clipped to the picture.
RECT cell_rect(const PanelKind& kind, int top, int column, int row) {
    int left = kStripWidth + 1 + (kind.key_width + 1) * column;
    int right = std::min(left + kind.key_width, kPictureWidth);
    int y = top + 1 + 26 * row;
    return RECT{left, y, right, std::min(y + 25, top + kPictureHeight)};
}

POINT centre(RECT r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void hide_key(Canvas& c, RECT r) {
    c.fill(r, kBlue);
    POINT m = centre(r);
    c.fill(RECT{m.x - 7, m.y - 1, m.x + 7, m.y + 2}, kWhite);
}

void backspace_key(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.polygon({{m.x - 8, m.y}, {m.x - 2, m.y - 6}, {m.x - 2, m.y + 6}}, kBlack);
    c.fill(RECT{m.x - 2, m.y - 2, m.x + 8, m.y + 2}, kBlack);
}

void enter_key(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.fill(RECT{m.x + 6, m.y - 8, m.x + 9, m.y + 2}, kRed);
    c.fill(RECT{m.x - 6, m.y - 1, m.x + 9, m.y + 2}, kRed);
    c.polygon({{m.x - 12, m.y}, {m.x - 5, m.y - 6}, {m.x - 5, m.y + 6}}, kRed);
}

// The open box that stands for a blank.
void space_key(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.fill(RECT{m.x - 8, m.y + 3, m.x + 9, m.y + 5}, kBlack);
    c.fill(RECT{m.x - 8, m.y - 2, m.x - 6, m.y + 5}, kBlack);
    c.fill(RECT{m.x + 7, m.y - 2, m.x + 9, m.y + 5}, kBlack);
}

void minus_key(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.fill(RECT{m.x - 6, m.y - 1, m.x + 6, m.y + 2}, kBlack);
}

void four_way_arrow(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.line(m.x - 7, m.y, m.x + 7, m.y, kBlack);
    c.line(m.x, m.y - 7, m.x, m.y + 7, kBlack);
    c.polygon({{m.x - 8, m.y}, {m.x - 5, m.y - 3}, {m.x - 5, m.y + 3}}, kBlack);
    c.polygon({{m.x + 8, m.y}, {m.x + 5, m.y - 3}, {m.x + 5, m.y + 3}}, kBlack);
    c.polygon({{m.x, m.y - 8}, {m.x - 3, m.y - 5}, {m.x + 3, m.y - 5}}, kBlack);
    c.polygon({{m.x, m.y + 8}, {m.x - 3, m.y + 5}, {m.x + 3, m.y + 5}}, kBlack);
}

void arrow(Canvas& c, RECT r, bool up) {
    POINT m = centre(r);
    int d = up ? -1 : 1;
    c.polygon({{m.x, m.y + 5 * d}, {m.x - 6, m.y - 1 * d}, {m.x + 6, m.y - 1 * d}}, kBlack);
    c.fill(RECT{m.x - 2, up ? m.y + 1 : m.y - 6, m.x + 3, up ? m.y + 7 : m.y}, kBlack);
}

// A strip button: its face, its frame, and what draw puts on it.
void strip_button(Canvas& c, RECT r, COLORREF face, const std::function<void(RECT)>& draw) {
    c.fill(r, face);
    HBRUSH frame = CreateSolidBrush(kGrid);
    FrameRect(c.dc(), &r, frame);
    DeleteObject(frame);
    draw(r);
}

// The grid and the strip of one band; keys draw each cell.
void band(Canvas& c, const PanelKind& kind, int page, const std::function<void(RECT, int)>& keys) {
    const int top = kPictureHeight * page;
    c.fill(RECT{0, top, kPictureWidth, top + kPictureHeight}, kGrid);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < kind.keys_per_row; ++column) {
            RECT r = cell_rect(kind, top, column, row);
            c.fill(r, kKeyFace);
            keys(r, column + row * kind.keys_per_row);
        }
}

RECT strip_part(int top, int y0, int y1) {
    return RECT{0, top + y0, kStripWidth, top + y1 + 1};
}

void label_key(Canvas& c, const PanelKind& kind, RECT r, char16_t ch) {
    if (ch == u' ')
        space_key(c, r);
    else if (ch == u'-')
        minus_key(c, r);
    else if (ch == kind.backspace)
        backspace_key(c, r);
    else
        c.text(r, std::u16string(1, ch), 14, kBlack);
}

void draw_numeric(Canvas& c, const PanelKind& kind) {
    for (int page = 0; page < kind.pages; ++page) {
        const int top = kPictureHeight * page;
        band(c, kind, page, [&](RECT r, int index) {
            if (index == kind.hide_key)
                hide_key(c, r);
            else if (index == 9)
                backspace_key(c, r);
            else if (index == 13 && page == 0)
                enter_key(c, r);
            else if (index == 14)
                minus_key(c, r);
            else if (page == 0)
                c.text(r, std::u16string(1, kind.keys[static_cast<size_t>(index)]), 15, kBlack);
            else
                c.fill(r, kWhite); // a registered string's cell
        });
        strip_button(c, strip_part(top, 0, 25), kStripFace, [&](RECT r) { four_way_arrow(c, r); });
        const std::u16string middle = page == 0 ? u"登録\nP1" : u"123";
        const std::u16string bottom = page == 2 ? u"登録\nP1" : u"登録\nP2";
        for (auto [y0, y1, text] : {std::tuple{26, 52, middle}, std::tuple{53, 77, bottom}})
            // By name: clang 14 does not capture a structured binding.
            strip_button(c, strip_part(top, y0, y1), kStripFace, [&, &text = text](RECT r) {
                size_t cut = text.find(u'\n');
                if (cut == std::u16string::npos) {
                    c.text(r, text, 10, kBlack, false);
                    return;
                }
                RECT upper = r, lower = r;
                upper.bottom = lower.top = (r.top + r.bottom) / 2;
                c.text(upper, text.substr(0, cut), 10, kBlack, false);
                c.text(lower, text.substr(cut + 1), 10, kBlack, false);
            });
    }
}

void draw_letters(Canvas& c, const PanelKind& kind) {
    const size_t per_page = static_cast<size_t>(kind.keys_per_row * 3);
    for (int page = 0; page < kind.pages; ++page) {
        const int top = kPictureHeight * page;
        band(c, kind, page, [&](RECT r, int index) {
            if (index == kind.hide_key)
                hide_key(c, r);
            else
                label_key(c, kind, r,
                          kind.keys[per_page * static_cast<size_t>(page) + static_cast<size_t>(index)]);
        });
        if (kind.page_rule == olza::panels::PageRule::Roman) {
            strip_button(c, strip_part(top, 0, 25), kStripFace, [&](RECT r) { four_way_arrow(c, r); });
            strip_button(c, strip_part(top, 26, 52), kStripFace, [&](RECT r) {
                RECT upper = r, lower = r;
                upper.bottom = lower.top = (r.top + r.bottom) / 2;
                arrow(c, upper, true);
                arrow(c, lower, false);
            });
            strip_button(c, strip_part(top, 53, 77), page >= 2 ? kHighlight : kStripFace,
                         [&](RECT r) { c.text(r, u"Aa", 11, kBlack); });
        } else {
            strip_button(c, strip_part(top, 0, 23), kStripFace, [&](RECT r) { four_way_arrow(c, r); });
            strip_button(c, strip_part(top, 24, 42), kStripFace, [&](RECT r) { arrow(c, r, true); });
            strip_button(c, strip_part(top, 43, 60), kWhite,
                         [&](RECT r) { c.text(r, u"P" + std::u16string(1, u'1' + page), 11, kBlack); });
            strip_button(c, strip_part(top, 61, 77), kStripFace, [&](RECT r) { arrow(c, r, false); });
        }
    }
}

// The panel button's picture (a small keyboard with the panel's label) and its mask (white is
// transparent).
bool draw_icon(const std::string& folder, const std::string& name, int width, const std::u16string& label) {
    Canvas picture(width, 16);
    Canvas mask(width, 16);
    RECT body{0, 2, width, 16};
    picture.fill(body, kGrid);
    RECT inner{1, 3, width - 1, 15};
    picture.fill(inner, kKeyFace);
    for (int x = 2; x + 2 < width - 1; x += 3)
        picture.fill(RECT{x, 12, x + 2, 14}, kGrid);
    picture.text(RECT{1, 2, width - 1, 12}, label, 10, kBlack);
    mask.fill(RECT{0, 0, width, 2}, kWhite);
    mask.fill(body, kBlack);
    return picture.ok() && mask.ok() && picture.save(folder + "/" + name + ".bmp") &&
           mask.save(folder + "/" + name + "_mask.bmp");
}

bool draw_panel(const std::string& folder, const std::string& stem, const PanelKind& kind,
                const std::u16string& label) {
    Canvas picture(kPictureWidth, kPictureHeight * kind.pages);
    if (!picture.ok())
        return false;
    if (kind.page_rule == olza::panels::PageRule::Numeric)
        draw_numeric(picture, kind);
    else
        draw_letters(picture, kind);
    return picture.save(folder + "/" + stem + "_panel.bmp") &&
           draw_icon(folder, stem + "_narrow", 16, label) && draw_icon(folder, stem + "_wide", 32, label);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_panels <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = draw_panel(folder, "num", olza::panels::kNumboard, u"T-") &&
              draw_panel(folder, "roman", olza::panels::kRomanboard, u"A") &&
              draw_panel(folder, "kana", olza::panels::kKanaboard, u"カ");
    if (!ok)
        std::fprintf(stderr, "draw_panels: could not draw or write the pictures in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
