/*
 * Reads and paints a marker's trail, which is stored oldest first: lookup counts back from the
 * newest vertex, while painting runs forward from the oldest and then adds the dashed rubber line.
 */
#include "outside/resultwin/moving_marker.h"

#include "outside/resultwin/figure_model.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"

#include <cmath>

namespace olza::resultwin {

bool MovingMarker::TrailVertex(int index, ModelPoint* out) const {
    // A closed trail answers false even while it still holds vertices. With three vertices, index
    // 0 reads trail[2] and index 2 reads trail[0].
    if (!trailOpen || index < 0 || index >= static_cast<int>(trail.size()))
        return false;
    *out = trail[trail.size() - 1 - static_cast<size_t>(index)];
    return true;
}

void PaintTrailAndRubber(const FigureModel& m, const MovingMarker& marker, HDC dc) {
    auto pixel = [&](const ModelPoint& p) {
        const Pixel px = m.ToPixel(p.v1, p.v2);
        return POINT{static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y))};
    };
    const COLORREF colour = PointStyleOf(marker.kind).colour;
    if (marker.trailOpen && marker.trail.size() >= 2) {
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
        // Declared after the pen, so it is destroyed before it; GDI requires a pen to be out of
        // the DC when it is deleted.
        DcSelect use(dc, pen.get());
        const POINT first = pixel(marker.trail.front());
        MoveToEx(dc, first.x, first.y, nullptr);
        for (size_t i = 1; i < marker.trail.size(); ++i) {
            const POINT p = pixel(marker.trail[i]);
            LineTo(dc, p.x, p.y);
        }
    }
    if (marker.at && marker.rubber) {
        GdiObject<HPEN> pen(CreatePen(PS_DASH, 1, colour));
        DcSelect use(dc, pen.get());
        const POINT a = pixel(*marker.at), b = pixel(*marker.rubber);
        MoveToEx(dc, a.x, a.y, nullptr);
        LineTo(dc, b.x, b.y);
    }
}

} // namespace olza::resultwin
