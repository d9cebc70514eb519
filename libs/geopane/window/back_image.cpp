#include "libs/geopane/window/back_image.h"

#include "libs/geopane/window/plane_geometry.h"
#include "platform/kernel/module.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace geopane {
namespace {

using PictureLoad = HBITMAP (*)(const WCHAR* path);

// The outside picture library, bound by ordinal 1; loaded at the first image.
PictureLoad picture_load() {
    static HMODULE module = nullptr;
    if (!module)
        module = LoadLibrary(u"picturekit.dll");
    return module ? reinterpret_cast<PictureLoad>(
                        GetProcAddress(module, reinterpret_cast<LPCWSTR>(uintptr_t(1))))
                  : nullptr;
}

} // namespace

int32_t image_rotation(double t) {
    constexpr double two_pi = 2 * std::numbers::pi;
    if (!std::isfinite(t))
        return 0; // a placement that gives no turn (the loader refuses it) turns nothing
    t = std::fmod(t, two_pi);
    if (t < 0)
        t += two_pi;
    if (t >= two_pi)
        t -= two_pi;
    if (std::fabs(t) < 1e-9 || std::fabs(t - two_pi) < 1e-9)
        t = 0;
    return (360 - int32_t(t * 180 / std::numbers::pi + 1e-5)) % 360;
}

void BackImage::free() {
    if (m_dc) {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        m_dc = nullptr;
    }
    if (m_bitmap) {
        DeleteObject(m_bitmap);
        m_bitmap = nullptr;
        changed = true;
    }
}

bool BackImage::load(const std::u16string& path, const ImagePlacement& p, int32_t& rotation) {
    free();
    PictureLoad load = picture_load();
    HBITMAP bitmap = load ? load(reinterpret_cast<const WCHAR*>(path.c_str())) : nullptr;
    if (!bitmap)
        return false;
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    Corners c;
    if (!placement_fits(p, info.bmWidth, info.bmHeight) || !place(p, info.bmWidth, info.bmHeight, c)) {
        DeleteObject(bitmap);
        return false;
    }
    m_path = path;
    m_place = p;
    m_width = info.bmWidth;
    m_height = info.bmHeight;
    top_left_x = c.top_left[0];
    top_left_y = c.top_left[1];
    top_right_x = c.top_right[0];
    top_right_y = c.top_right[1];
    bottom_right_x = c.bottom_right[0];
    bottom_right_y = c.bottom_right[1];
    bottom_left_x = c.bottom_left[0];
    bottom_left_y = c.bottom_left[1];
    min_x = std::min({c.top_left[0], c.top_right[0], c.bottom_right[0], c.bottom_left[0]});
    max_x = std::max({c.top_left[0], c.top_right[0], c.bottom_right[0], c.bottom_left[0]});
    min_y = std::min({c.top_left[1], c.top_right[1], c.bottom_right[1], c.bottom_left[1]});
    max_y = std::max({c.top_left[1], c.top_right[1], c.bottom_right[1], c.bottom_left[1]});

    m_bitmap = bitmap;
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
    changed = true;
    rotation = image_rotation(c.turn);
    return true;
}

bool BackImage::place(const ImagePlacement& p, int32_t width, int32_t height, Corners& out) {
    // Image axes: u up the image, v to the right, matched to world X (north) and Y (east). In
    // doubles throughout: a pixel far off the picture must not wrap.
    const double top = double(height) - 1;
    const double u1 = top - p.row1, v1 = p.column1;
    const double u2 = top - p.row2, v2 = p.column2;
    const double pixel_dist = std::hypot(u2 - u1, v2 - v1);
    const double world_dist = std::hypot(p.x2 - p.x1, p.y2 - p.y1);
    const double s = world_dist / pixel_dist;
    const double t = geom::direction(p.x2 - p.x1, p.y2 - p.y1) - geom::direction(u2 - u1, v2 - v1);
    const double c = std::cos(t), sn = std::sin(t);
    auto world = [&](double u, double v, double(&w)[2]) {
        w[0] = ((u - u1) * c - (v - v1) * sn) * s + p.x1;
        w[1] = ((u - u1) * sn + (v - v1) * c) * s + p.y1;
    };
    const double right = double(width) - 1;
    world(top, 0, out.top_left);
    world(top, right, out.top_right);
    world(0, right, out.bottom_right);
    world(0, 0, out.bottom_left);
    out.turn = t;
    // World points so far out or apart that the picture's size, turn, corners or the middle
    // and width of its extent (which fit the view to it) are no number.
    bool finite = std::isfinite(s) && s > 0 && std::isfinite(t);
    for (int axis = 0; axis < 2; ++axis) {
        const double v[4] = {out.top_left[axis], out.top_right[axis], out.bottom_right[axis],
                             out.bottom_left[axis]};
        for (double x : v)
            finite = finite && std::isfinite(x);
        const auto [lo, hi] = std::minmax_element(v, v + 4);
        finite = finite && std::isfinite(*hi - *lo) && std::isfinite(*hi + *lo);
    }
    return finite;
}

void BackImage::draw(HDC target, const MapView& view) const {
    const ScreenPt tl = view.world_to_screen(top_left_x, top_left_y);
    const ScreenPt br = view.world_to_screen(bottom_right_x, bottom_right_y);
    const ScreenPt tr = view.world_to_screen(top_right_x, top_right_y);
    const ScreenPt bl = view.world_to_screen(bottom_left_x, bottom_left_y);
    // Rounding alone moves a corner by a pixel: a skew of two is a real turn.
    if (std::llabs(tr.y - tl.y) < 2 && std::llabs(bl.x - tl.x) < 2) {
        int old = SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, trunc_i32(double(tl.x)), trunc_i32(double(tl.y)), trunc_i32(double(br.x - tl.x)),
                   trunc_i32(double(br.y - tl.y)), m_dc, 0, 0, m_width, m_height, SRCCOPY);
        SetStretchBltMode(target, old);
        return;
    }
    const POINT corners[3] = {{trunc_i32(double(tl.x)), trunc_i32(double(tl.y))},
                              {trunc_i32(double(tr.x)), trunc_i32(double(tr.y))},
                              {trunc_i32(double(bl.x)), trunc_i32(double(bl.y))}};
    PlgBlt(target, corners, m_dc, 0, 0, m_width, m_height, nullptr, 0, 0);
}

} // namespace geopane
