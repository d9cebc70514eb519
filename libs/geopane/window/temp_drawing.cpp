// Temporary elements and CAD polylines (memo strokes, entered vertex lines) as the painter
// draws them: marks and world vertex lists, clipped to the window.
#include "libs/geopane/window/painter.h"

#include <algorithm>

namespace geopane {
namespace {

// Patterned lines of temporaries have no pattern of their own: these lengths in pixels.
constexpr int32_t kTempDash = 4, kTempGap = 4, kTempDot = 6;

} // namespace

// Draws one temporary by id; an id outside the ten or an empty slot draws nothing. A
// colour_override of 0 or more replaces the element's own colour, which is how erase_temporary
// paints it in the background colour, and -1 keeps it.
void Painter::draw_temporary(HDC dc, int32_t id, int32_t colour_override, bool register_pick,
                             int32_t extra_width) {
    if (!temporaries)
        return;
    std::optional<int> slot = TempTable::slot_of(id);
    const TempElement* e = slot ? temporaries->get(*slot) : nullptr;
    if (!e)
        return;
    const bool reg = register_pick && !(pick_mask & kPickNoTemporary);
    const int32_t c = colour_override >= 0 ? colour_override : e->colour;
    if (e->shape == 0) {
        int32_t x, y;
        if (!m_view.is_on_screen(e->x, e->y, m_view.metres_from_pixels(e->size), x, y))
            return;
        // Colour numbers above kColourBackground get a two-pixel pen. That also makes draw_mark go
        // stroke by stroke, as its joined outlines are for pens of one pixel at most.
        use_pen(dc, c, c > kColourBackground ? 2 : 1);
        draw_mark(dc, e->style, e->size, x, y);
        if (reg)
            m_picks.add_point(L8TempPoints, id, x, y, e->size);
        return;
    }
    // A size of 0 or less counts as width 1 before the extra is added, so size 0 with an extra of
    // 2 gives 3.
    use_pen(dc, c, std::max(e->size, 1) + extra_width);
    // A type outside 1 to 5 draws nothing, as for map lines; its segments stay pickable.
    const int32_t type = e->style;
    // Starts at the second vertex, so a list of none or one draws nothing. Segments clipped away
    // entirely are neither drawn nor entered for picking.
    for (size_t i = 1; i < e->vertices.size(); ++i) {
        const geom::Vec a = e->vertices[i - 1], b = e->vertices[i];
        ScreenSeg s;
        if (!m_view.clip_segment_screen(a.x, a.y, b.x, b.y, s))
            continue;
        if (reg)
            m_picks.add_segment(L9TempSegs, id, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2));
        if (type == 1) {
            draw_segment(dc, int32_t(s.x1), int32_t(s.y1), int32_t(s.x2), int32_t(s.y2));
            continue;
        }
        // Patterns are stepped in world coordinates, so these lines need world ends, not the
        // truncated pixels above. Type 4 here runs 4 pixels drawn, 4 empty, 6 drawn, 4 empty.
        double X1 = a.x, Y1 = a.y, X2 = b.x, Y2 = b.y;
        ScreenSeg w;
        if (m_view.clip_segment_world(X1, Y1, X2, Y2, w))
            draw_styled_segment(dc, type, kTempDash, kTempGap, kTempDot, X1, Y1, X2, Y2);
    }
}

void Painter::draw_cad_polyline(HDC dc, const std::vector<geom::Vec>& v, const CadPlyAttr& a,
                                int32_t colour_override, int32_t extra_width) {
    use_pen(dc, colour_override >= 0 ? colour_override : a.colour, std::max(a.width, 1) + extra_width);
    const size_t n = v.size();
    // A closed line of four points has four segments, the last back to the first, and an open one
    // three. Two points give one segment even when closed, so it is not drawn twice, and the test
    // for none keeps n - 1 from wrapping round.
    const size_t segments = a.closed && n > 2 ? n : (n > 0 ? n - 1 : 0);
    // Until end_run, thin solid strokes that meet end to end are gathered into one polyline;
    // end_run draws what is still waiting.
    begin_run();
    for (size_t i = 0; i < segments; ++i)
        draw_free_segment(dc, v[i], v[(i + 1) % n], a.lineType, a.pattern1, a.pattern2, a.pattern3,
                          L2PolySegs);
    end_run(dc);
}

// Enters the vertices that fall inside the window, its edges included, each with its pixel and its
// exact world position.
void Painter::enter_cad_vertices(int32_t owner, const std::vector<geom::Vec>& v) {
    for (const geom::Vec& p : v) {
        ScreenPt s = m_view.world_to_screen(p.x, p.y);
        if (s.x >= 0 && s.y >= 0 && s.x <= m_view.width && s.y <= m_view.height)
            m_picks.add_vertex(owner, int32_t(s.x), int32_t(s.y), p.x, p.y);
    }
}

// The database calls are given no buffer length, so count must be the number of vertices they will
// write. It must not be negative, as it is cast to an unsigned size.
std::vector<geom::Vec> cad_polyline_vertices(int32_t count, bool current) {
    std::vector<double> xs(static_cast<size_t>(count)), ys(static_cast<size_t>(count));
    if (current)
        MapdbCdPly_GetLst(xs.data(), ys.data());
    else
        MapdbCdPly_RedLst(xs.data(), ys.data());
    std::vector<geom::Vec> v(static_cast<size_t>(count));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = {xs[i], ys[i]};
    return v;
}

void Painter::draw_cad_polyline(HDC dc, int32_t id, int32_t colour_override, int32_t extra_width) {
    int32_t count = 0;
    CadPlyAttr a{};
    // This call comes first because it supplies the count that sizes the vertex buffers. A failed
    // read, an empty line or a hidden layer ends the drawing here.
    if (MapdbCdPly_Get(id, &count, &a) != 0 || count <= 0 || !shown(a.layer))
        return;
    std::vector<geom::Vec> v = cad_polyline_vertices(count, true);
    draw_cad_polyline(dc, v, a, colour_override, extra_width);
    if (m_reg_vertices)
        enter_cad_vertices(id, v);
}

} // namespace geopane
