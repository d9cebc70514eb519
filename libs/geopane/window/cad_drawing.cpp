// CAD points and lines as the painter draws them: free world coordinates, clipped to the window,
// entered into the pick index (and the line ends as vertex picks) while under registration.
#include "libs/geopane/window/painter.h"

#include <algorithm>

namespace geopane {

void Painter::draw_free_segment(HDC dc, geom::Vec p, geom::Vec q, int32_t type, int32_t dash, int32_t gap,
                                int32_t dot, PickList list) {
    ScreenSeg s;
    if (m_view.clip_segment_screen(p.x, p.y, q.x, q.y, s))
        draw_clipped_segment(dc, s, p, q, type, dash, gap, dot, list);
}

void Painter::draw_cad_point(HDC dc, const CadPntRec& r, const Sizes& sz, int32_t colour_override) {
    int32_t x, y;
    if (!m_view.is_on_screen(r.x, r.y, sz.mark_m, x, y))
        return;
    const int32_t c = colour_override >= 0 ? colour_override : r.colour;
    use_pen(dc, c, c > kColourBackground ? 2 : 1);
    draw_mark(dc, r.mark, sz.mark_px, x, y);
    if (m_reg_id)
        m_picks.add_point(L0Points, m_reg_id, x, y);
}

void Painter::draw_cad_line(HDC dc, int32_t id, const CadLinRec& r, int32_t colour_override,
                            int32_t extra_width) {
    (void)id;
    use_pen(dc, colour_override >= 0 ? colour_override : r.colour, std::max(r.width, 1) + extra_width);
    draw_free_segment(dc, {r.x1, r.y1}, {r.x2, r.y2}, r.lineType, r.pattern1, r.pattern2, r.pattern3,
                      L1Lines);
}

} // namespace geopane
