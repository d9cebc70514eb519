/*
 * Settles where a camera frame sits in the view, turns camera pixels into view pixels and back,
 * and sorts angles and pad presses. PlacePicture works out offset and crop once, and both
 * conversions read them from the FrameGeometry. No state is kept, so drawing and touch agree as
 * long as both are given the same geometry.
 */
#include "libs/tslinkT/screens/video_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// An axis is either offset or cropped, not both: a size of 640 in a view of 400 gives offset -120,
// which becomes crop 120, shown 400 and offset 0.
void place_axis(int size, int view, int scale, int* offset, int* crop, int* shown) {
    *offset = (view - size * scale) / 2;
    *crop = 0;
    *shown = size;
    if (*offset < 0) {
        *crop = -*offset / scale;
        *shown = view / scale;
        *offset = 0;
    }
}

} // namespace

PicturePlacement PlacePicture(int w, int h, int view_w, int view_h) {
    PicturePlacement p;
    place_axis(w, view_w, p.scale, &p.offset_x, &p.crop_x, &p.shown_w);
    place_axis(h, view_h, p.scale, &p.offset_y, &p.crop_y, &p.shown_h);
    return p;
}

int ZoomFactor(int zoom_index) {
    return 8 >> std::clamp(zoom_index, 0, 3);
}

POINT CameraToView(const FrameGeometry& g, double x, double y) {
    const double z = ZoomFactor(g.zoom_index);
    const double u = g.face2 ? (g.calib_w - x - 1) / z : x / z;
    const double v = g.face2 ? y / z : (g.calib_h - y - 1) / z;
    const PicturePlacement& p = g.placement;
    const double vx = (u - g.origin_x - p.crop_x) * p.scale + p.offset_x;
    const double vy = (v - g.origin_y - p.crop_y) * p.scale + p.offset_y;
    return POINT{static_cast<LONG>(vx + 0.5), static_cast<LONG>(vy + 0.5)};
}

void ViewToCamera(const FrameGeometry& g, int view_x, int view_y, double* x, double* y) {
    const PicturePlacement& p = g.placement;
    const int z = ZoomFactor(g.zoom_index);
    double cx = ((view_x - p.offset_x) / p.scale + p.crop_x + g.origin_x) * z;
    double cy = ((view_y - p.offset_y) / p.scale + p.crop_y + g.origin_y) * z;
    if (g.face2)
        cx = g.calib_w - cx - 1;
    else
        cy = g.calib_h - cy - 1;
    *x = cx;
    *y = cy;
}

bool FaceShowsPoint(double point_ha, double telescope_ha, bool face2) {
    constexpr long long k_circle = 1296000;
    const auto seconds = [](double rad) { return static_cast<long long>(rad * 648000.0 / std::numbers::pi); };
    long long d = (seconds(point_ha) - seconds(telescope_ha)) % k_circle;
    if (d < 0)
        d += k_circle;
    // The shorter way round the circle: 350 against 10 degrees gives 340, folded to 20. At exactly
    // 90 degrees (324000 seconds) both faces show the point.
    const long long f = std::min(d, k_circle - d);
    return face2 ? f > 323999 : f < 324001;
}

int PadDirection(int dx, int dy, int pad_width) {
    if (std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) >= pad_width / 2.0)
        return 0;
    constexpr int left = 37, up = 38, right = 39, down = 40;
    // Exact diagonals go to up or down, except up-left, which goes to left; the centre itself
    // gives down.
    if (dx > 0 && dy > 0)
        return dx > dy ? right : down;
    if (dx > 0)
        return dx > -dy ? right : up;
    if (dy >= 0)
        return -dx <= dy ? down : left;
    return dx <= dy ? left : up;
}
