// The background records under the map: points, texts turned along their two points,
// polylines and circles, culled record by record by their stored extent and never picked.
#include "libs/geopane/window/painter.h"

#include "libs/geopane/store/background.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace geopane {

// Gives a screen direction as whole degrees 0 to 359 and as radians. Screen y grows downwards, so
// the angle runs clockwise: (0, 5) gives 90. On the axes the radians stay 0.0 whatever the
// degrees, so a caller must settle 0, 90, 180 and 270 by degrees first, as draw_back_text does. A
// zero direction gives 180.
ScreenAngle screen_angle(double dx, double dy) {
    if (std::fabs(dx) < 1e-5)
        dx = 0;
    if (std::fabs(dy) < 1e-5)
        dy = 0;
    if (dy == 0)
        return {dx > 0 ? 0 : 180, 0.0};
    if (dx == 0)
        return {dy > 0 ? 90 : 270, 0.0};
    // atan covers only -90 to 90 degrees, so the left half gets half a turn and the upper right
    // quarter a full one: (-1, 1) goes from -45 to 135, (1, -1) from -45 to 315.
    double r = std::atan(dy / dx);
    if (dx < 0)
        r += std::numbers::pi;
    else if (dy < 0)
        r += 2 * std::numbers::pi;
    return {int32_t(r * 180 / std::numbers::pi), r};
}

void Painter::draw_background(HDC dc) {
    const BackgroundStore* store = background();
    if (!store)
        return;
    const bool own_colours = layers[kBackgroundLayer] != 2;
    const int32_t n = store->count();
    BackgroundRecord rec;
    std::vector<Vertex> v;
    for (int32_t i = 0; i < n; ++i) {
        // A record that cannot be read ends the drawing; unreadable vertices further down cost
        // only their own record.
        if (store->read_record(i, rec) != 0)
            break;
        if (!m_view.is_extent_visible(rec.max_x, rec.max_y, rec.min_x, rec.min_y))
            continue;
        // A record whose vertices are short in the file is passed over.
        if (store->read_vertices(rec, v) != 0 || v.empty())
            continue;
        if (rec.kind == BackgroundStore::kText) {
            BackgroundTextStyle s;
            // A text style lies in the record in two pieces, attr and text_rest, joined here; the
            // assertion stops the build if the sizes drift apart.
            static_assert(sizeof s == sizeof rec.attr + sizeof rec.text_rest);
            std::memcpy(&s, rec.attr, sizeof rec.attr);
            std::memcpy(reinterpret_cast<uint8_t*>(&s) + sizeof rec.attr, rec.text_rest,
                        sizeof rec.text_rest);
            if (v.size() >= 2)
                draw_back_text(dc, s, own_colours ? s.colour : kColourBackRecords, v[0].x, v[0].y, v[1].x,
                               v[1].y);
            continue;
        }
        BackgroundStyle s;
        std::memcpy(&s, rec.attr, sizeof s);
        const int32_t colour = own_colours ? s.colour : kColourBackRecords;
        switch (rec.kind) {
        case BackgroundStore::kPoint:
            draw_back_point(dc, s, colour, v[0].x, v[0].y);
            break;
        case BackgroundStore::kPolyline:
        case BackgroundStore::kCircle:
            // Both outlines take a pen at least one pixel wide, dashed for any style but 1. A
            // circle keeps its centre in the first vertex and its radius in the x of the second,
            // so a single vertex draws no circle.
            use_pen(dc, colour, std::max(s.width, 1), s.style == 1 ? PS_SOLID : PS_DASH);
            if (rec.kind == BackgroundStore::kPolyline)
                draw_back_polyline(dc, v);
            else if (v.size() >= 2)
                draw_back_circle(dc, v[0].x, v[0].y, v[1].x);
            break;
        default:
            break;
        }
    }
}

void Painter::draw_back_point(HDC dc, const BackgroundStyle& s, int32_t colour, double X, double Y) {
    int32_t x, y;
    if (!std::isfinite(s.size) || !m_view.is_on_screen(X, Y, std::fabs(s.size), x, y))
        return;
    use_pen(dc, colour, 1);
    draw_mark(dc, s.style, m_view.pixels_from_metres(s.size), x, y);
}

void Painter::draw_back_polyline(HDC dc, const std::vector<Vertex>& v) {
    ScreenPt prev{};
    int32_t prev_code = 0;
    ScreenSeg last{};
    bool drawn = false;
    begin_run();
    for (size_t i = 0; i < v.size(); ++i) {
        ScreenPt p;
        const int32_t code = m_view.out_code(v[i].x, v[i].y, p);
        // Ends that share an outcode bit lie beyond the same side of the window, so nothing
        // between them can show.
        if (i > 0 && !(code & prev_code)) {
            ScreenSeg s{prev.x, prev.y, p.x, p.y};
            // The same clipped piece twice in a row (a dense run off the window) is drawn once.
            if (m_view.clip_screen_segment(prev_code == 0, code == 0, s) &&
                !(drawn && s.x1 == last.x1 && s.y1 == last.y1 && s.x2 == last.x2 && s.y2 == last.y2)) {
                draw_segment(dc, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2));
                last = s;
                drawn = true;
            }
        }
        prev = p;
        prev_code = code;
    }
    end_run(dc);
}

void Painter::draw_back_circle(HDC dc, double X, double Y, double radius) {
    int32_t x, y;
    if (!std::isfinite(radius) || !m_view.is_on_screen(X, Y, std::fabs(radius), x, y))
        return;
    const int32_t r = m_view.pixels_from_metres(std::fabs(radius));
    flush_strokes(dc);
    // Ellipse leaves out the right and bottom edge of its box, hence the + 1: x 100 with r 5
    // covers 95 to 105.
    Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
}

// Writes the text from the first point towards the second, which gives only the direction, with
// the foot of the text on that line.
void Painter::draw_back_text(HDC dc, const BackgroundTextStyle& s, int32_t colour, double X1, double Y1,
                             double X2, double Y2) {
    const size_t n = size_t(std::find(std::begin(s.text), std::end(s.text), u'\0') - std::begin(s.text));
    if (n == 0 || !std::isfinite(s.height))
        return;
    const ScreenPt p1 = m_view.world_to_screen(X1, Y1), p2 = m_view.world_to_screen(X2, Y2);
    const ScreenAngle angle = screen_angle(double(p2.x - p1.x), double(p2.y - p1.y));
    LOGFONTW f = default_font();
    f.lfHeight = std::clamp(m_view.pixels_from_metres(s.height), 4, 50);
    f.lfWidth = 0;
    // GDI counts tenths of a degree counter-clockwise while screen_angle runs clockwise: 90
    // becomes 2700, and 0 stays 0 instead of 3600.
    f.lfEscapement = angle.degrees == 0 ? 0 : 3600 - 10 * angle.degrees;
    f.lfOrientation = 0;
    f.lfWeight = 400;
    f.lfItalic = f.lfUnderline = f.lfStrikeOut = 0;
    f.lfCharSet = 128;
    f.lfOutPrecision = f.lfClipPrecision = f.lfQuality = f.lfPitchAndFamily = 0;
    HFONT font = CreateFontIndirectW(&f);
    HGDIOBJ old_font = SelectObject(dc, font);
    COLORREF old_colour = SetTextColor(dc, this->colour(colour));
    auto text = reinterpret_cast<LPCWSTR>(s.text);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(n), &size);
    const int64_t h = size.cy;
    int64_t x = p1.x, y = p1.y;
    // The start moves by the text height h at right angles to the writing. The axis cases stand
    // apart because their radians are 0.0; at 45 degrees an h of 20 moves it 14 right and 14 up.
    switch (angle.degrees) {
    case 0:
        y -= h;
        break;
    case 90:
        x += h;
        break;
    case 180:
        y += h;
        break;
    case 270:
        x -= h;
        break;
    default:
        x += int64_t(double(h) * std::sin(angle.radians));
        y -= int64_t(double(h) * std::cos(angle.radians));
    }
    flush_strokes(dc);
    TextOutW(dc, trunc_i32(double(x)), trunc_i32(double(y)), text, int(n));
    SetTextColor(dc, old_colour);
    // The font must leave the dc before it is deleted.
    SelectObject(dc, old_font);
    DeleteObject(font);
}

} // namespace geopane
