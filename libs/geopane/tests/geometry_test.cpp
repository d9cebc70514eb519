// Plane geometry: directions, the circle through three points, circles meeting, and the
// vertex generators, by the cases the layout of the map's geometry fixes.

#include "libs/geopane/window/plane_geometry.h"
#include "libs/geopane/window/three_point_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace geopane::geom {
namespace {

using std::numbers::pi; // the geometry source, batched with this test, has its own constant
constexpr double kEps = 1e-9;

TEST(GeometryTest, Directions) {
    struct Case {
        double dx, dy, angle;
    } cases[] = {{0, 0, 3 * pi / 2}, {-1, 0, pi}, {0, -1, 3 * pi / 2}, {1, -1, 7 * pi / 4}, {1, 1, pi / 4}};
    for (const Case& c : cases)
        EXPECT_NEAR(direction(c.dx, c.dy), c.angle, kEps) << c.dx << " " << c.dy;
    EXPECT_EQ(distance_direction({3, 4}, {3, 4}).direction, 0);
    EXPECT_NEAR(distance_direction({0, 0}, {3, 4}).distance, 5, kEps);
    // Positive across lies to the right of travel: east of a line running north.
    EXPECT_NEAR(*point_line_offset({0, 0}, {10, 0}, {5, 2}), 2, kEps);
    EXPECT_NEAR(*point_line_offset({0, 0}, {10, 0}, {5, -3}), -3, kEps);
    EXPECT_FALSE(point_line_offset({1, 1}, {1, 1}, {5, 2}));
}

TEST(GeometryTest, NormAngle) {
    EXPECT_NEAR(norm_angle(-0.5 * pi), 1.5 * pi, kEps);
    EXPECT_EQ(norm_angle(2 * pi - 1e-10), 0);
    EXPECT_NEAR(norm_angle(5 * pi), pi, kEps);
    EXPECT_TRUE(angle_between(0.1, 6.0, 0.5)); // across north
    EXPECT_FALSE(angle_between(3.0, 6.0, 0.5));
}

TEST(GeometryTest, CircleThroughThreePoints) {
    ThreePointArc a({0, 0}, {1, 1}, {2, 0});
    ASSERT_TRUE(a.valid());
    EXPECT_NEAR(a.centre().x, 1, kEps);
    EXPECT_NEAR(a.centre().y, 0, kEps);
    EXPECT_NEAR(a.radius(), 1, kEps);
    EXPECT_TRUE(a.contains({1, 1}));

    // Either order describes the arc through the middle point.
    ThreePointArc b({2, 0}, {1, 1}, {0, 0});
    EXPECT_NEAR(b.radius(), 1, kEps);
    EXPECT_NEAR(std::min(a.start_angle(), a.end_angle()), std::min(b.start_angle(), b.end_angle()), kEps);
    EXPECT_NEAR(std::max(a.start_angle(), a.end_angle()), std::max(b.start_angle(), b.end_angle()), kEps);

    EXPECT_FALSE(ThreePointArc({0, 0}, {1, 1}, {2, 2}).valid());
    EXPECT_FALSE(ThreePointArc({3, 3}, {3, 3}, {3, 3}).valid());
    ThreePointArc c({0, 0}, {0, 0}, {4, 0});
    ASSERT_TRUE(c.valid());
    EXPECT_NEAR(c.centre().x, 2, kEps);
    EXPECT_NEAR(c.radius(), 2, kEps);
}

TEST(GeometryTest, CirclesMeetingAndTouching) {
    auto p = circle_intersection({0, 0}, 5, {3, 0}, 2);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 5, kEps);
    EXPECT_NEAR(p->y, 0, kEps);
    EXPECT_FALSE(circle_intersection({0, 0}, 1, {3, 0}, 1));
    EXPECT_FALSE(circle_intersection({0, 0}, 1, {0, 0}, 1));
    // R1 <= 0: the point on the +90 degree side (east of a northward line).
    auto q = circle_intersection({0, 0}, -5, {6, 0}, 5);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->x, 3, kEps);
    EXPECT_NEAR(q->y, 4, kEps);
    q = circle_intersection({0, 0}, 5, {6, 0}, 5);
    EXPECT_NEAR(q->y, -4, kEps);
}

TEST(GeometryTest, CircleVertices) {
    std::vector<Vec> v;
    circle_vertices({10, 20}, 3, v);
    ASSERT_EQ(v.size(), 121u);
    EXPECT_EQ(v.front().x, 13);
    EXPECT_EQ(v.back().x, 13);
    EXPECT_EQ(v.back().y, 20);
    EXPECT_NEAR(v[30].x, 10, 1e-9); // 90 degrees: due east
    EXPECT_NEAR(v[30].y, 23, 1e-9);
}

TEST(GeometryTest, ArcsThroughTwoPoints) {
    std::vector<Vec> v;
    two_point_arc({0, 0}, {2, 0}, 2, v);
    // Centre (1, sqrt 3), 240 to 300 degrees in 5 degree steps added up (the sum of twelve
    // falls just short of 300, so one step lands next to the end).
    ASSERT_EQ(v.size(), 14u);
    for (const Vec& p : v)
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - std::sqrt(3.0)), 2, 1e-9);
    EXPECT_EQ(v.front().x, 0);
    EXPECT_EQ(v.back().x, 2);
    EXPECT_NEAR(v[6].x, 1, 1e-9);
    EXPECT_NEAR(v[6].y, std::sqrt(3.0) - 2, 1e-9);

    std::vector<Vec> m;
    two_point_arc({0, 0}, {2, 0}, -2, m);
    ASSERT_EQ(m.size(), 14u);
    EXPECT_EQ(m.front().x, 2);
    EXPECT_EQ(m.back().x, 0);
    EXPECT_NEAR(m[6].y, 2 - std::sqrt(3.0), 1e-9);

    std::vector<Vec> half;
    two_point_arc({0, 0}, {2, 0}, 1, half);
    ASSERT_EQ(half.size(), 38u);
    EXPECT_NEAR(half[18].x, 1, 1e-9);
    EXPECT_NEAR(half[18].y, -1, 1e-9);

    std::vector<Vec> none;
    two_point_arc({0, 0}, {2, 0}, 0.9, none);
    two_point_arc({1, 1}, {1, 1}, 5, none);
    EXPECT_TRUE(none.empty());
}

TEST(GeometryTest, ArcThroughThreePointsStartsAndEndsOnTheCircle) {
    std::vector<Vec> v;
    three_point_arc_vertices({0, 0}, {1, 1}, {2, 0}, v);
    ASSERT_GE(v.size(), 37u);
    for (const Vec& p : v)
        EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1, 1e-9);
    // The range runs by growing angle from 0 to 180 degrees: from (2, 0) over (1, 1) to (0, 0).
    EXPECT_NEAR(v.front().x, 2, 1e-9);
    EXPECT_NEAR(v[18].y, 1, 1e-9);
    EXPECT_NEAR(v.back().x, 0, 1e-9);
    std::vector<Vec> none;
    three_point_arc_vertices({0, 0}, {1, 0}, {2, 0}, none);
    EXPECT_TRUE(none.empty());
}

TEST(GeometryTest, ClothoidSegments) {
    Vec q = clothoid_point(0, 50);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    // L = 25 at tau = 0.125; the x term of the third pass is below 1e-5, so three terms each.
    double t = 0.125;
    q = clothoid_point(t, 50);
    EXPECT_NEAR(q.x, 25 * (1 - t * t / 10 + t * t * t * t / 216), 1e-12);
    EXPECT_NEAR(q.y, 25 * t * (1.0 / 3 - t * t / 42 + t * t * t * t / 1320), 1e-12);

    std::vector<Vec> v;
    clothoid_segment({0, 0}, {0, 25}, 0, 50, 100, v);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v.front().y, 0);
    EXPECT_EQ(v.back().y, 25);
    std::vector<Vec> back;
    clothoid_segment({0, 0}, {0, 25}, 100, 50, 0, back);
    ASSERT_EQ(back.size(), 9u);
    EXPECT_EQ(back.front().y, 25);
    EXPECT_EQ(back.back().y, 0);
    // The same shape from the other end: mirrored about the middle of the chord.
    EXPECT_NEAR(v[4].x, back[4].x, 1e-9);
    EXPECT_NEAR(v[4].y, 25 - back[4].y, 1e-9);

    std::vector<Vec> straight;
    clothoid_segment({0, 0}, {10, 0}, 0, 50, 0, straight);
    EXPECT_EQ(straight.size(), 2u);
}

} // namespace
} // namespace geopane::geom
