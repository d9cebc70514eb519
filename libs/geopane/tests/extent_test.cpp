// What the map window reads of the store beyond the exports: the extents of all map points and
// all map texts, and a figure read for drawing with its extent entry.

#include "map_store_fixture.h"

#include "libs/geopane/store/window_access.h"

namespace geopane::testing {
namespace {

using WindowAccessTest = MapStoreTest;

TEST_F(WindowAccessTest, ExtentsOfPointsAndTexts) {
    Extent e{1, 1, 1, 1};
    EXPECT_EQ(map_point_extent(e), -3);
    EXPECT_EQ(e.max_x, 0);
    EXPECT_EQ(map_text_extent(e), -3);
    // The first point sets both bounds; later ones widen either side.
    add_point(1, 5, -2);
    ASSERT_EQ(map_point_extent(e), 0);
    EXPECT_EQ(std::vector<double>({e.max_x, e.max_y, e.min_x, e.min_y}), std::vector<double>({5, -2, 5, -2}));
    add_point(2, 3, 4);
    add_point(3, 9, -7);
    add_point(4, 4, 0);
    ASSERT_EQ(map_point_extent(e), 0);
    EXPECT_EQ(std::vector<double>({e.max_x, e.max_y, e.min_x, e.min_y}), std::vector<double>({9, 4, 3, -7}));
    // With the changed flags cleared (a fit to the whole map) the kept extent is given.
    clear_drawn_tables_changed();
    ASSERT_EQ(map_point_extent(e), 0);
    EXPECT_EQ(e.max_x, 9);
    EXPECT_EQ(MapdbPnt_Del(3), 0);
    ASSERT_EQ(map_point_extent(e), 0);
    EXPECT_EQ(std::vector<double>({e.max_x, e.max_y, e.min_x, e.min_y}), std::vector<double>({5, 4, 3, -2}));

    for (double x : {-1.5, 7.25}) {
        MapStrRec t{};
        t.text[0] = u'T';
        t.x = x;
        t.y = -x;
        t.size = 2;
        int32_t id = -1;
        ASSERT_EQ(MapdbStr_Put(&id, t), 0);
    }
    ASSERT_EQ(map_text_extent(e), 0);
    EXPECT_EQ(std::vector<double>({e.max_x, e.max_y, e.min_x, e.min_y}),
              std::vector<double>({7.25, 1.5, -1.5, -7.25}));
    while (Mapdb_Cls() == 0) {
    }
    EXPECT_EQ(map_point_extent(e), -2);
    EXPECT_EQ(map_text_extent(e), -2);
    ASSERT_EQ(Mapdb_Opn(1), 0);
}

TEST_F(WindowAccessTest, AFigureReadForDrawingHandsOutItsExtentEntry) {
    int32_t a = add_point(1), b = add_point(2), c = add_point(3);
    int32_t ids[] = {a, b, c};
    int32_t figure = 0;
    ASSERT_EQ(MapdbGen_PutAll(&figure, 3, ids, line_figure()), 0);
    int32_t second = 0;
    ASSERT_EQ(MapdbGen_PutAll(&second, 2, ids, line_figure()), 0);
    ASSERT_EQ(MapdbGen_Top(), 0);
    int32_t id = 0, count = 0;
    GenHeadRec head{};
    GenExtentEntry* entry = nullptr;
    ASSERT_EQ(read_gen_for_drawing(&id, &count, &head, &entry), 0);
    EXPECT_EQ(id, figure);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(head.kind, 1);
    EXPECT_EQ(head.colour, 5);
    std::vector<int32_t> list(3);
    ASSERT_EQ(MapdbGen_RedLst(list.data()), 0);
    EXPECT_EQ(list, std::vector<int32_t>({a, b, c}));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->valid, 0);
    entry->valid = 1;
    // The cursor went on to the next figure; the entry is kept by the store.
    GenExtentEntry* next = nullptr;
    ASSERT_EQ(read_gen_for_drawing(&id, &count, &head, &next), 0);
    EXPECT_EQ(id, second);
    EXPECT_EQ(count, 2);
    EXPECT_NE(next, entry);
    EXPECT_LT(read_gen_for_drawing(&id, &count, &head, &next), 0);
    EXPECT_EQ(figure_extent_entry(figure), entry);
    EXPECT_EQ(entry->valid, 1);
    // A change of the figure makes it invalid; a delete frees it.
    ASSERT_EQ(MapdbGen_Sel(figure), 0);
    EXPECT_EQ(entry->valid, 0);
}

} // namespace
} // namespace geopane::testing
