// Queries on small pick indexes laid out by hand.
#include "libs/geopane/window/pick_index.h"

#include <gtest/gtest.h>

namespace geopane {
namespace {

// The defaults are a reach of 6 px and a search through every kind; passing false for all lets the
// search end at the points.
std::vector<int32_t> near(const PickIndex& p, int x, int y, int r = 6, bool all = true) {
    std::vector<int32_t> out;
    p.nearest(x, y, r, all, out);
    return out;
}

TEST(PickIndexTest, TwelvePointsFirstTenInListOrderThenByDistance) {
    PickIndex p;
    // Ids 1..12 at distances 6, 5, ... down to the nearest last.
    const int dx[12] = {6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 0, 0};
    // Id i + 1 lies dx[i] px to the right and, for odd i, 1 px down. Id 10 is thus at (1, 1) and
    // id 11 exactly on the tap.
    for (int i = 0; i < 12; ++i)
        p.add_point(L0Points, i + 1, 100 + dx[i], 100 + (i % 2));
    auto got = near(p, 100, 100);
    ASSERT_EQ(got.size(), 10u); // 11 and 12, though nearest, are beyond the first ten
    EXPECT_EQ(got.front(), 10);
    // Id 1 is 6 px away, so the edge of the reach still counts, and it comes last as the farthest
    // of the ten taken.
    EXPECT_EQ(got.back(), 1);
}

TEST(PickIndexTest, LinesByDistanceAndEndsFirst) {
    PickIndex p;
    p.add_segment(L1Lines, 4, 0, 104, 200, 104); // 4 px below the tap
    p.add_segment(L1Lines, 1, 0, 99, 200, 99);   // 1 px above
    EXPECT_EQ(near(p, 100, 100), (std::vector<int32_t>{1, 4}));

    PickIndex q;
    q.add_segment(L1Lines, 7, 0, 101, 200, 101);   // passes 1 px away
    q.add_segment(L1Lines, 8, 103, 104, 103, 300); // ends 3 px off on both axes: key 0
    EXPECT_EQ(near(q, 100, 100), (std::vector<int32_t>{8, 7}));

    PickIndex r;
    r.add_segment(L1Lines, 9, 50, 50, 50, 50); // no line: never a candidate
    r.add_segment(L1Lines, 10, 0, 120, 200, 120);
    // The tap is exactly on the zero-length segment and 70 px from the other line, so an empty
    // answer means the former was passed over.
    EXPECT_TRUE(near(r, 50, 50).empty());
}

TEST(PickIndexTest, TextBoxesOnlyInsideTemporaryHidesAllVerticesLast) {
    PickIndex p;
    p.add_box(L3TextBoxes, 300000001, 10, 10, 40, 20);
    // The tap is on the box's corner: the edges belong to it, while 1 px further right the 6 px
    // reach does not help.
    EXPECT_EQ(near(p, 40, 20), (std::vector<int32_t>{300000001}));
    EXPECT_TRUE(near(p, 41, 20).empty());

    p.add_point(L0Points, 5, 40, 22);
    p.add_point(L8TempPoints, 1000000001, 44, 22, 10);
    // Point 5 is 2 px away and the text box holds the tap, yet neither is listed once a temporary
    // point is in reach.
    EXPECT_EQ(near(p, 40, 20), (std::vector<int32_t>{1000000001})); // within 5 px
    p.clear_temporary();

    PickIndex v;
    // A vertex carries its world position beside its pixel, so vertex_position can return 1.5
    // exactly and not a value worked back from pixel 50.
    int32_t vid = v.add_vertex(600000001, 50, 50, 1.5, 2.5);
    EXPECT_EQ(vid, kFirstVertexPickId);
    EXPECT_EQ(near(v, 52, 52), (std::vector<int32_t>{vid}));
    v.add_segment(L1Lines, 100000001, 0, 53, 100, 53);
    // The vertex is still in reach, 2 px off each way, but it is left out altogether and not
    // listed after the line.
    EXPECT_EQ(near(v, 52, 52), (std::vector<int32_t>{100000001})); // a line wins over a vertex
    double X, Y;
    ASSERT_TRUE(v.vertex_position(vid, X, Y));
    EXPECT_EQ(X, 1.5);
}

TEST(PickIndexTest, PointsFirstStopsAtPoints) {
    PickIndex p;
    p.add_point(L0Points, 1, 10, 10);
    p.add_segment(L1Lines, 2, 0, 10, 20, 10);
    // Both elements pass through the tap. Having found a point, the short search never reaches the
    // line.
    EXPECT_EQ(near(p, 10, 10, 6, false), (std::vector<int32_t>{1}));
    EXPECT_EQ(near(p, 10, 10, 6, true), (std::vector<int32_t>{1, 2}));
}

TEST(PickIndexTest, RectangleTakesWholeLinesAndAnyPolylineSegment) {
    PickIndex p;
    p.add_segment(L1Lines, 100000001, 10, 10, 30, 30);
    p.add_segment(L1Lines, 100000002, 10, 10, 80, 30); // half out
    p.add_segment(L2PolySegs, 200000001, 60, 60, 90, 90);
    p.add_segment(L2PolySegs, 200000001, 15, 15, 20, 20); // this one inside
    // One end at x = 70 is outside the rectangle, and this polyline has no other segment to bring
    // it in.
    p.add_segment(L2PolySegs, 200000002, 15, 15, 70, 20);
    p.add_point(L0Points, 3, 50, 50);
    std::vector<int32_t> got;
    p.in_rect(0, 0, 50, 50, got);
    // The point on the corner (50, 50) counts as inside. Polyline 200000001 appears once, for its
    // one segment inside, and the order is points, lines, polylines.
    EXPECT_EQ(got, (std::vector<int32_t>{3, 100000001, 200000001}));
}

TEST(PickIndexTest, GroupedEntriesStayTogetherAndGoAsOne) {
    PickIndex p;
    p.add_segment(L6FigSegs, 900000001, 0, 0, 1, 1);
    p.add_segment(L6FigSegs, 900010001, 0, 0, 2, 2);
    p.add_segment(L6FigSegs, 900000001, 0, 0, 3, 3); // goes in front of its first
    const auto& l = p.list(L6FigSegs);
    ASSERT_EQ(l.size(), 3u);
    // The third segment takes index 0, just ahead of its id's earlier entry at index 1, which
    // leaves 900010001 at index 2.
    EXPECT_EQ(l[0].c, 3);
    EXPECT_EQ(l[1].c, 1);
    // One call takes out both entries of the id, wherever they stand in the list.
    p.remove(900000001);
    ASSERT_EQ(p.list(L6FigSegs).size(), 1u);
    EXPECT_EQ(p.list(L6FigSegs)[0].id, 900010001);

    p.add_vertex(700000001, 1, 1, 0, 0);
    p.add_vertex(700000001, 2, 2, 0, 0);
    p.add_vertex(600000001, 3, 3, 0, 0);
    // Vertices go by their owner's id, not by their own pick ids: both of 700000001 vanish and the
    // one of 600000001 stays.
    p.remove(700000001);
    ASSERT_EQ(p.list(L4Vertices).size(), 1u);
    EXPECT_EQ(p.list(L4Vertices)[0].owner, 600000001);
}

} // namespace
} // namespace geopane
