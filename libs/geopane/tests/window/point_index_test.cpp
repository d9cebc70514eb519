// The point index found by id as a plain map of ids would find it, through a table of puts and
// removes mixing serial ids, far ones and ids that come back after a remove.
#include "libs/geopane/window/point_index.h"

#include <gtest/gtest.h>

#include <map>

namespace geopane {
namespace {

MapPntRec at(int32_t number, double x) {
    MapPntRec r{};
    r.number = number;
    r.x = x;
    r.y = -x;
    return r;
}

TEST(PointIndexTest, FindsEveryIdAsAMapOfIdsWould) {
    struct Step {
        bool put;
        int32_t id;
    };
    std::vector<Step> steps;
    for (int32_t id = 1; id <= 3000; ++id) // serials, growing the table by place
        steps.push_back({true, id});
    for (int32_t id : {99999999, 5000000, 0, 7000, 3001, 12000})
        steps.push_back({true, id}); // far ids, then ids the table reaches later
    for (int32_t id = 3002; id <= 9000; ++id)
        steps.push_back({true, id});
    for (int32_t id : {1, 3000, 9000, 99999999, 5000000, 4242, 4242, 77777777})
        steps.push_back({false, id}); // first, last, far, twice, never there
    for (int32_t id : {1, 99999999, 4242, 9001})
        steps.push_back({true, id}); // back again
    for (int32_t id = 100; id <= 8000; id += 7)
        steps.push_back({false, id});
    for (int32_t id = 100; id <= 2000; id += 14)
        steps.push_back({true, id}); // a put over an entry that stays

    MapView view;
    PointIndex index{view};
    std::map<int32_t, double> expected;
    int32_t number = 0;
    for (const Step& s : steps) {
        if (s.put) {
            ++number;
            index.put(s.id, at(number, number * 0.5));
            expected[s.id] = number * 0.5;
        } else {
            index.remove(s.id);
            expected.erase(s.id);
        }
    }
    ASSERT_EQ(index.entries().size(), expected.size());
    for (const auto& [id, x] : expected) {
        const PointEntry* e = index.find(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->id, id);
        EXPECT_EQ(e->x, x);
        EXPECT_EQ(e->y, -x);
    }
    for (int32_t id = -2; id <= 12001; ++id) {
        if (!expected.count(id)) {
            ASSERT_EQ(index.find(id), nullptr) << id;
        }
    }
    for (int32_t id : {5000000, 77777777, 2147483647, -2147483647 - 1})
        EXPECT_EQ(index.find(id), nullptr) << id;
    index.clear();
    EXPECT_EQ(index.find(1), nullptr);
    EXPECT_EQ(index.find(99999999), nullptr);
}

} // namespace
} // namespace geopane
