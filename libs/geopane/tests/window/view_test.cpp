// The view and the clipper against the figures worked out by hand.
#include "libs/geopane/window/clip.h"
#include "libs/geopane/window/view.h"
#include "platform/device/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace geopane {
namespace {

// Scale 2, centre (100, 200), screen centre (133, 50): a map area of 146 x 100 after a left
// strip of 60 and a column of 0.
MapView table_view() {
    MapView v;
    v.set_margins(60, 0);
    v.set_screen_size(206, 100);
    v.scale = 2.0;
    v.set_centre(100, 200);
    return v;
}

TEST(MapViewTest, WorldAndScreenBothWays) {
    MapView v = table_view();
    ASSERT_EQ(v.screen_cx, 133);
    ASSERT_EQ(v.screen_cy, 50);
    int32_t x, y;
    v.world_to_screen(110, 190, x, y);
    EXPECT_EQ(x, 113);
    EXPECT_EQ(y, 30);
    double X, Y;
    v.screen_to_world(113, 30, X, Y);
    EXPECT_DOUBLE_EQ(X, 110);
    EXPECT_DOUBLE_EQ(Y, 190);
}

TEST(MapViewTest, RotationTurnsClockwiseAndRestoresExactly) {
    MapView v = table_view();
    ASSERT_EQ(v.set_rotation(90), 0);
    int32_t x, y;
    v.world_to_screen(110, 200, x, y); // 10 m north of the centre
    EXPECT_EQ(x, 133 + 20);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(v.set_rotation(360), -1);
    EXPECT_EQ(v.set_rotation(-1), -1);
    EXPECT_EQ(v.rotation, 90);
    v.set_rotation(45);
    v.set_rotation(0);
    EXPECT_EQ(v.cos_t, 1.0);
    EXPECT_EQ(v.sin_t, 0.0);
    EXPECT_EQ(v.no_rotation, 1);
}

TEST(MapViewTest, ZoomLimitsBeep) {
    olza::sound_log_clear();
    MapView v = table_view();
    v.scale = 4000;
    v.zoom_in(2.0);
    EXPECT_EQ(v.scale, 5000.0);
    EXPECT_EQ(v.prev_scale, 4000.0);
    v.scale = 0.000015;
    v.zoom_out(2.0);
    EXPECT_EQ(v.scale, 0.00001);
    EXPECT_EQ(olza::sound_log().size(), 2u);
    v.scale = 4;
    v.zoom_in(2.0);
    EXPECT_EQ(v.scale, 8.0);
    EXPECT_EQ(olza::sound_log().size(), 2u);
}

TEST(MapViewTest, ToggleHomeAlternatesAfterFit) {
    MapView v = table_view();
    v.fit_to_rect(100, 50, 0, 0); // first fit: previous = home
    v.scale = 7;
    v.set_centre(5, 5);
    v.fit_to_rect(100, 50, 0, 0);
    double home = v.scale;
    EXPECT_EQ(v.toggle_home(), 0);
    EXPECT_EQ(v.scale, 7.0);
    EXPECT_EQ(v.centre_x, 5.0);
    EXPECT_EQ(v.toggle_home(), 1);
    EXPECT_EQ(v.scale, home);
    EXPECT_EQ(v.centre_x, 0.0);
    EXPECT_EQ(v.toggle_home(), 0);
}

TEST(MapViewTest, FitLeavesTenPixelBorderAndZeroSizeGivesScaleOne) {
    MapView v;
    v.set_margins(0, 0);
    v.set_screen_size(220, 120);
    v.fit_to_rect(100, 50, 0, 0); // 200 x 100 px of room: 2 px/m both ways
    EXPECT_DOUBLE_EQ(v.scale, 2.0);
    v.zoom_to_rect(0, 0, 1, 1);
    EXPECT_EQ(v.scale, 1.0);
    v.zoom_to_rect(0, 60, 1, 1); // north-south only
    EXPECT_DOUBLE_EQ(v.scale, 2.0);
}

// A fit into the part of the map below a panel: the extent's corners stand the border inside
// that part, centred in it, at any rotation; a panel over nearly all of the map leaves a part of
// the border's size. Off the axes: the extent far from the origin, 40 m east-west by 120 m
// north-south, on a map with a left strip and a column.
TEST(MapViewTest, FitBelowAPanelKeepsTheBorderInThePartLeft) {
    const double X = -35412.3, Y = -7825.6, w = 40, h = 120;
    for (const int32_t rotation : {0, 30}) {
        SCOPED_TRACE(rotation);
        MapView v;
        v.set_margins(140, 33);
        v.set_screen_size(462, 552);
        v.set_rotation(rotation);
        v.fit_to_rect(w, h, X, Y, 190);
        int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
        for (const double dx : {-h / 2, h / 2})
            for (const double dy : {-w / 2, w / 2}) {
                int32_t x = 0, y = 0;
                v.world_to_screen(X + dx, Y + dy, x, y);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        EXPECT_GE(top, 190 + 10 - 1);
        EXPECT_LE(bottom, 552 - 10 + 1);
        EXPECT_GE(left, 140 + 10 - 1);
        EXPECT_LE(right, 462 - 33 - 10 + 1);
        EXPECT_NEAR(top - 190, 552 - bottom, 2) << "not centred below the panel";
        EXPECT_NEAR(left - 140, 462 - 33 - right, 2) << "not centred across";
        // North-south fills the part: its border is the fit's.
        EXPECT_NEAR(top - 190, 10, 2);
        EXPECT_DOUBLE_EQ(v.home_scale, v.scale);
        EXPECT_DOUBLE_EQ(v.home_x, v.centre_x);
    }
    MapView v;
    v.set_margins(0, 0);
    v.set_screen_size(220, 120);
    v.fit_to_rect(100, 50, 0, 0, 500);
    EXPECT_DOUBLE_EQ(v.scale, 1.0 / 50.0) << "one pixel row under the border";
}

TEST(MapViewTest, TextSizeClamp) {
    EXPECT_EQ(text_size_clamp(12.9999995), 13);
    EXPECT_EQ(text_size_clamp(0.0000005), 0);
    EXPECT_EQ(text_size_clamp(3), 8);
    EXPECT_EQ(text_size_clamp(25), 20);
}

TEST(MapViewTest, SegmentsOffOneSideAreRejectedAndCrossingsClipped) {
    MapView v;
    v.set_margins(0, 0);
    v.set_screen_size(100, 100);
    v.set_centre(0, 0); // screen centre (50, 50), 1 px/m
    ScreenSeg s;
    EXPECT_FALSE(v.clip_segment_screen(0, -80, 10, -60, s)); // wholly left
    ASSERT_TRUE(v.clip_segment_screen(0, -80, 0, 80, s));    // across, left to right
    EXPECT_EQ(s.y1, 50);
    EXPECT_EQ(s.x1, 100); // side order: right side first
    EXPECT_EQ(s.x2, 0);
}

// Ends far off at 5000 px/m: no wrap-around, the direction survives, what comes back is on
// the screen.
TEST(MapViewTest, FarSegmentsAtHighZoom) {
    MapView v;
    v.set_margins(0, 0);
    v.set_screen_size(480, 640);
    v.scale = 5000;
    v.set_centre(0, 0);
    struct Case {
        double X1, Y1, X2, Y2;
        bool visible;
        int64_t x1, y1, x2, y2;
    };
    const Case cases[] = {
        // Horizontal through the centre, ends 1000 km out: the full width.
        {0, -1e6, 0, 1e6, true, 480, 320, 0, 320},
        // Vertical through the centre.
        {-1e6, 0, 1e6, 0, true, 240, 0, 240, 640},
        // From the centre to 500 km north-east: cut at the top edge, along the diagonal.
        {0, 0, 5e5, 5e5, true, 240, 320, 480, 80},
        // Wholly above the screen, but crossing the window's columns.
        {1, -1e6, 1, 1e6, false, 0, 0, 0, 0},
        // A diagonal passing a metre off the screen.
        {1e6, -1e6 - 1, -1e6, 1e6 - 1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenSeg s;
        bool got = v.clip_segment_screen(c.X1, c.Y1, c.X2, c.Y2, s);
        ASSERT_EQ(got, c.visible) << c.X1 << " " << c.Y1;
        if (!got)
            continue;
        EXPECT_EQ(s.x1, c.x1);
        EXPECT_EQ(s.y1, c.y1);
        EXPECT_EQ(s.x2, c.x2);
        EXPECT_EQ(s.y2, c.y2);
    }
}

TEST(ClipTest, Cases) {
    set_clip_rect(100, 50);
    struct Case {
        ScreenSeg in;
        bool kept;
        ScreenSeg out;
    };
    const Case cases[] = {
        {{0, 0, 100, 50}, true, {0, 0, 100, 50}},      // inside, on the border
        {{50, 20, 150, 20}, true, {50, 20, 100, 20}},  // out through the right side
        {{-10, 20, 110, 20}, true, {100, 20, 0, 20}},  // across: side order reverses it
        {{-10, 10, 10, -10}, false, {-10, 10, 10, -10}}, // through the corner only
        {{-10, 0, 200, 0}, true, {100, 0, 0, 0}},       // along the top: only the corners count
        {{50, 20, 100, 20}, true, {50, 20, 100, 20}},  // ends on the border from inside
        {{150, 20, 50, 20}, true, {100, 20, 50, 20}},  // in from the right
        {{-5, -5, -1, 60}, false, {-5, -5, -1, 60}},   // beside the rectangle
    };
    for (const Case& c : cases) {
        ScreenSeg s = c.in;
        EXPECT_EQ(clip_segment(s), c.kept) << c.in.x1 << "," << c.in.y1 << " " << c.in.x2 << "," << c.in.y2;
        EXPECT_EQ(s.x1, c.out.x1);
        EXPECT_EQ(s.y1, c.out.y1);
        EXPECT_EQ(s.x2, c.out.x2);
        EXPECT_EQ(s.y2, c.out.y2);
    }
}

TEST(ClipTest, IntersectionTruncatesTowardZeroWithHugeProducts) {
    int64_t ix, iy;
    ASSERT_TRUE(segment_intersect(0, 0, 3, 0, 1, -1, 2, 2, ix, iy));
    EXPECT_EQ(ix, 1); // 4/3 truncated
    EXPECT_EQ(iy, 0);
    ASSERT_TRUE(segment_intersect(0, 0, 100, 0, -4000000000000000, -1, 4000000000000000, 1, ix, iy));
    EXPECT_EQ(ix, 0);
    EXPECT_FALSE(segment_intersect(0, 0, 10, 0, 0, 1, 10, 1, ix, iy)); // parallel
}

} // namespace
} // namespace geopane
