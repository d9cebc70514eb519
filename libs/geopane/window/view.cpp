/*
 * Does the arithmetic between survey metres and window pixels. A world position is scaled about
 * the view's centre, rotated about the screen centre and kept as 64-bit pixels until it is clipped
 * or saturated; screen_to_world undoes these steps in reverse. The setters, zooms and fits all
 * finish by recomputing the visible extent, which is_extent_visible relies on, so code that writes
 * the public fields directly must do the same. Zooms and moves first save the scale or centre they
 * replace, and toggle_home switches between that view and the home view.
 */
#include "libs/geopane/window/view.h"

#include "libs/geopane/window/plane_geometry.h"
#include "platform/user/beep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geopane {
namespace {

// Far enough to be off any screen, near enough for the clipper's 128-bit products.
constexpr double kPixelLimit = 4.0e15;

int64_t to_pixel(double v) {
    // clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(v))
        return 0;
    return int64_t(std::clamp(v, -kPixelLimit, kPixelLimit));
}

void beep() {
    MessageBeep(0xFFFFFFFF);
}

} // namespace

// For example -2.7 gives -2 and 3e9 gives 2147483647; NaN gives 0.
int32_t trunc_i32(double v) {
    if (std::isnan(v))
        return 0;
    return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

// Gives 0 for sizes below 0.000001 and otherwise 8 to 20: 0.5 gives 8 and 25 gives 20. The small
// addition keeps a value such as 14.9999995 from truncating to 14.
int32_t text_size_clamp(double v) {
    if (v < 0.000001)
        return 0;
    if (v <= 8)
        return 8;
    if (v >= 20)
        return 20;
    return int32_t(v + 0.000001);
}

void MapView::init() {
    scale = home_scale = prev_scale = 1.0;
    rotation = 0;
    cos_t = cos_nt = 1.0;
    sin_t = sin_nt = 0.0;
    centre_x = centre_y = home_x = home_y = prev_x = prev_y = 0.0;
    width = 199;
    height = 100;
    left_strip = 60;
    column = 33;
    screen_cx = 50;
    screen_cy = 50;
    first_fit = 1;
    no_culling = 0;
    no_rotation = 1;
    vis_max_x = vis_max_y = vis_min_x = vis_min_y = 0;
}

// Both results are computed before either is stored, since each needs the old a and b. With c = 0
// and s = 1, a point 10 right of the centre moves to 10 below it.
void MapView::rotate_about_centre(double& a, double& b, double c, double s) const {
    double cx = screen_cx, cy = screen_cy;
    double a2 = cx + (a - cx) * c - (b - cy) * s;
    double b2 = cy + (b - cy) * c + (a - cx) * s;
    a = a2;
    b = b2;
}

ScreenPt MapView::world_to_screen(double X, double Y) const {
    // North points up while pixel rows grow downwards, hence centre_x - X. With scale 2, centre
    // (100, 200) and screen centre (113, 50), the point (110, 205) lands at (123, 30).
    double a = (Y - centre_y) * scale + double(screen_cx);
    double b = (centre_x - X) * scale + double(screen_cy);
    if (!no_rotation)
        rotate_about_centre(a, b, cos_t, sin_t);
    return {to_pixel(a), to_pixel(b)};
}

void MapView::world_to_screen(double X, double Y, int32_t& x, int32_t& y) const {
    ScreenPt p = world_to_screen(X, Y);
    x = trunc_i32(double(p.x));
    y = trunc_i32(double(p.y));
}

void MapView::screen_to_world(int32_t x, int32_t y, double& X, double& Y) const {
    double a = x, b = y;
    // The rotation is undone first, with the sine and cosine of the negative angle, because
    // world_to_screen applies it last.
    if (!no_rotation)
        rotate_about_centre(a, b, cos_nt, sin_nt);
    X = (double(screen_cy) - b) / scale + centre_x;
    Y = (a - double(screen_cx)) / scale + centre_y;
}

int32_t MapView::pixels_from_metres(double metres) const {
    return trunc_i32(scale * metres);
}

void MapView::place_screen_centre() {
    screen_cx = left_strip + area_width() / 2;
    screen_cy = height / 2;
}

void MapView::set_screen_size(int32_t w, int32_t h) {
    width = w;
    height = h;
    // The order matters: the screen centre needs the new size, and the visible extent needs the
    // new centre.
    place_screen_centre();
    set_clip_rect(w, h);
    recompute_visible_extent();
}

void MapView::set_margins(int32_t left, int32_t col) {
    left_strip = left;
    column = col;
    place_screen_centre();
    recompute_visible_extent();
}

void MapView::set_centre(double X, double Y) {
    prev_x = centre_x;
    prev_y = centre_y;
    centre_x = X;
    centre_y = Y;
    recompute_visible_extent();
}

int32_t MapView::set_rotation(int32_t degrees) {
    // As unsigned, a negative angle becomes a huge number, so one comparison rejects both ends of
    // the range and leaves the view unchanged.
    uint32_t d = uint32_t(degrees);
    if (d > 359)
        return -1;
    rotation = int32_t(d);
    if (d == 0) {
        no_rotation = 1;
        cos_t = cos_nt = 1.0;
        sin_t = sin_nt = 0.0;
    } else {
        no_rotation = 0;
        double r = d * 0.017453292519943295;
        cos_t = std::cos(r);
        sin_t = std::sin(r);
        cos_nt = std::cos(-r);
        sin_nt = std::sin(-r);
    }
    recompute_visible_extent();
    return 0;
}

void MapView::recompute_visible_extent() {
    const int32_t cx[4] = {0, 0, width, width};
    const int32_t cy[4] = {0, height, height, 0};
    double max_x = -HUGE_VAL, max_y = -HUGE_VAL, min_x = HUGE_VAL, min_y = HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double X, Y;
        screen_to_world(cx[i], cy[i], X, Y);
        max_x = std::max(max_x, X);
        max_y = std::max(max_y, Y);
        min_x = std::min(min_x, X);
        min_y = std::min(min_y, Y);
    }
    vis_max_x = trunc_i32(max_x + 1.0);
    vis_max_y = trunc_i32(max_y + 1.0);
    vis_min_x = trunc_i32(min_x - 1.0);
    vis_min_y = trunc_i32(min_y - 1.0);
}

bool MapView::is_extent_visible(int32_t maxX, int32_t maxY, int32_t minX, int32_t minY) const {
    if (no_culling)
        return true;
    // Extents that only touch the edge count as visible.
    return !(vis_max_x < minX || maxX < vis_min_x || vis_max_y < minY || maxY < vis_min_y);
}

bool MapView::is_on_screen(double X, double Y, double margin, int32_t& x, int32_t& y) const {
    ScreenPt p = world_to_screen(X, Y);
    if (!no_culling) {
        // The margin is in metres, so its pixel size grows with the scale. On rejection x and y
        // stay untouched.
        int64_t m = pixels_from_metres(margin);
        if (!(p.x + m >= 0 && p.y + m >= 0 && p.x - m <= width && p.y - m <= height))
            return false;
    }
    x = trunc_i32(double(p.x));
    y = trunc_i32(double(p.y));
    return true;
}

int32_t MapView::out_code(ScreenPt p) const {
    if (no_culling)
        return 0;
    // Above is 1, below 2, right 4 and left 8, added at the corners: above left gives 9. Points
    // exactly on a border count as inside.
    int32_t code = p.y < 0 ? 1 : (p.y > height ? 2 : 0);
    if (p.x < 0)
        code += 8;
    else if (p.x > width)
        code += 4;
    return code;
}

int32_t MapView::out_code(double X, double Y, ScreenPt& p) const {
    p = world_to_screen(X, Y);
    return out_code(p);
}

bool MapView::clip_segment_screen(double X1, double Y1, double X2, double Y2, ScreenSeg& out) const {
    ScreenPt a = world_to_screen(X1, Y1), b = world_to_screen(X2, Y2);
    out = {a.x, a.y, b.x, b.y};
    if (no_culling)
        return true;
    // Both ends beyond the same edge cannot cross the screen, which settles many segments before
    // the real clipping. The out segment is already filled, so it holds unclipped ends when false
    // is returned here.
    if ((a.y < 0 && b.y < 0) || (a.y > height && b.y > height) || (a.x < 0 && b.x < 0) ||
        (a.x > width && b.x > width))
        return false;
    return clip_segment(out);
}

bool MapView::clip_segment_world(double& X1, double& Y1, double& X2, double& Y2, ScreenSeg& out) const {
    if (!clip_segment_screen(X1, Y1, X2, Y2, out))
        return false;
    // With culling off the ends may lie far off; the world ends then stay as given.
    if (!no_culling) {
        // The world ends are replaced by positions taken from whole pixels, so even an end that
        // needed no clipping can shift by up to about a pixel.
        screen_to_world(int32_t(out.x1), int32_t(out.y1), X1, Y1);
        screen_to_world(int32_t(out.x2), int32_t(out.y2), X2, Y2);
    }
    return true;
}

bool MapView::clip_screen_segment(bool inside1, bool inside2, ScreenSeg& s) const {
    if (no_culling || (inside1 && inside2))
        return true;
    // The caller supplies the two inside flags; they are not checked against s here.
    return clip_segment_known(inside1, inside2, s);
}

void MapView::zoom_in(double factor) {
    prev_scale = scale;
    scale *= factor;
    if (scale > kMaxScale) {
        scale = kMaxScale;
        beep();
    }
    recompute_visible_extent();
}

void MapView::zoom_out(double factor) {
    prev_scale = scale;
    scale /= factor;
    if (scale < kMinScale) {
        scale = kMinScale;
        beep();
    }
    recompute_visible_extent();
}

// Replaces w and h by the size of the upright box around the rotated rectangle: 100 x 50 at 90
// degrees becomes 50 x 100. The corners lie around the origin, so the two absolute extremes add up
// to the span.
void MapView::rotated_extent(double& w, double& h) const {
    if (no_rotation)
        return;
    double xs[4], ys[4];
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        double x = sx[i] * w / 2, y = sy[i] * h / 2;
        xs[i] = x * cos_t - y * sin_t;
        ys[i] = x * sin_t + y * cos_t;
    }
    auto [xl, xh] = std::minmax_element(xs, xs + 4);
    auto [yl, yh] = std::minmax_element(ys, ys + 4);
    w = std::fabs(*xh) + std::fabs(*xl);
    h = std::fabs(*yh) + std::fabs(*yl);
}

namespace {

// Scale so that w x h metres fit an am x hm pixel area.
double fitting_scale(const MapView& v, double w, double h, double am, double hm) {
    // A single point has no size to fit and gets scale 1. The test precedes the rotation; the
    // later ones catch a box flat in one direction and avoid dividing by its zero side.
    if (w < 0.00001 && h < 0.00001)
        return 1.0;
    v.rotated_extent(w, h);
    if (w < 0.00001)
        return hm / h;
    if (h < 0.00001)
        return am / w;
    // The tighter direction decides. A 100 x 80 extent in a 400 x 200 area compares 2 with 1.25,
    // so the height limits and the scale is 2.5.
    return am / hm < w / h ? am / w : hm / h;
}

} // namespace

void MapView::zoom_to_rect(double w, double h, double X, double Y) {
    prev_scale = scale;
    prev_x = centre_x;
    prev_y = centre_y;
    scale = fitting_scale(*this, w, h, double(area_width()), double(height));
    if (scale > kMaxScale) {
        scale = kMaxScale;
        beep();
    }
    centre_x = X;
    centre_y = Y;
    recompute_visible_extent();
}

void MapView::fit_to_rect(double w, double h, double X, double Y, int32_t top) {
    // Before the first fit there is no view worth returning to; that fit becomes its own previous
    // view further down.
    if (!first_fit) {
        prev_scale = scale;
        prev_x = centre_x;
        prev_y = centre_y;
    }
    // At least the fit's border and a row of pixels below the part covered.
    top = std::clamp(top, 0, std::max(0, height - 21));
    // Takes 10 pixels of border on each side. With height 300, top is held to 279 at most, so one
    // row is left and the scale stays positive.
    scale = fitting_scale(*this, w, h, double(area_width()) - 20, double(height - top) - 20);
    if (scale > kMaxScale) {
        scale = kMaxScale;
        beep();
    }
    // The extent's centre at the centre of the part from `top` down: the view's centre is the
    // world point as far above it on the screen as that part's centre lies below the screen's.
    const int32_t part_centre = top + (height - top) / 2;
    // The new scale and the extent's centre are set first, because screen_to_world works from
    // them. With height 400 and top 100 the part's centre is row 250, so the world point at row
    // 150 becomes the view's centre and the extent's centre moves 50 rows down.
    if (part_centre != screen_cy) {
        centre_x = X;
        centre_y = Y;
        screen_to_world(screen_cx, 2 * screen_cy - part_centre, X, Y);
    }
    home_scale = scale;
    home_x = X;
    home_y = Y;
    centre_x = X;
    centre_y = Y;
    if (first_fit) {
        prev_scale = scale;
        prev_x = X;
        prev_y = Y;
        first_fit = 0;
    }
    recompute_visible_extent();
}

int32_t MapView::toggle_home() {
    int32_t result;
    // At home, within 0.00001, the previous view comes back and 0 is returned; elsewhere the
    // current view is saved, home is shown and 1 is returned. Repeated calls therefore alternate
    // between the two.
    if (std::fabs(scale - home_scale) < 0.00001 && std::fabs(centre_x - home_x) < 0.00001 &&
        std::fabs(centre_y - home_y) < 0.00001) {
        scale = prev_scale;
        centre_x = prev_x;
        centre_y = prev_y;
        result = 0;
    } else {
        prev_scale = scale;
        prev_x = centre_x;
        prev_y = centre_y;
        scale = home_scale;
        centre_x = home_x;
        centre_y = home_y;
        result = 1;
    }
    recompute_visible_extent();
    return result;
}

// Each length is laid along the segment's screen direction from pixel (0,0), converted to a world
// length and then turned to the segment's world direction. The pixel offsets are truncated: 10
// pixels at 45 degrees become (7,7), about 9.9 pixels, or 4.95 m at scale 2.
int32_t MapView::pixel_step_vectors(double X1, double Y1, double X2, double Y2, int n, const double* d,
                                    double (*out)[2]) const {
    ScreenPt a = world_to_screen(X1, Y1), b = world_to_screen(X2, Y2);
    double alpha = geom::direction(double(b.x - a.x), double(b.y - a.y));
    double beta = geom::direction(X2 - X1, Y2 - Y1);
    double X0, Y0;
    screen_to_world(0, 0, X0, Y0);
    const double cos_a = std::cos(alpha), sin_a = std::sin(alpha);
    const double cos_b = std::cos(beta), sin_b = std::sin(beta);
    int32_t result = 1;
    for (int i = 0; i < n; ++i) {
        double X, Y;
        screen_to_world(trunc_i32(d[i] * cos_a), trunc_i32(d[i] * sin_a), X, Y);
        double L = std::hypot(X - X0, Y - Y0);
        out[i][0] = L * cos_b;
        out[i][1] = L * sin_b;
        if (!short_step(out[i]))
            result = 0;
    }
    return result;
}

} // namespace geopane
