#pragma once
// The view: survey metres (X north, Y east) to pixels of the map window and back, with a scale,
// the world point at the centre of the map area, a rotation in whole degrees, a home view (the
// last fit to the whole map) and a previous view, and the integer world extent of the screen
// that lets the drawing reject invisible elements with four comparisons.
//
// Screen positions are computed in doubles and kept as 64-bit pixels until they are clipped, so
// that far ends at 5000 px/m neither wrap nor turn a segment; points handed out as int32 are
// saturated (they lie off the screen then anyway).

#include "libs/geopane/window/clip.h"
#include "libs/geopane/window/visible.h"

#include <cmath>
#include <cstdint>

namespace geopane {

struct ScreenPt {
    int64_t x, y;
};

class GEOPANE_VISIBLE MapView {
public:
    static constexpr double kMaxScale = 5000.0;
    static constexpr double kMinScale = 0.00001;

    MapView() { init(); }
    void init();

    ScreenPt world_to_screen(double X, double Y) const;
    void world_to_screen(double X, double Y, int32_t& x, int32_t& y) const;
    void screen_to_world(int32_t x, int32_t y, double& X, double& Y) const;
    void rotate_about_centre(double& a, double& b, double c, double s) const;
    int32_t pixels_from_metres(double metres) const;
    double metres_from_pixels(int32_t pixels) const { return pixels / scale; }

    void set_screen_size(int32_t w, int32_t h);
    void set_margins(int32_t left, int32_t column);
    void set_centre(double X, double Y);
    int32_t set_rotation(int32_t degrees);
    void zoom_in(double factor);
    void zoom_out(double factor);
    void zoom_to_rect(double w, double h, double X, double Y);
    // With `top`, the fit is into the part of the map area from that pixel row down (a panel
    // lies over the rest): its scale fits that part, and the extent's centre stands at its centre.
    void fit_to_rect(double w, double h, double X, double Y, int32_t top = 0);
    int32_t toggle_home();
    void rotated_extent(double& w, double& h) const;
    void recompute_visible_extent();

    bool is_extent_visible(int32_t maxX, int32_t maxY, int32_t minX, int32_t minY) const;
    bool is_on_screen(double X, double Y, double margin, int32_t& x, int32_t& y) const;
    int32_t out_code(double X, double Y, ScreenPt& p) const;
    int32_t out_code(ScreenPt p) const;
    bool clip_segment_screen(double X1, double Y1, double X2, double Y2, ScreenSeg& out) const;
    bool clip_segment_world(double& X1, double& Y1, double& X2, double& Y2, ScreenSeg& out) const;
    bool clip_screen_segment(bool inside1, bool inside2, ScreenSeg& s) const;
    // n world vectors of pixel lengths d[0..n) laid along the segment; 1 when all are below
    // 0.00001 in every component (each is short_step).
    int32_t pixel_step_vectors(double X1, double Y1, double X2, double Y2, int n, const double* d,
                               double (*out)[2]) const;
    static bool short_step(const double (&v)[2]) {
        return !(std::fabs(v[0]) >= 0.00001 || std::fabs(v[1]) >= 0.00001);
    }

    double scale, home_scale, prev_scale;
    int32_t rotation;
    double cos_t, sin_t, cos_nt, sin_nt;
    double centre_x, centre_y, home_x, home_y, prev_x, prev_y;
    int32_t width, height, left_strip, column, screen_cx, screen_cy;
    int32_t first_fit, no_culling, no_rotation;
    int32_t vis_max_x, vis_max_y, vis_min_x, vis_min_y;
    // The map area's width.
    int32_t area_width() const { return width - left_strip - column; }

private:
    void place_screen_centre();
};

GEOPANE_VISIBLE int32_t text_size_clamp(double v);
// Truncates towards zero into int32, saturating.
GEOPANE_VISIBLE int32_t trunc_i32(double v);

} // namespace geopane
