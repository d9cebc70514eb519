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
    while (t < 0)
        t += two_pi;
    while (t >= two_pi)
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
    m_path = path;
    m_place = p;
    m_width = info.bmWidth;
    m_height = info.bmHeight;

    // Image axes: u up the image, v to the right, matched to world X (north) and Y (east).
    const double u1 = m_height - 1 - p.row1, v1 = p.column1;
    const double u2 = m_height - 1 - p.row2, v2 = p.column2;
    const double pixel_dist = std::hypot(u2 - u1, v2 - v1);
    const double world_dist = std::hypot(p.x2 - p.x1, p.y2 - p.y1);
    const double s = pixel_dist > 0 ? world_dist / pixel_dist : 1.0;
    const double t = geom::direction(p.x2 - p.x1, p.y2 - p.y1) - geom::direction(u2 - u1, v2 - v1);
    const double c = std::cos(t), sn = std::sin(t);
    auto world = [&](double u, double v, double& X, double& Y) {
        X = ((u - u1) * c - (v - v1) * sn) * s + p.x1;
        Y = ((u - u1) * sn + (v - v1) * c) * s + p.y1;
    };
    const double corners[4][2] = {{0, 0},
                                  {double(m_height - 1), 0},
                                  {double(m_height - 1), double(m_width - 1)},
                                  {0, double(m_width - 1)}};
    for (int i = 0; i < 4; ++i) {
        double X, Y;
        world(corners[i][0], corners[i][1], X, Y);
        min_x = i ? std::min(min_x, X) : X;
        max_x = i ? std::max(max_x, X) : X;
        min_y = i ? std::min(min_y, Y) : Y;
        max_y = i ? std::max(max_y, Y) : Y;
    }
    world(m_height - 1, 0, top_left_x, top_left_y);
    world(0, m_width - 1, bottom_right_x, bottom_right_y);
    world(m_height - 1, m_width - 1, top_right_x, top_right_y);
    world(0, 0, bottom_left_x, bottom_left_y);

    m_bitmap = bitmap;
    m_dc = CreateCompatibleDC(nullptr);
    m_old = SelectObject(m_dc, m_bitmap);
    changed = true;
    rotation = image_rotation(t);
    return true;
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
