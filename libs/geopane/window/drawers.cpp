// One element of each kind: marks and labels of points, lines and polylines through the point
// index, figures, map texts; each enters what it drew into the pick index while its id is under
// registration.
#include "libs/geopane/window/painter.h"

#include "libs/geopane/store/window_access.h"
#include "platform/core/format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace geopane {

// Gives the mark size in pixels for drawing and in metres for the visibility tests. Fixed settings
// are pixels, so the metres follow from the view; otherwise they are tenths of a metre, so a
// mark_size of 15 is 1.5 m and its pixels change with the zoom.
Painter::Sizes Painter::sizes() const {
    Sizes s;
    if (m_settings.fixed) {
        s.mark_px = m_settings.mark_size;
        s.mark_m = m_view.metres_from_pixels(s.mark_px);
        s.text_px = m_settings.text_size;
    } else {
        s.mark_m = m_settings.mark_size * 0.1;
        s.mark_px = m_view.pixels_from_metres(s.mark_m);
        s.text_px = m_view.pixels_from_metres(m_settings.text_size * 0.1);
    }
    return s;
}

// A scaled figure mark below 3 pixels is drawn at 2, so it does not vanish when zoomed out; a
// fixed size passes unchanged.
int32_t Painter::figure_mark_px(const Sizes& sz) const {
    return !m_settings.fixed && sz.mark_px < 3 ? 2 : sz.mark_px;
}

// The caller owns the font and must select it out of the dc before deleting it.
HFONT Painter::make_font(int32_t height) const {
    LOGFONTW f = display_font;
    f.lfHeight = height;
    return CreateFontIndirectW(&f);
}

// Sets the id under which the following drawing calls enter their picks. It becomes 0, which
// enters nothing, when pick_mask lacks the kind's bit.
void Painter::begin_element(int32_t id, int32_t bit) {
    m_reg_id = (pick_mask & bit) ? id : 0;
}

// The ends must be clipped already, as they are cut to 32 bits here.
void Painter::enter_segment(PickList list, const ScreenSeg& s) {
    if (m_reg_id)
        m_picks.add_segment(list, m_reg_id, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2));
}

// The label starts a quarter of the mark size right of and below the point, 5 pixels for a size of
// 20. A label kind other than 0 or 1, or an empty name, draws nothing.
void Painter::draw_label(HDC dc, int32_t size, int32_t x, int32_t y, const PointEntry& p) {
    std::u16string text;
    if (m_label_kind == 0)
        text = olza::format(u"%d", p.number);
    else if (m_label_kind == 1)
        text = p.name;
    if (text.empty())
        return;
    flush_strokes(dc);
    TextOutW(dc, x + size / 4, y + size / 4, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()));
}

// Makes no visibility test of its own. A negative colour_override means the point's own colour, as
// in the other drawers.
void Painter::draw_point(HDC dc, const PointEntry& p, const Sizes& sz, int32_t colour_override, bool label) {
    int32_t c = colour_override >= 0 ? colour_override : p.colour;
    use_pen(dc, c, c > kColourBackground ? 2 : 1);
    int32_t x = int32_t(p.screen.x), y = int32_t(p.screen.y);
    draw_mark(dc, p.mark, sz.mark_px, x, y);
    if (m_reg_id)
        m_picks.add_point(L0Points, m_reg_id, x, y);
    if (label && m_label_kind < 2)
        draw_label(dc, sz.mark_px, x, y, p);
}

void Painter::draw_indexed_segment(HDC dc, const PointEntry& a, const PointEntry& b, int32_t type,
                                   int32_t dash, int32_t gap, int32_t dot, PickList list) {
    // A shared outcode bit puts both ends beyond the same side of the window; an outcode of 0
    // means the end is inside.
    if (a.outcode & b.outcode)
        return;
    ScreenSeg s{a.screen.x, a.screen.y, b.screen.x, b.screen.y};
    if (m_view.clip_screen_segment(a.outcode == 0, b.outcode == 0, s))
        draw_clipped_segment(dc, s, {a.x, a.y}, {b.x, b.y}, type, dash, gap, dot, list);
}

// Takes the segment twice: s, clipped in pixels, serves the pick index and solid lines, while the
// unclipped world ends p and q serve the patterned types 2 to 5. The pick is entered before the
// type is looked at, so a segment of any other type can be picked though nothing is drawn.
void Painter::draw_clipped_segment(HDC dc, const ScreenSeg& s, geom::Vec p, geom::Vec q, int32_t type,
                                   int32_t dash, int32_t gap, int32_t dot, PickList list) {
    enter_segment(list, s);
    if (type == 1) {
        draw_segment(dc, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2));
    } else if (type >= 2 && type <= 5) {
        // Clipping works on copies of the world ends, and the pattern is then drawn between the
        // ends it leaves.
        double X1 = p.x, Y1 = p.y, X2 = q.x, Y2 = q.y;
        ScreenSeg w;
        if (m_view.clip_segment_world(X1, Y1, X2, Y2, w))
            draw_styled_segment(dc, type, dash, gap, dot, X1, Y1, X2, Y2);
    }
}

void Painter::draw_line(HDC dc, int32_t id, const MapLinRec& rec, int32_t colour_override,
                        int32_t extra_width) {
    // A line with an end missing from the point index is left out whole.
    const PointEntry* a = m_points.find(rec.start);
    const PointEntry* b = m_points.find(rec.end);
    if (!a || !b)
        return;
    int32_t c = colour_override >= 0 ? colour_override : rec.colour;
    use_pen(dc, c, rec.width + extra_width);
    (void)id;
    draw_indexed_segment(dc, *a, *b, rec.lineType, rec.pattern1, rec.pattern2, rec.pattern3, L1Lines);
}

void Painter::draw_polyline(HDC dc, int32_t id, const std::vector<int32_t>& vertices, const MapPlyAttr& at,
                            int32_t colour_override, int32_t extra_width) {
    (void)id;
    int32_t c = colour_override >= 0 ? colour_override : at.colour;
    use_pen(dc, c, at.width + extra_width);
    const PointEntry* prev = nullptr;
    begin_run(); // its segments only: one Polyline where they meet
    for (int32_t v : vertices) {
        const PointEntry* p = m_points.find(v);
        if (prev && p)
            draw_indexed_segment(dc, *prev, *p, at.lineType, at.pattern1, at.pattern2, at.pattern3,
                                 L2PolySegs);
        // A vertex missing from the index becomes a null prev and breaks the line there: with 3
        // missing, 1 2 3 4 5 draws 1-2 and 4-5.
        prev = p;
    }
    end_run(dc);
}

// Draws a figure by its kind: 0 puts a mark on each vertex in the window, 1 joins neighbouring
// vertices, 2 centres the text on each vertex in the window.
void Painter::draw_figure(HDC dc, int32_t id, const GenHeadRec& head, const std::vector<int32_t>& vertices,
                          const Sizes& sz, int32_t colour_override, int32_t extra_width, bool texts) {
    int32_t c = colour_override >= 0 ? colour_override : head.colour;
    const int32_t mark_px = figure_mark_px(sz);
    // Pieces drawn with id 0 have no extent entry, so they leave the stored extents alone.
    GenExtentEntry* extent = id > 0 ? figure_extent_entry(id) : nullptr;
    const PointEntry* prev = nullptr;
    SIZE text_size{};
    std::u16string text;
    HFONT font = nullptr;
    HGDIOBJ old_font = nullptr;
    // The font is made and the text measured once for all vertices. Without texts the font stays
    // null, which also keeps the loop from entering pick boxes.
    if (head.kind == 2 && texts) {
        size_t n = 0;
        while (n < std::size(head.text) && head.text[n])
            ++n;
        text.assign(head.text, n);
        font = make_font(std::clamp(mark_px, 4, 50));
        old_font = SelectObject(dc, font);
        SetTextColor(dc, colour(c));
        GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &text_size);
    }
    if (head.kind == 0)
        use_pen(dc, c, c > kColourBackground ? 2 : 1);
    else if (head.kind == 1)
        use_pen(dc, c, head.line.width + extra_width);
    if (head.kind == 1)
        begin_run(); // a line figure draws nothing but its segments
    for (int32_t v : vertices) {
        const PointEntry* p = m_points.find(v);
        if (head.kind == 0 && p && p->outcode == 0) {
            draw_mark(dc, head.line.markOrType, mark_px, int32_t(p->screen.x), int32_t(p->screen.y));
            if (m_reg_id)
                m_picks.add_point(L5FigPoints, m_reg_id, int32_t(p->screen.x), int32_t(p->screen.y));
        } else if (head.kind == 1 && p && prev) {
            draw_indexed_segment(dc, *prev, *p, head.line.markOrType, head.line.pattern1, head.line.pattern2,
                                 head.line.pattern3, L6FigSegs);
        } else if (head.kind == 2 && font && p && p->outcode == 0 && !text.empty()) {
            int32_t x = int32_t(p->screen.x), y = int32_t(p->screen.y);
            // Halves are rounded down, so a text 41 wide at x 100 gets a box from 80 to 120;
            // DT_NOCLIP keeps its last pixel from being cut. The same box is entered for picking.
            RECT r{x - text_size.cx / 2, y - text_size.cy / 2, x + text_size.cx / 2, y + text_size.cy / 2};
            flush_strokes(dc);
            DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &r, DT_NOCLIP);
            if (m_reg_id)
                m_picks.add_box(L7FigBoxes, m_reg_id, r.left, r.top, r.right, r.bottom);
        }
        prev = p;
    }
    end_run(dc);
    if (font) {
        SelectObject(dc, old_font);
        DeleteObject(font);
    }
    // The extent is filled from the whole vertex list, visible or not, and only while its entry is
    // not valid.
    if (extent && !extent->valid)
        fill_extent(*extent, vertices);
}

void Painter::draw_edge(HDC dc, int32_t from_point, int32_t to_point, const MapPlyAttr& a) {
    const PointEntry* p = m_points.find(from_point);
    const PointEntry* q = m_points.find(to_point);
    if (!shown(a.layer) || !p || !q)
        return;
    int old_mode = SetBkMode(dc, TRANSPARENT);
    // An id left from an earlier element would enter this edge into the pick index under that
    // element.
    m_reg_id = 0;
    use_pen(dc, a.colour, a.width);
    draw_indexed_segment(dc, *p, *q, a.lineType, a.pattern1, a.pattern2, a.pattern3, L2PolySegs);
    // The pen is dropped before returning, so the caller gets its dc back without it.
    drop_pen(dc);
    SetBkMode(dc, old_mode);
}

void Painter::draw_figure_piece(HDC dc, const GenHeadRec& head, int32_t last_point, int32_t new_point) {
    if (!shown(head.layer))
        return;
    std::vector<int32_t> v;
    // A line piece needs the point before the new one; a last_point of 0 marks the first vertex,
    // where a line figure has nothing to draw yet. Marks and texts need the new point alone.
    if (head.kind == 1 && last_point)
        v.push_back(last_point);
    v.push_back(new_point);
    int old_mode = SetBkMode(dc, TRANSPARENT);
    m_reg_id = 0;
    draw_figure(dc, 0, head, v, sizes(), -1, 0, true);
    drop_pen(dc);
    SetBkMode(dc, old_mode);
}

// The clamped size is pixels when fixed, else tenths of a metre: 25 is 2.5 m on the map, drawn at
// least 2 pixels high.
int32_t Painter::map_text_height(double size) const {
    int32_t v = text_size_clamp(size);
    if (m_settings.fixed)
        return v;
    return std::max(m_view.pixels_from_metres(v * 0.1), 2);
}

void Painter::draw_map_text(HDC dc, int32_t id, const MapStrRec& rec, int32_t colour_override) {
    (void)id;
    // The text may fill its array without a terminator, so the count stops at the array's end.
    size_t n = 0;
    while (n < std::size(rec.text) && rec.text[n])
        ++n;
    if (n == 0)
        return;
    int32_t h = map_text_height(rec.size);
    int32_t x, y;
    // The margin of the test is the text height turned back into metres, measured around the
    // anchor, which is the text's top left corner.
    if (!m_view.is_on_screen(rec.x, rec.y, m_view.metres_from_pixels(h), x, y))
        return;
    HFONT font = make_font(h);
    HGDIOBJ old_font = SelectObject(dc, font);
    COLORREF old_colour = SetTextColor(dc, colour(colour_override >= 0 ? colour_override : rec.colour));
    SIZE sz{};
    auto text = reinterpret_cast<LPCWSTR>(rec.text);
    GetTextExtentPoint32W(dc, text, int(n), &sz);
    RECT r{x, y, x + sz.cx, y + sz.cy};
    // Strokes still gathered go out first, so that the text lies over what was drawn before it.
    flush_strokes(dc);
    DrawTextW(dc, text, int(n), &r, DT_NOCLIP);
    if (m_reg_id)
        m_picks.add_box(L3TextBoxes, m_reg_id, r.left, r.top, r.right, r.bottom);
    SetTextColor(dc, old_colour);
    SelectObject(dc, old_font);
    DeleteObject(font);
}

} // namespace geopane
