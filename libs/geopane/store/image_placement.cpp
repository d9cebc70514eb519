#include "libs/geopane/store/map_file_window.h"

#include "libs/geopane/window/plane_geometry.h"

#include <cmath>

namespace geopane {

bool placement_fits(const ImagePlacement& p, int32_t width, int32_t height) {
    auto on_picture = [&](int32_t column, int32_t row) {
        return column >= 0 && row >= 0 && column < width && row < height;
    };
    if (!on_picture(p.column1, p.row1) || !on_picture(p.column2, p.row2))
        return false;
    if (p.column1 == p.column2 && p.row1 == p.row2)
        return false;
    for (double v : {p.x1, p.y1, p.x2, p.y2})
        if (!std::isfinite(v))
            return false;
    // Closer than the plane geometry tells directions apart: no turn to take from them.
    return std::fabs(p.x2 - p.x1) >= geom::kZero || std::fabs(p.y2 - p.y1) >= geom::kZero;
}

} // namespace geopane
