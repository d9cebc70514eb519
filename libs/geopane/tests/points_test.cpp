// Map points: adding, updating by id and by number, reading in sequence, free numbers, and
// deleting a point with what is drawn from it.

#include "map_store_fixture.h"

namespace geopane::testing {
namespace {

using PointsTest = MapStoreTest;

TEST_F(PointsTest, PutByIdByNumberAndAsNew) {
    int32_t a = add_point(500), b = add_point(500);
    EXPECT_NE(a, b);
    int32_t found = 0;
    ASSERT_EQ(MapdbPnt_GetId(500, &found), 0);
    EXPECT_EQ(found, a); // the first in number order
    // Id 0 with a number present updates that point; with a new one it adds.
    int32_t id = 0;
    MapPntRec p = point(500, u"杭-1", 10.5, -3.25);
    p.z = 4.5;
    p.zKnown = 1;
    p.source = 3;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    EXPECT_EQ(id, a);
    MapPntRec back{};
    ASSERT_EQ(MapdbPnt_Get(a, &back), 0);
    EXPECT_EQ(std::u16string(back.name), u"杭-1");
    EXPECT_EQ(back.x, 10.5);
    EXPECT_EQ(back.y, -3.25);
    EXPECT_EQ(back.z, 4.5);
    EXPECT_EQ(back.source, 3);
    id = 0;
    ASSERT_EQ(MapdbPnt_Put(&id, point(501)), 0);
    EXPECT_EQ(id, b + 1);
    // A missing id changes nothing.
    id = 77;
    EXPECT_EQ(MapdbPnt_Put(&id, point(9)), -1);
    int32_t count = 0;
    ASSERT_EQ(MapdbPnt_GetCnt(&count), 0);
    EXPECT_EQ(count, 3);
    int32_t number = 0;
    ASSERT_EQ(MapdbPnt_GetNo(b, &number), 0);
    EXPECT_EQ(number, 500);
    EXPECT_EQ(MapdbPnt_GetId(42, &found), -1);
    EXPECT_EQ(found, 0);
    // A name that fills its field keeps 19 characters and its end.
    MapPntRec long_name = point(600, u"ABCDEFGHIJKLMNOPQRS");
    id = -1;
    ASSERT_EQ(MapdbPnt_Put(&id, long_name), 0);
    ASSERT_EQ(MapdbPnt_Get(id, &back), 0);
    EXPECT_EQ(std::u16string(back.name), u"ABCDEFGHIJKLMNOPQRS");
}

TEST_F(PointsTest, ASequentialReadReturnsEveryPointOnceAndADeleteEndsIt) {
    EXPECT_EQ(MapdbPnt_Top(), -1);
    int32_t id = 0;
    MapPntRec r{};
    EXPECT_LT(MapdbPnt_Red(&id, &r), 0);
    for (int n = 1; n <= 3; ++n)
        add_point(n * 10);
    ASSERT_EQ(MapdbPnt_Top(), 0);
    std::vector<int32_t> numbers;
    while (MapdbPnt_Red(&id, &r) == 0)
        numbers.push_back(r.number);
    EXPECT_EQ(numbers, (std::vector<int32_t>{10, 20, 30}));
    ASSERT_EQ(MapdbPnt_Top(), 0);
    ASSERT_EQ(MapdbPnt_Red(&id, &r), 0);
    ASSERT_EQ(MapdbPnt_Del(3), 0);
    EXPECT_EQ(MapdbPnt_Red(&id, &r), -1);
    EXPECT_EQ(MapdbPnt_Del(3), -1);
    EXPECT_EQ(MapdbPnt_DelNo(20), 0);
    EXPECT_EQ(MapdbPnt_DelNo(20), -1);
}

TEST_F(PointsTest, FreeNumbers) {
    int32_t number = 0;
    EXPECT_EQ(MapdbPnt_GetFreNo(&number), -1);
    EXPECT_EQ(number, 32000);
    add_point(500);
    EXPECT_EQ(MapdbPnt_GetFreNo(&number), 0);
    EXPECT_EQ(number, 32000);
    add_point(32000);
    EXPECT_EQ(MapdbPnt_GetFreNo(&number), 0);
    EXPECT_EQ(number, 32001);
}

TEST_F(PointsTest, DeletingAPointTakesItsLinesAndItsVerticesOfPolylinesAndFigures) {
    std::vector<int32_t> p;
    for (int n = 1; n <= 6; ++n)
        p.push_back(add_point(n));
    int32_t common = p[0];
    int32_t l1 = add_line(common, p[1]), l2 = add_line(p[2], common), other = add_line(p[1], p[2]);
    int32_t twice = add_polyline({common, p[1], common, p[2]});
    int32_t only = add_polyline({common});
    int32_t second = add_polyline({p[3], common, p[4]});
    int32_t untouched = add_polyline({p[1], p[2]});
    int32_t fig = 0;
    MapTimeRec observed{2025, 11, 3, 14, 5, 9};
    ASSERT_EQ(
        MapdbGen_PutAllTim(&fig, 3, std::vector<int32_t>{common, p[1], p[2]}.data(), line_figure(), observed),
        0);
    // A header word that happens to equal the point id is no vertex of it: attributes
    // layer 0, type 0, width 1 give word A 1, and a figure of kind 0, mark 0, colour 1 word 1.
    // Taken for users of the point, both would go, having no vertex.
    int32_t lookalike = 0;
    ASSERT_EQ(MapdbPly_PutAll(&lookalike, 0, nullptr, 0, 0, 1, 0, 0, 0, 0), 0);
    GenHeadRec marks{};
    marks.colour = 1;
    int32_t lookalike_fig = 0;
    ASSERT_EQ(MapdbGen_PutAll(&lookalike_fig, 0, nullptr, marks), 0);
    clock_advance_days(1);

    ASSERT_EQ(common, 1);
    ASSERT_EQ(MapdbPnt_Del(common), 0);
    MapLinRec lr{};
    EXPECT_EQ(MapdbLin_Get(l1, &lr), -1);
    EXPECT_EQ(MapdbLin_Get(l2, &lr), -1);
    EXPECT_EQ(MapdbLin_Get(other, &lr), 0);
    EXPECT_EQ(polyline_points(twice), (std::vector<int32_t>{p[1], p[2]}));
    EXPECT_EQ(polyline_points(only), (std::vector<int32_t>{-1}));
    EXPECT_EQ(polyline_points(second), (std::vector<int32_t>{p[3], p[4]}));
    EXPECT_EQ(polyline_points(untouched), (std::vector<int32_t>{p[1], p[2]}));
    EXPECT_EQ(polyline_points(lookalike), std::vector<int32_t>{});
    MapPlyAttr attrs{};
    int32_t count = 0;
    ASSERT_EQ(MapdbPly_Get(twice, &count, &attrs), 0);
    EXPECT_EQ(attrs.colour, 3);
    MapTimeRec time{};
    EXPECT_EQ(figure_points(fig, &time), (std::vector<int32_t>{p[1], p[2]}));
    // The figure keeps the date and time of its observation.
    EXPECT_EQ(time.year, 2025);
    EXPECT_EQ(time.second, 9);
    EXPECT_EQ(figure_points(lookalike_fig), std::vector<int32_t>{});
    MapPntRec gone{};
    EXPECT_EQ(MapdbPnt_Get(common, &gone), -1);
}

TEST_F(PointsTest, AChangeErasesAndRedrawsWhatIsDrawnFromThePoint) {
    int32_t a = add_point(1), b = add_point(2);
    int32_t line = add_line(a, b);
    int32_t ply = add_polyline({a, b});
    RecordingWindow window;
    set_map_redraw(&window);
    int32_t id = a;
    ASSERT_EQ(MapdbPnt_Put(&id, point(1, u"P", 5, 5)), 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"erase 1", "erase " + std::to_string(line),
                                                      "erase " + std::to_string(ply), "index 1",
                                                      "draw " + std::to_string(line),
                                                      "draw " + std::to_string(ply), "draw 1"}));
    window.calls.clear();
    set_immediate_redraw(false);
    ASSERT_EQ(MapdbPnt_Put(&id, point(1, u"P", 6, 6)), 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"index 1"}));
}

} // namespace
} // namespace geopane::testing
