// Sequential reads (Top, then Red) served from the store's decoded copy: the same records as a
// read of the table, every change seen, and the walk moved by other calls between its reads
// exactly as the table's own position moves.

#include "map_store_fixture.h"

#include <functional>

namespace geopane::testing {
namespace {

class WalkTest : public MapStoreTest {
protected:
    void SetUp() override {
        MapStoreTest::SetUp();
        for (int n = 1; n <= 5; ++n)
            ids.push_back(add_point(n * 10, n, -n));
    }

    // The ids the walk gives from here to its end.
    static std::vector<int32_t> rest() {
        std::vector<int32_t> out;
        int32_t id = 0;
        MapPntRec r{};
        while (MapdbPnt_Red(&id, &r) == 0)
            out.push_back(id);
        return out;
    }
    static std::vector<int32_t> walk() {
        EXPECT_EQ(MapdbPnt_Top(), 0);
        return rest();
    }
    std::vector<int32_t> ids;
};

TEST_F(WalkTest, AWalkAgainGivesTheSameRecordsAndSeesEveryChange) {
    EXPECT_EQ(walk(), ids);
    // The second walk is served from the copy: the records are the table's.
    ASSERT_EQ(MapdbPnt_Top(), 0);
    for (int n = 1; n <= 5; ++n) {
        int32_t id = 0;
        MapPntRec r{};
        ASSERT_EQ(MapdbPnt_Red(&id, &r), 0);
        EXPECT_EQ(id, ids[size_t(n - 1)]);
        EXPECT_EQ(r.number, n * 10);
        EXPECT_EQ(r.x, n);
        EXPECT_EQ(r.y, -n);
        EXPECT_EQ(r.mark, 81);
        EXPECT_EQ(r.colour, 32);
        EXPECT_EQ(std::u16string(r.name), u"P");
    }
    int32_t id = 0;
    MapPntRec r{};
    EXPECT_EQ(MapdbPnt_Red(&id, &r), -1);

    int32_t changed = ids[3];
    ASSERT_EQ(MapdbPnt_Put(&changed, point(40, u"Q", 7.5, 8.5)), 0);
    int32_t added = add_point(60);
    ASSERT_EQ(MapdbPnt_Del(ids[1]), 0);
    EXPECT_EQ(walk(), (std::vector<int32_t>{ids[0], ids[2], ids[3], ids[4], added}));
    MapPntRec back{};
    ASSERT_EQ(MapdbPnt_Top(), 0);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(MapdbPnt_Red(&id, &back), 0);
    EXPECT_EQ(id, ids[3]);
    EXPECT_EQ(back.x, 7.5);
    EXPECT_EQ(std::u16string(back.name), u"Q");
}

TEST_F(WalkTest, CallsBetweenReadsMoveTheWalkAsTheTableDoes) {
    struct Case {
        const char* what;
        // Returns the id of a point it adds, else 0.
        std::function<int32_t(const std::vector<int32_t>&)> call;
        std::vector<size_t> then; // what the walk gives after the call: positions in ids, 5 the added
    };
    const std::vector<Case> cases = {
        {"count",
         [](auto&) {
             int32_t n;
             MapdbPnt_GetCnt(&n);
             return 0;
         },
         {2, 3, 4}},
        {"get by id goes to that point",
         [](auto& v) {
             MapPntRec r;
             MapdbPnt_Get(v[0], &r);
             return 0;
         },
         {0, 1, 2, 3, 4}},
        {"get the id of a number walks on in number order",
         [](auto&) {
             int32_t id;
             MapdbPnt_GetId(40, &id);
             return 0;
         },
         {3, 4}},
        {"an update stands on the point updated",
         [](auto& v) {
             int32_t id = v[3];
             MapdbPnt_Put(&id, point(40));
             return 0;
         },
         {3, 4}},
        {"a new point is met at the end", [](auto&) { return add_point(60); }, {2, 3, 4, 5}},
        {"a delete ends the walk",
         [](auto& v) {
             MapdbPnt_Del(v[2]);
             return 0;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(walk().size(), ids.size());
        ASSERT_EQ(MapdbPnt_Top(), 0);
        int32_t id = 0;
        MapPntRec r{};
        ASSERT_EQ(MapdbPnt_Red(&id, &r), 0);
        ASSERT_EQ(MapdbPnt_Red(&id, &r), 0);
        std::vector<int32_t> all = ids;
        all.push_back(c.call(ids));
        std::vector<int32_t> expected;
        for (size_t k : c.then)
            expected.push_back(all[k]);
        EXPECT_EQ(rest(), expected);
        // Back to the five points.
        while (Mapdb_Cls() == 0) {
        }
        ASSERT_EQ(Mapdb_Opn(1), 0);
        ids.clear();
        for (int n = 1; n <= 5; ++n)
            ids.push_back(add_point(n * 10, n, -n));
    }
}

TEST_F(WalkTest, AWalkAfterAChangeThatWasUndoneDoesNotSeeIt) {
    {
        olza::ObjectStoreTransaction change;
        add_point(60);
        // Read inside the change: the copy holds six points.
        EXPECT_EQ(walk().size(), 6u);
    }
    EXPECT_EQ(walk(), ids);
}

TEST_F(WalkTest, LinesTextsAndCadElementsAreWalkedAgainWithTheirChanges) {
    int32_t line = add_line(ids[0], ids[1]);
    int32_t text = -1;
    MapStrRec s{};
    s.text[0] = u'T';
    s.x = 1;
    s.size = 2;
    ASSERT_EQ(MapdbStr_Put(&text, s), 0);
    int32_t cad_point = -1, cad_line = -1;
    ASSERT_EQ(MapdbCdPnt_Put(&cad_point, CadPntRec{1, 2, 3, 1, 5, 0}), 0);
    ASSERT_EQ(MapdbCdLin_Put(&cad_line, CadLinRec{1, 2, 3, 4, 0, 1, 1, 0, 0, 0, 5, 0}), 0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int32_t id = 0;
        MapLinRec l{};
        ASSERT_EQ(MapdbLin_Top(), 0);
        ASSERT_EQ(MapdbLin_Red(&id, &l), 0);
        EXPECT_EQ(id, line);
        EXPECT_EQ(l.start, ids[0]);
        EXPECT_EQ(l.end, round < 2 ? ids[1] : ids[2]);
        EXPECT_EQ(MapdbLin_Red(&id, &l), -1);
        MapStrRec t{};
        ASSERT_EQ(MapdbStr_Top(), 0);
        ASSERT_EQ(MapdbStr_Red(&id, &t), 0);
        EXPECT_EQ(id, text);
        EXPECT_EQ(t.x, round < 2 ? 1.0 : 9.0);
        EXPECT_EQ(MapdbStr_Red(&id, &t), -1);
        CadPntRec p{};
        ASSERT_EQ(MapdbCdPnt_Top(), 0);
        ASSERT_EQ(MapdbCdPnt_Red(&id, &p), 0);
        EXPECT_EQ(id, cad_point);
        EXPECT_EQ(p.y, round < 2 ? 2.0 : 6.0);
        EXPECT_EQ(MapdbCdPnt_Red(&id, &p), -1);
        CadLinRec c{};
        ASSERT_EQ(MapdbCdLin_Top(), 0);
        ASSERT_EQ(MapdbCdLin_Red(&id, &c), 0);
        EXPECT_EQ(id, cad_line);
        EXPECT_EQ(c.x2, round < 2 ? 3.0 : 8.0);
        EXPECT_EQ(MapdbCdLin_Red(&id, &c), -1);
        if (round == 1) {
            ASSERT_EQ(MapdbLin_Put(&line, ids[0], ids[2], 1, 1, 1, 0, 0, 0, 3), 0);
            s.x = 9;
            ASSERT_EQ(MapdbStr_Put(&text, s), 0);
            ASSERT_EQ(MapdbCdPnt_Put(&cad_point, CadPntRec{1, 6, 3, 1, 5, 0}), 0);
            ASSERT_EQ(MapdbCdLin_Put(&cad_line, CadLinRec{1, 2, 8, 4, 0, 1, 1, 0, 0, 0, 5, 0}), 0);
        }
    }
}

TEST_F(WalkTest, PolylinesWithTheirVerticesAndTheWalkMovedByAGet) {
    int32_t a = add_polyline({ids[0], ids[1]});
    int32_t b = add_polyline({ids[1], ids[2], ids[3]});
    int32_t c = add_polyline({ids[4], ids[0]});
    auto read_all = [] {
        std::vector<std::vector<int32_t>> out;
        int32_t id = 0, count = 0;
        MapPlyAttr attrs{};
        while (MapdbPly_Red(&id, &count, &attrs) == 0) {
            std::vector<int32_t> v(size_t(count) + 1);
            v[0] = id;
            MapdbPly_RedLst(v.data() + 1);
            out.push_back(v);
            EXPECT_EQ(attrs.colour, 3);
        }
        return out;
    };
    const std::vector<std::vector<int32_t>> all = {
        {a, ids[0], ids[1]}, {b, ids[1], ids[2], ids[3]}, {c, ids[4], ids[0]}};
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(MapdbPly_Top(), 0);
        EXPECT_EQ(read_all(), all);
    }
    // The id list of a get survives a Top.
    EXPECT_EQ(polyline_points(b), (std::vector<int32_t>{ids[1], ids[2], ids[3]}));
    ASSERT_EQ(MapdbPly_Top(), 0);
    std::vector<int32_t> list(3);
    MapdbPly_GetLst(list.data());
    EXPECT_EQ(list, (std::vector<int32_t>{ids[1], ids[2], ids[3]}));
    // A get stands after the polyline it read.
    int32_t id = 0, count = 0;
    MapPlyAttr attrs{};
    ASSERT_EQ(MapdbPly_Red(&id, &count, &attrs), 0);
    ASSERT_EQ(MapdbPly_Red(&id, &count, &attrs), 0);
    EXPECT_EQ(polyline_points(a).size(), 2u);
    EXPECT_EQ(read_all(), (std::vector<std::vector<int32_t>>{all[1], all[2]}));
    // A change is seen by the next walk.
    int32_t changed = b;
    int32_t v[] = {ids[2], ids[3]};
    ASSERT_EQ(MapdbPly_PutAll(&changed, 2, v, 1, 1, 1, 0, 0, 0, 3), 0);
    ASSERT_EQ(MapdbPly_Top(), 0);
    EXPECT_EQ(read_all(), (std::vector<std::vector<int32_t>>{all[0], {b, ids[2], ids[3]}, all[2]}));
}

} // namespace
} // namespace geopane::testing
