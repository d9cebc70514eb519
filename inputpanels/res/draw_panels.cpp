// Draws the input panels' pictures and panel-button icons as 24-bit BMP files with the
// platform's own drawing, so the key labels use the same fonts the device shows. Run it to
// redraw them: build/tools/draw_panels inputpanels/res

#include "inputpanels/panel_kind.h"

#include "platform/gdi/picture_canvas.h"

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
// Face of the Aa button on the roman pages 2 and 3, to show that capitals are on.
constexpr COLORREF kHighlight = RGB(255, 224, 96);
constexpr COLORREF kBlue = RGB(0, 64, 192);
constexpr COLORREF kRed = RGB(208, 0, 0);
constexpr COLORREF kGrid = RGB(96, 96, 96);

using Canvas = olza::PictureCanvas;

// Cell c of row r of a band at `top`: the pixels inside the grid lines, clipped to the picture.
RECT cell_rect(const PanelKind& kind, int top, int column, int row) {
    // The pitch is one key width plus a grid pixel across and 26 down. Row 2 starts 53 pixels
    // below the band's top and ends at 78, the band's full height; std::min stops a last column
    // that would run past the picture's right edge.
    int left = kStripWidth + 1 + (kind.key_width + 1) * column;
    int right = std::min(left + kind.key_width, kPictureWidth);
    int y = top + 1 + 26 * row;
    return RECT{left, y, right, std::min(y + 25, top + kPictureHeight)};
}

// Halves round down: a cell from 25, 1 to 72, 26 has its centre at 48, 13. The key symbols below
// are drawn as offsets from this point.
POINT centre(RECT r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A white bar, 14 by 3 pixels, on a blue face that replaces the plain one band has already filled.
void hide_key(Canvas& c, RECT r) {
    c.fill(r, kBlue);
    POINT m = centre(r);
    c.fill(RECT{m.x - 7, m.y - 1, m.x + 7, m.y + 2}, kWhite);
}

// An arrow to the left: a triangular head whose base meets a shaft 10 pixels long and 4 high.
void backspace_key(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.polygon({{m.x - 8, m.y}, {m.x - 2, m.y - 6}, {m.x - 2, m.y + 6}}, kBlack);
    c.fill(RECT{m.x - 2, m.y - 2, m.x + 8, m.y + 2}, kBlack);
}

// A bent arrow: a short upright on the right, a bar running left from its foot, and the head.
// Upright and bar overlap at the corner, so no gap shows.
void enter_key(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.fill(RECT{m.x + 6, m.y - 8, m.x + 9, m.y + 2}, kRed);
    c.fill(RECT{m.x - 6, m.y - 1, m.x + 9, m.y + 2}, kRed);
    c.polygon({{m.x - 12, m.y}, {m.x - 5, m.y - 6}, {m.x - 5, m.y + 6}}, kRed);
}

// The open box that stands for a blank.
void space_key(Canvas& c, RECT r) {
    // A floor 17 pixels wide with a short wall at each end, each wall reaching down to the floor's
    // lower edge.
    POINT m = centre(r);
    c.fill(RECT{m.x - 8, m.y + 3, m.x + 9, m.y + 5}, kBlack);
    c.fill(RECT{m.x - 8, m.y - 2, m.x - 6, m.y + 5}, kBlack);
    c.fill(RECT{m.x + 7, m.y - 2, m.x + 9, m.y + 5}, kBlack);
}

void minus_key(Canvas& c, RECT r) {
    POINT m = centre(r);
    c.fill(RECT{m.x - 6, m.y - 1, m.x + 6, m.y + 2}, kBlack);
}

// Two crossing lines with a head at each of the four ends; it marks the part of the strip by which
// the panel is dragged.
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
    // d mirrors the head: up puts its tip 5 above the centre and its base 1 below, down the
    // reverse. The shaft picks its edges by case instead, because a mirrored rectangle would have
    // its top below its bottom.
    int d = up ? -1 : 1;
    c.polygon({{m.x, m.y + 5 * d}, {m.x - 6, m.y - 1 * d}, {m.x + 6, m.y - 1 * d}}, kBlack);
    c.fill(RECT{m.x - 2, up ? m.y + 1 : m.y - 6, m.x + 3, up ? m.y + 7 : m.y}, kBlack);
}

// A strip button: its face, its frame, and what draw puts on it.
void strip_button(Canvas& c, RECT r, COLORREF face, const std::function<void(RECT)>& draw) {
    // Face, then frame, then content, so that what draw adds lies on top of both.
    c.fill(r, face);
    HBRUSH frame = CreateSolidBrush(kGrid);
    FrameRect(c.dc(), &r, frame);
    DeleteObject(frame);
    draw(r);
}

// The grid and the strip of one band; keys draw each cell.
void band(Canvas& c, const PanelKind& kind, int page, const std::function<void(RECT, int)>& keys) {
    const int top = kPictureHeight * page;
    // The whole band gets the grid colour first. The cells are then filled over it, and the pixels
    // left between them are the grid lines.
    c.fill(RECT{0, top, kPictureWidth, top + kPictureHeight}, kGrid);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < kind.keys_per_row; ++column) {
            RECT r = cell_rect(kind, top, column, row);
            c.fill(r, kKeyFace);
            // Numbers the keys row by row, as the key tables do: with five keys per row, column 1
            // of row 1 is key 6.
            keys(r, column + row * kind.keys_per_row);
        }
}

// y1 is the last row inside the part, hence the + 1 for the exclusive bottom. Parts given as 0 to
// 25, 26 to 52 and 53 to 77 therefore meet without a gap and fill the 78 rows.
RECT strip_part(int top, int y0, int y1) {
    return RECT{0, top + y0, kStripWidth, top + y1 + 1};
}

// Symbols are tried before text: the kind's backspace character is only a marker in its key table
// and must not appear as a label.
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
        // The order of the tests matters. Backspace (9) and minus (14) are the same on each page,
        // while key 13 is Enter only on page 0 and otherwise falls through to the white string
        // cells, which match the white text background used by draw_registered_strings.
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
        // Each label names the page its button leads to: from the keypad the middle button goes to
        // P1, from a string page back to 123. The bottom button offers P2, except on page 2, where
        // it returns to P1.
        const std::u16string middle = page == 0 ? u"登録\nP1" : u"123";
        const std::u16string bottom = page == 2 ? u"登録\nP1" : u"登録\nP2";
        for (auto [y0, y1, text] : {std::tuple{26, 52, middle}, std::tuple{53, 77, bottom}})
            // By name: clang 14 does not capture a structured binding.
            strip_button(c, strip_part(top, y0, y1), kStripFace, [&, &text = text](RECT r) {
                // A label with a line break is split over the upper and lower half of the button;
                // 123 has none and gets the whole of it.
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
    // keys holds all pages end to end, 18 characters each for six keys per row, so key 3 of page 1
    // is character 21. The hide key's place is never drawn from the table but still counts, or the
    // characters after it would shift by one.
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
        // The strip parts must agree with page_after_strip_press, or a tap would do something
        // other than what its picture shows. Here the middle button flips the page's low bit and
        // the bottom one its high bit, so Aa is lit on pages 2 and 3.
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
            // The label P1 to P4 has a white face to set it apart from the buttons, because
            // pressing it changes nothing.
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
    // The keyboard leaves the top two rows free, and the mask makes just those rows transparent.
    RECT body{0, 2, width, 16};
    picture.fill(body, kGrid);
    RECT inner{1, 3, width - 1, 15};
    picture.fill(inner, kKeyFace);
    // A row of tiny keys, two pixels wide and one apart, ending before the right border: x = 2, 5,
    // 8 and 11 at width 16, and nine keys at width 32.
    for (int x = 2; x + 2 < width - 1; x += 3)
        picture.fill(RECT{x, 12, x + 2, 14}, kGrid);
    picture.text(RECT{1, 2, width - 1, 12}, label, 10, kBlack);
    mask.fill(RECT{0, 0, width, 2}, kWhite);
    mask.fill(body, kBlack);
    // Nothing is saved unless both canvases are usable. The picture is written before the mask, so
    // a failed mask leaves the picture file behind.
    return picture.ok() && mask.ok() && Canvas::save(folder + "/" + name + ".bmp", picture.bmp()) &&
           Canvas::save(folder + "/" + name + "_mask.bmp", mask.bmp());
}

bool draw_panel(const std::string& folder, const std::string& stem, const PanelKind& kind,
                const std::u16string& label) {
    // One tall picture with a 78-row band per page: 234 rows for the numeric panel's three pages,
    // 312 for the four of the others.
    Canvas picture(kPictureWidth, kPictureHeight * kind.pages);
    if (!picture.ok())
        return false;
    if (kind.page_rule == olza::panels::PageRule::Numeric)
        draw_numeric(picture, kind);
    else
        draw_letters(picture, kind);
    return Canvas::save(folder + "/" + stem + "_panel.bmp", picture.bmp()) &&
           draw_icon(folder, stem + "_narrow", 16, label) && draw_icon(folder, stem + "_wide", 32, label);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_panels <folder>\n");
        // Exit codes: 2 for a wrong call, 1 when something could not be drawn or written, 0 when
        // all files were saved.
        return 2;
    }
    const std::string folder = argv[1];
    // Stops at the first failure, so later panels are not drawn and files already written stay in
    // the folder.
    bool ok = draw_panel(folder, "num", olza::panels::kNumboard, u"T-") &&
              draw_panel(folder, "roman", olza::panels::kRomanboard, u"A") &&
              draw_panel(folder, "kana", olza::panels::kKanaboard, u"カ");
    if (!ok)
        std::fprintf(stderr, "draw_panels: could not draw or write the pictures in %s\n", folder.c_str());
    return ok ? 0 : 1;
}
