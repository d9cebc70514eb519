// The passes over the store: draw all, highlight a selection, erase or draw one element, refill
// the pick index for a new mask, and the extent of all data.
//
#include "libs/geopane/window/painter.h"

#include "libs/geopane/store/background.h"
#include "libs/geopane/store/cad_ops.h"
#include "libs/geopane/store/window_access.h"

#include <algorithm>
#include <cmath>

namespace geopane {
namespace {

int32_t kind_of(int32_t id) {
    return id / 100000000;
}

std::vector<int32_t> polyline_vertices(int32_t count) {
    std::vector<int32_t> v(size_t(std::max(count, 0)));
    if (count > 0)
        MapdbPly_RedLst(v.data());
    return v;
}

std::vector<geom::Vec> cad_line_ends(const CadLinRec& r) {
    return {{r.x1, r.y1}, {r.x2, r.y2}};
}

std::vector<int32_t> figure_vertices(int32_t count) {
    std::vector<int32_t> v(size_t(std::max(count, 0)));
    if (count > 0)
        MapdbGen_RedLst(v.data());
    return v;
}

// Selects a label font and colour for a pass and puts them back after.
class LabelScope {
public:
    LabelScope(HDC dc, HFONT font, COLORREF colour) : m_dc(dc), m_font(font) {
        m_old_font = SelectObject(dc, font);
        m_old_colour = SetTextColor(dc, colour);
    }
    ~LabelScope() {
        SetTextColor(m_dc, m_old_colour);
        SelectObject(m_dc, m_old_font);
        DeleteObject(m_font);
    }
    LabelScope(const LabelScope&) = delete;
    LabelScope& operator=(const LabelScope&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old_font;
    COLORREF m_old_colour;
};

} // namespace

void Painter::draw_all(HDC dc) {
    m_points.recompute();
    m_picks.clear_main();
    m_picks.clear_temporary();
    m_picks.restart_vertex_ids();
    int old_mode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const Sizes sz = sizes();

    if (layers[kBackgroundLayer] > 0)
        draw_background(dc);

    int32_t id;
    int32_t count;

    CadLinRec cad_line;
    if (MapdbCdLin_Top() == 0)
        while (MapdbCdLin_Red(&id, &cad_line) == 0) {
            if (!shown(cad_line.layer))
                continue;
            begin_element(id, kPickCadLines);
            draw_cad_line(dc, id, cad_line, -1, 0);
            end_element();
            if (pick_mask & kPickVertices)
                enter_cad_vertices(id, cad_line_ends(cad_line));
        }

    each_cad_polyline([&](int32_t id, const CadPlyAttr& cad, const std::vector<geom::Vec>& v) {
        begin_element(id, kPickCadPolylines);
        draw_cad_polyline(dc, v, cad, -1, 0);
        end_element();
        if (pick_mask & kPickVertices)
            enter_cad_vertices(id, v);
    });

    CadPntRec cad_point;
    if (MapdbCdPnt_Top() == 0)
        while (MapdbCdPnt_Red(&id, &cad_point) == 0) {
            if (!shown(cad_point.layer))
                continue;
            begin_element(id, kPickCadPoints);
            draw_cad_point(dc, cad_point, sz, -1);
            end_element();
        }

    MapLinRec line;
    if (MapdbLin_Top() == 0)
        while (MapdbLin_Red(&id, &line) == 0) {
            if (!shown(line.layer))
                continue;
            begin_element(id, kPickLines);
            draw_line(dc, id, line, -1, 0);
            end_element();
        }

    MapPlyAttr attrs;
    if (MapdbPly_Top() == 0)
        while (MapdbPly_Red(&id, &count, &attrs) == 0) {
            if (count <= 0 || !shown(attrs.layer))
                continue;
            std::vector<int32_t> v = polyline_vertices(count);
            begin_element(id, kPickPolylines);
            draw_polyline(dc, id, v, attrs, -1, 0);
            end_element();
        }

    // Labels only where 10 m are more than 20 pixels, or at fixed sizes.
    m_label_kind = m_settings.label_kind;
    if (!m_settings.fixed && m_view.pixels_from_metres(10.0) <= 20)
        m_label_kind = 2;
    {
        LabelScope labels(dc, make_font(std::clamp(sz.text_px, 4, 50)), m_settings.contrast);
        for (const PointEntry& p : m_points.entries()) {
            if (p.outcode != 0 || !shown(p.layer))
                continue;
            begin_element(p.id, kPickPoints);
            draw_point(dc, p, sz, -1, true);
            end_element();
        }
    }

    GenHeadRec head;
    GenExtentEntry* e = nullptr;
    if (MapdbGen_Top() == 0)
        while (read_gen_for_drawing(&id, &count, &head, &e) == 0) {
            if (count <= 0 || !shown(head.layer))
                continue;
            if (e && e->valid &&
                !m_view.is_extent_visible(e->extent[0], e->extent[1], e->extent[2], e->extent[3]))
                continue;
            std::vector<int32_t> v = figure_vertices(count);
            begin_element(id, kPickFigures);
            draw_figure(dc, id, head, v, sz, -1, 0, true);
            end_element();
        }

    MapStrRec text;
    if (MapdbStr_Top() == 0)
        while (MapdbStr_Red(&id, &text) == 0) {
            if (!shown(text.layer))
                continue;
            begin_element(id, kPickTexts);
            draw_map_text(dc, id, text, -1);
            end_element();
        }

    if (temporaries)
        for (int32_t tid : temporaries->used_ids())
            draw_temporary(dc, tid, -1, true);

    drop_pen(dc);
    SelectObject(dc, old_brush);
    SetBkMode(dc, old_mode);
}

void Painter::draw_one(HDC dc, int32_t id, int32_t colour_override, int32_t extra_width, bool label) {
    const Sizes sz = sizes();
    int32_t count;
    switch (kind_of(id)) {
    case 0: {
        const PointEntry* p = m_points.find(id);
        if (!p || !shown(p->layer))
            return;
        PointEntry at = *p;
        int32_t x, y;
        if (!m_view.is_on_screen(at.x, at.y, sz.mark_m, x, y))
            return;
        at.screen = {x, y};
        m_label_kind = label ? m_settings.label_kind : 2;
        if (label && !m_settings.fixed && m_view.pixels_from_metres(10.0) <= 20)
            m_label_kind = 2;
        COLORREF label_colour =
            colour_override == kColourBackground ? m_settings.background : m_settings.contrast;
        LabelScope labels(dc, make_font(std::clamp(sz.text_px, 4, 50)), label_colour);
        draw_point(dc, at, sz, colour_override, label);
        return;
    }
    case 1: {
        MapLinRec rec;
        if (MapdbLin_Get(id, &rec) == 0 && shown(rec.layer))
            draw_line(dc, id, rec, colour_override, extra_width);
        return;
    }
    case 2: {
        MapPlyAttr attrs;
        if (MapdbPly_Get(id, &count, &attrs) != 0 || count <= 0 || !shown(attrs.layer))
            return;
        std::vector<int32_t> v(static_cast<size_t>(count));
        MapdbPly_GetLst(v.data());
        draw_polyline(dc, id, v, attrs, colour_override, extra_width);
        return;
    }
    case 3: {
        MapStrRec rec;
        if (MapdbStr_Get(id, &rec) == 0 && shown(rec.layer))
            draw_map_text(dc, id, rec, colour_override);
        return;
    }
    case 9: {
        GenHeadRec head;
        MapTimeRec time;
        if (MapdbGen_Get(id, &count, &head, &time) != 0 || count <= 0 || !shown(head.layer))
            return;
        std::vector<int32_t> v(static_cast<size_t>(count));
        MapdbGen_GetLst(v.data());
        draw_figure(dc, id, head, v, sz, colour_override, extra_width, figure_mark_px(sz) > 1);
        return;
    }
    case 5: {
        CadPntRec rec;
        if (MapdbCdPnt_Get(id, &rec) == 0 && shown(rec.layer))
            draw_cad_point(dc, rec, sz, colour_override);
        return;
    }
    case 6: {
        CadLinRec rec;
        if (MapdbCdLin_Get(id, &rec) != 0 || !shown(rec.layer))
            return;
        draw_cad_line(dc, id, rec, colour_override, extra_width);
        if (m_reg_vertices)
            enter_cad_vertices(id, cad_line_ends(rec));
        return;
    }
    case 7:
        draw_cad_polyline(dc, id, colour_override, extra_width);
        return;
    case 10:
        draw_temporary(dc, id, colour_override, false, extra_width);
        return;
    default:
        return;
    }
}

void Painter::draw_selection(HDC dc, const std::vector<int32_t>& ids, bool highlight) {
    int old_mode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    m_reg_id = 0;
    for (int32_t kind : {5, 6, 7, 0, 1, 2, 9, 3, 10})
        for (int32_t id : ids) {
            if (id <= 0 || kind_of(id) != kind)
                continue;
            if (highlight) {
                draw_one(dc, id, kColourHighlight, 1, false);
            } else {
                draw_one(dc, id, kColourUnhighlight, 1, false);
                draw_one(dc, id, -1, 0, false);
            }
        }
    drop_pen(dc);
    SelectObject(dc, old_brush);
    SetBkMode(dc, old_mode);
}

namespace {

int32_t pick_bit(int32_t kind) {
    switch (kind) {
    case 0:
        return kPickPoints;
    case 1:
        return kPickLines;
    case 2:
        return kPickPolylines;
    case 3:
        return kPickTexts;
    case 5:
        return kPickCadPoints;
    case 6:
        return kPickCadLines;
    case 7:
        return kPickCadPolylines;
    case 9:
        return kPickFigures;
    default:
        return 0;
    }
}

} // namespace

void Painter::draw_element(HDC dc, int32_t id, bool erase, bool register_pick) {
    int old_mode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // The element itself is entered only under its own bit; the ends and vertices of CAD lines
    // and polylines only under the vertex bit.
    const int32_t kind = kind_of(id);
    const bool own = register_pick && (pick_mask & pick_bit(kind));
    const bool vertices = register_pick && (kind == 6 || kind == 7) && (pick_mask & kPickVertices);
    if (own || vertices)
        m_picks.remove(id);
    m_reg_id = own && !erase ? id : 0;
    m_reg_vertices = vertices && !erase;
    draw_one(dc, id, erase ? kColourBackground : -1, 0, true);
    m_reg_id = 0;
    m_reg_vertices = false;
    drop_pen(dc);
    SelectObject(dc, old_brush);
    SetBkMode(dc, old_mode);
}

void Painter::fill_extent(GenExtentEntry& e, const std::vector<int32_t>& vertices) const {
    double max_x = -HUGE_VAL, max_y = -HUGE_VAL, min_x = HUGE_VAL, min_y = HUGE_VAL;
    for (int32_t pid : vertices)
        if (const PointEntry* p = m_points.find(pid)) {
            max_x = std::max(max_x, p->x);
            max_y = std::max(max_y, p->y);
            min_x = std::min(min_x, p->x);
            min_y = std::min(min_y, p->y);
        }
    if (min_x > max_x)
        return;
    e.extent[0] = trunc_i32(max_x + 1);
    e.extent[1] = trunc_i32(max_y + 1);
    e.extent[2] = trunc_i32(min_x - 1);
    e.extent[3] = trunc_i32(min_y - 1);
    e.valid = 1;
}

void Painter::refill_picks(HDC dc, int32_t mask) {
    m_picks.clear_main();
    m_picks.restart_vertex_ids();
    pick_mask = mask;
    if (mask == 0)
        return;
    const Sizes sz = sizes();
    auto enter_pair = [&](PickList list, int32_t id, const PointEntry& a, const PointEntry& b) {
        if (a.outcode & b.outcode)
            return;
        ScreenSeg s{a.screen.x, a.screen.y, b.screen.x, b.screen.y};
        if (m_view.clip_screen_segment(a.outcode == 0, b.outcode == 0, s))
            m_picks.add_segment(list, id, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2));
    };
    auto enter_chain = [&](PickList list, int32_t id, const std::vector<int32_t>& v) {
        const PointEntry* prev = nullptr;
        for (int32_t pid : v) {
            const PointEntry* p = m_points.find(pid);
            if (prev && p)
                enter_pair(list, id, *prev, *p);
            prev = p;
        }
    };
    if (mask & kPickPoints)
        for (const PointEntry& p : m_points.entries())
            if (p.outcode == 0 && shown(p.layer))
                m_picks.add_point(L0Points, p.id, int32_t(p.screen.x), int32_t(p.screen.y));
    int32_t id, count;
    if (mask & kPickLines) {
        MapLinRec line;
        if (MapdbLin_Top() == 0)
            while (MapdbLin_Red(&id, &line) == 0) {
                const PointEntry* a = m_points.find(line.start);
                const PointEntry* b = m_points.find(line.end);
                if (shown(line.layer) && a && b)
                    enter_pair(L1Lines, id, *a, *b);
            }
    }
    if (mask & kPickPolylines) {
        MapPlyAttr attrs;
        if (MapdbPly_Top() == 0)
            while (MapdbPly_Red(&id, &count, &attrs) == 0)
                if (count > 0 && shown(attrs.layer))
                    enter_chain(L2PolySegs, id, polyline_vertices(count));
    }
    if (mask & kPickTexts) {
        MapStrRec rec;
        if (MapdbStr_Top() == 0)
            while (MapdbStr_Red(&id, &rec) == 0) {
                size_t n = 0;
                while (n < std::size(rec.text) && rec.text[n])
                    ++n;
                // An empty text is not drawn, so it is not entered either.
                if (n == 0 || !shown(rec.layer))
                    continue;
                int32_t h = map_text_height(rec.size);
                ScreenPt p = m_view.world_to_screen(rec.x, rec.y);
                if (p.x + h < 0 || p.y + h < 0 || p.x - h > m_view.width || p.y - h > m_view.height)
                    continue;
                HFONT font = make_font(h);
                HGDIOBJ old = SelectObject(dc, font);
                SIZE size{};
                GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(rec.text), int(n), &size);
                SelectObject(dc, old);
                DeleteObject(font);
                int32_t x = int32_t(p.x), y = int32_t(p.y);
                m_picks.add_box(L3TextBoxes, id, x, y, x + size.cx, y + size.cy);
            }
    }
    if (mask & kPickCadPoints) {
        CadPntRec rec;
        const int64_t r = sz.mark_px;
        if (MapdbCdPnt_Top() == 0)
            while (MapdbCdPnt_Red(&id, &rec) == 0) {
                if (!shown(rec.layer))
                    continue;
                ScreenPt p = m_view.world_to_screen(rec.x, rec.y);
                if (p.x + r >= 0 && p.y + r >= 0 && p.x - r <= m_view.width && p.y - r <= m_view.height)
                    m_picks.add_point(L0Points, id, trunc_i32(double(p.x)), trunc_i32(double(p.y)));
            }
    }
    if (mask & (kPickCadLines | kPickVertices)) {
        CadLinRec rec;
        if (MapdbCdLin_Top() == 0)
            while (MapdbCdLin_Red(&id, &rec) == 0) {
                if (!shown(rec.layer))
                    continue;
                if (mask & kPickVertices)
                    enter_cad_vertices(id, cad_line_ends(rec));
                ScreenSeg s;
                if ((mask & kPickCadLines) && m_view.clip_segment_screen(rec.x1, rec.y1, rec.x2, rec.y2, s))
                    m_picks.add_segment(L1Lines, id, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2),
                                        int32_t(s.y2));
            }
    }
    if (mask & (kPickCadPolylines | kPickVertices))
        each_cad_polyline([&](int32_t pid, const CadPlyAttr& cad, const std::vector<geom::Vec>& v) {
            if (mask & kPickVertices)
                enter_cad_vertices(pid, v);
            if (!(mask & kPickCadPolylines))
                return;
            const size_t n = v.size(), segments = cad.closed && n > 2 ? n : n - 1;
            for (size_t i = 0; i < segments; ++i) {
                ScreenSeg s;
                const geom::Vec p = v[i], q = v[(i + 1) % n];
                if (m_view.clip_segment_screen(p.x, p.y, q.x, q.y, s))
                    m_picks.add_segment(L2PolySegs, pid, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2),
                                        int32_t(s.y2));
            }
        });
    if (mask & kPickFigures) {
        GenHeadRec head;
        GenExtentEntry* e = nullptr;
        if (MapdbGen_Top() == 0)
            while (read_gen_for_drawing(&id, &count, &head, &e) == 0)
                if (count > 0 && shown(head.layer)) {
                    if (e && e->valid &&
                        !m_view.is_extent_visible(e->extent[0], e->extent[1], e->extent[2], e->extent[3]))
                        continue;
                    std::vector<int32_t> v = figure_vertices(count);
                    if (e && !e->valid)
                        fill_extent(*e, v);
                    if (head.kind == 1) {
                        enter_chain(L6FigSegs, id, v);
                        continue;
                    }
                    SIZE box{};
                    if (head.kind == 2) {
                        size_t n = 0;
                        while (n < std::size(head.text) && head.text[n])
                            ++n;
                        // The font the drawing makes for figure texts, so that the boxes match.
                        HFONT font = make_font(std::clamp(figure_mark_px(sz), 4, 50));
                        HGDIOBJ old = SelectObject(dc, font);
                        GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(head.text), int(n), &box);
                        SelectObject(dc, old);
                        DeleteObject(font);
                    }
                    for (int32_t pid : v) {
                        const PointEntry* p = m_points.find(pid);
                        if (!p || p->outcode != 0)
                            continue;
                        int32_t x = int32_t(p->screen.x), y = int32_t(p->screen.y);
                        if (head.kind == 0)
                            m_picks.add_point(L5FigPoints, id, x, y);
                        else if (head.kind == 2)
                            m_picks.add_box(L7FigBoxes, id, x - box.cx / 2, y - box.cy / 2, x + box.cx / 2,
                                            y + box.cy / 2);
                    }
                }
    }
}

bool Painter::data_extent(double& min_x, double& min_y, double& max_x, double& max_y) const {
    WorldBounds b;
    Extent e;
    for (auto* table_extent : {map_point_extent, map_text_extent})
        if (table_extent(e) == 0) {
            b.add(e.min_x, e.min_y);
            b.add(e.max_x, e.max_y);
        }
    for (int32_t kind : {5, 6, 7})
        if (get_cad_extent(kind, e) == 0) {
            b.add(e.min_x, e.min_y);
            b.add(e.max_x, e.max_y);
        }
    if (temporaries)
        temporaries->extent(b);
    if (const BackgroundStore* back = background(); back && back->extent(e) == 0) {
        b.add(e.min_x, e.min_y);
        b.add(e.max_x, e.max_y);
    }
    min_x = b.min_x;
    min_y = b.min_y;
    max_x = b.max_x;
    max_y = b.max_y;
    return b.any;
}

} // namespace geopane
