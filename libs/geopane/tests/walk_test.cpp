// Sequential reads (Top, then Red) served from the store's decoded copy: the same records as a
// read of the table, every change seen, and the walk moved by other calls between its reads
// exactly as the table's own position moves.

#include "map_store_fixture.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/child_process.h"

#include <algorithm>
#include <functional>

namespace geopane::testing {
namespace {

// Gives every test five points, numbered 10 to 50 and placed at (1, -1) to (5, -5), and two
// helpers: one collects the rest of a walk, the other starts from the top. Both move the store's
// single point position, so a test that checks that position must not call them in between.
class WalkTest : public MapStoreTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since points can be put only into an open store.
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
    // Starts again from the top, so it gives the whole table wherever the position stood before.
    static std::vector<int32_t> walk() {
        EXPECT_EQ(MapdbPnt_Top(), 0);
        return rest();
    }
    // In the order of adding: ids[n - 1] is the point with number n * 10. Some tests edit or
    // refill it so that it keeps naming the points they expect in the table.
    std::vector<int32_t> ids;
};

// Walks the table once, checks a second walk field by field, then changes, adds and deletes a
// point and checks that a third walk shows all three.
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
    // The sixth read of five points fails, which is how a walk reports its end.
    EXPECT_EQ(MapdbPnt_Red(&id, &r), -1);

    // Put takes the id by pointer, so a copy is passed and ids stays as it was.
    int32_t changed = ids[3];
    ASSERT_EQ(MapdbPnt_Put(&changed, point(40, u"Q", 7.5, 8.5)), 0);
    int32_t added = add_point(60);
    ASSERT_EQ(MapdbPnt_Del(ids[1]), 0);
    // The changed point keeps its place, the deleted one is gone and the new one comes last.
    EXPECT_EQ(walk(), (std::vector<int32_t>{ids[0], ids[2], ids[3], ids[4], added}));
    MapPntRec back{};
    ASSERT_EQ(MapdbPnt_Top(), 0);
    // ids[1] is deleted, so the third read lands on ids[3] and leaves the changed record in back.
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(MapdbPnt_Red(&id, &back), 0);
    EXPECT_EQ(id, ids[3]);
    EXPECT_EQ(back.x, 7.5);
    EXPECT_EQ(std::u16string(back.name), u"Q");
}

// Each case reads two points, makes one call and collects what the walk still gives. With nothing
// in between that would be positions 2, 3 and 4, so any other list shows where the call moved the
// walk.
TEST_F(WalkTest, CallsBetweenReadsMoveTheWalkAsTheTableDoes) {
    struct Case {
        const char* what;
        // Returns the id of a point it adds, else 0.
        std::function<int32_t(const std::vector<int32_t>&)> call;
        // For example {2, 3, 4, 5} means the third, fourth and fifth points and then the one the
        // call added.
        std::vector<size_t> then; // what the walk gives after the call: positions in ids, 5 the added
    };
    const std::vector<Case> cases = {
        {"count",
         [](auto&) {
             int32_t n;
             // Counting leaves the position alone, so the walk goes on with the third point.
             MapdbPnt_GetCnt(&n);
             return 0;
         },
         {2, 3, 4}},
        {"get by id goes to that point",
         [](auto& v) {
             MapPntRec r;
             // The next read gives the point just fetched once more, not the one after it, so the
             // walk from here covers all five.
             MapdbPnt_Get(v[0], &r);
             return 0;
         },
         {0, 1, 2, 3, 4}},
        {"get the id of a number walks on in number order",
         [](auto&) {
             int32_t id;
             // Number 40 is the fourth point, so numbers 40 and 50 are left. Here number order and
             // id order agree.
             MapdbPnt_GetId(40, &id);
             return 0;
         },
         {3, 4}},
        {"an update stands on the point updated",
         [](auto& v) {
             int32_t id = v[3];
             // The next read gives the updated point itself, which is why position 3 is still in
             // the list and position 2 is skipped.
             MapdbPnt_Put(&id, point(40));
             return 0;
         },
         {3, 4}},
        {"a new point is met at the end", [](auto&) { return add_point(60); }, {2, 3, 4, 5}},
        {"a delete ends the walk",
         [](auto& v) {
             // Four points are still in the table, yet the next read finds nothing until a new
             // Top.
             MapdbPnt_Del(v[2]);
             return 0;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A whole walk first, so that the reads after the next Top are served from the copy.
        ASSERT_EQ(walk().size(), ids.size());
        ASSERT_EQ(MapdbPnt_Top(), 0);
        int32_t id = 0;
        MapPntRec r{};
        ASSERT_EQ(MapdbPnt_Red(&id, &r), 0);
        ASSERT_EQ(MapdbPnt_Red(&id, &r), 0);
        std::vector<int32_t> all = ids;
        // Calls that add nothing put a 0 at position 5, which does no harm because their lists
        // never name that position.
        all.push_back(c.call(ids));
        std::vector<int32_t> expected;
        for (size_t k : c.then)
            expected.push_back(all[k]);
        EXPECT_EQ(rest(), expected);
        // Back to the five points.
        while (Mapdb_Cls() == 0) {
        }
        // The loop above closes however many opens are left, and opening with 1 then gives empty
        // tables for the next case.
        ASSERT_EQ(Mapdb_Opn(1), 0);
        ids.clear();
        for (int n = 1; n <= 5; ++n)
            ids.push_back(add_point(n * 10, n, -n));
    }
}

// The copy follows the changes made through the store's own calls record by record, and reads
// the table whole after any other: either way a walk gives what the table holds.
TEST_F(WalkTest, AWalkAfterChangesGivesWhatTheTableHolds) {
    // The change gets ids by reference and must leave in it exactly the ids the table should hold
    // afterwards. Their order does not matter, because the list is sorted before it is compared.
    struct Case {
        const char* what;
        std::function<void(std::vector<int32_t>&)> change;
    };
    // Takes the id by value, so the caller's list is untouched. With id 0 the point is found by
    // its number: put(0, 40, 8.5) changes the fourth point and adds none.
    auto put = [](int32_t id, int32_t number, double x) {
        ASSERT_EQ(MapdbPnt_Put(&id, point(number, u"M", x, x + 1)), 0);
    };
    const std::vector<Case> cases = {
        {"an update by id", [&](auto& v) { put(v[2], 30, 7.25); }},
        {"an update by number", [&](auto&) { put(0, 40, 8.5); }},
        {"a new point", [&](auto& v) { v.push_back(add_point(60, 1, 2)); }},
        {"a new point by a number not yet there",
         [&](auto& v) {
             // Here id 0 comes with a number no point has, so the same call adds a point and
             // writes its id back.
             int32_t id = 0;
             ASSERT_EQ(MapdbPnt_Put(&id, point(70, u"N", 3, 4)), 0);
             v.push_back(id);
         }},
        {"a delete with the point's line",
         [&](auto& v) {
             add_line(v[0], v[1]);
             ASSERT_EQ(MapdbPnt_Del(v[0]), 0);
             v.erase(v.begin());
         }},
        {"the last point deleted and one added",
         [&](auto& v) {
             // The new id is taken from add_point, so the case holds whether or not the freed id
             // is given out again.
             ASSERT_EQ(MapdbPnt_Del(v.back()), 0);
             v.pop_back();
             v.push_back(add_point(80));
         }},
        {"every point deleted, then one added",
         [&](auto& v) {
             for (int32_t id : v)
                 ASSERT_EQ(MapdbPnt_Del(id), 0);
             v = {add_point(90, 5, 5)};
         }},
        {"the same point changed twice", [&](auto& v) { put(v[1], 20, 1.5), put(v[1], 20, 2.5); }},
        {"many changes at once",
         [&](auto& v) {
             // Each point is written eight times under its own number, and only the last write may
             // show: the first point ends with x = 35.
             for (int k = 0; k < 40; ++k)
                 put(v[size_t(k % 5)], int32_t(10 * (k % 5 + 1)), k);
         }},
        {"more changes than the store keeps",
         [&](auto& v) {
             for (int k = 0; k < 300; ++k)
                 put(v[size_t(k % 5)], int32_t(10 * (k % 5 + 1)), k);
         }},
        {"a change undone",
         [&](auto& v) {
             // Never committed, so its destructor at the end of the lambda undoes both the update
             // and the added point. That is why v is left as it was.
             olza::ObjectStoreTransaction undone;
             put(v[3], 40, 99);
             add_point(61);
         }},
        {"a change through another handle",
         [&](auto& v) {
             CEOID oid = 0;
             // The handle is opened in the order of property 101, the point id, because a seek by
             // value works on the property the handle is sorted by.
             HANDLE h = CeOpenDatabase(&oid, u"MJPntDB", PROPID_MAKE(101, CEVT_I4), 0, nullptr);
             ASSERT_NE(h, INVALID_HANDLE_VALUE);
             CEPROPVAL key{};
             key.propid = PROPID_MAKE(101, CEVT_I4);
             key.val.lVal = v[4];
             const CEOID record = CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, DWORD_PTR(&key), nullptr);
             ASSERT_NE(record, 0u);
             CEPROPVAL x{};
             x.propid = PROPID_MAKE(104, CEVT_R8);
             x.val.dblVal = 123.5;
             // Writing to an existing record changes only the properties passed, so the others
             // stay. The store's own calls take no part in this, so the copy has to notice it
             // another way.
             EXPECT_EQ(CeWriteRecordProps(h, record, 1, &x), record);
             CloseHandle(h);
         }},
        {"a point added and one deleted through another handle",
         [&](auto& v) {
             HANDLE h = CeOpenDatabase(nullptr, u"MJPntDB", PROPID_MAKE(101, CEVT_I4), 0, nullptr);
             ASSERT_NE(h, INVALID_HANDLE_VALUE);
             CEPROPVAL key{};
             key.propid = PROPID_MAKE(101, CEVT_I4);
             key.val.lVal = v[0];
             ASSERT_NE(CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, DWORD_PTR(&key), nullptr), 0u);
             WORD count = 0;
             LPBYTE buffer = nullptr;
             DWORD size = 0;
             // With no list of properties the whole record is read into a buffer the call
             // allocates, which the caller has to free with LocalFree.
             ASSERT_NE(CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size), 0u);
             // The first property is the id, so this turns the record read into a copy under id
             // 77.
             reinterpret_cast<CEPROPVAL*>(buffer)[0].val.lVal = 77;
             // Record id 0 makes a new record. The properties may point into the buffer, so it can
             // be freed only after this write.
             EXPECT_NE(CeWriteRecordProps(h, 0, count, reinterpret_cast<CEPROPVAL*>(buffer)), 0u);
             LocalFree(buffer);
             key.val.lVal = v[2];
             const CEOID third = CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, DWORD_PTR(&key), nullptr);
             EXPECT_TRUE(CeDeleteRecord(h, third));
             CloseHandle(h);
             v.erase(v.begin() + 2);
             v.push_back(77);
         }},
        {"ten points added and every point changed",
         [&](auto& v) {
             for (int k = 0; k < 10; ++k)
                 v.push_back(add_point(100 + k, k, k));
             // The new ids were appended, so the first five entries are still the original points,
             // and each is put under its own number.
             for (size_t k = 0; k < 5; ++k)
                 put(v[k], int32_t(10 * (k + 1)), 50.0 + double(k));
         }},
        {"a point moved, one added and one deleted by another process",
         [&](auto& v) {
             // The arguments make up three steps: set a value of v[1], copy v[4] to a new point
             // with id 90, and delete v[3]. They are built before v is edited, since the erase
             // below shifts the positions.
             const std::string program = olza::testkit::test_module_dir() + "/object_store_change_child";
             const std::vector<std::string> args = {"MJPntDB", "set",    std::to_string(v[1]),
                                                    "6.5",     "copy",   std::to_string(v[4]),
                                                    "90",      "delete", std::to_string(v[3])};
             auto run = olza::testkit::run_child(program.c_str(), args, root(), std::nullopt);
             ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
             v.erase(v.begin() + 3);
             v.push_back(90);
         }},
    };
    // Each point read by itself: what the table holds.
    auto table = [](const std::vector<int32_t>& v) {
        // Moves the store's point position with every Get, so it must not run in the middle of a
        // walk that is being checked.
        std::vector<std::pair<int32_t, MapPntRec>> out;
        for (int32_t id : v) {
            MapPntRec r{};
            EXPECT_EQ(MapdbPnt_Get(id, &r), 0);
            out.push_back({id, r});
        }
        return out;
    };
    auto walked = [] {
        std::vector<std::pair<int32_t, MapPntRec>> out;
        EXPECT_EQ(MapdbPnt_Top(), 0);
        int32_t id = 0;
        MapPntRec r{};
        while (MapdbPnt_Red(&id, &r) == 0)
            out.push_back({id, r});
        return out;
    };
    // Compares field by field, and names only up to their terminating zero, so bytes that carry no
    // value cannot make two equal records differ.
    auto same_records = [](const auto& a, const auto& b) {
        if (a.size() != b.size())
            return false;
        for (size_t k = 0; k < a.size(); ++k) {
            const MapPntRec &p = a[k].second, &q = b[k].second;
            if (a[k].first != b[k].first || p.number != q.number ||
                std::u16string(p.name) != std::u16string(q.name) || p.x != q.x || p.y != q.y || p.z != q.z ||
                p.zKnown != q.zKnown || p.layer != q.layer || p.mark != q.mark || p.colour != q.colour ||
                p.source != q.source)
                return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Walks before the change so that there is a copy for the change to make stale. Without
        // this the walk after it would prove nothing about following changes.
        ASSERT_TRUE(same_records(walked(), table(ids)));
        c.change(ids);
        // Walks come in id order, while the cases append and erase: after the copy to id 77, for
        // example, the list must end with 77.
        std::sort(ids.begin(), ids.end());
        // The walk first: its top picks up what another process changed.
        const auto after = walked();
        EXPECT_TRUE(same_records(after, table(ids)));
        // And once more, from the copy as it stands.
        EXPECT_TRUE(same_records(walked(), table(ids)));
        while (Mapdb_Cls() == 0) {
        }
        ASSERT_EQ(Mapdb_Opn(1), 0);
        ids.clear();
        for (int n = 1; n <= 5; ++n)
            ids.push_back(add_point(n * 10, n, -n));
    }
}

// The copy is read while it holds a point that is then taken back, so it must not outlive the
// transaction unchanged.
TEST_F(WalkTest, AWalkAfterAChangeThatWasUndoneDoesNotSeeIt) {
    {
        // The braces matter: the transaction is undone when it goes out of scope, before the last
        // walk.
        olza::ObjectStoreTransaction change;
        add_point(60);
        // Read inside the change: the copy holds six points.
        EXPECT_EQ(walk().size(), 6u);
    }
    EXPECT_EQ(walk(), ids);
}

// Round 0 reads each table for the first time, round 1 reads it again unchanged, and the puts at
// the end of round 1 must show in round 2. Every table holds one element, so the second read of
// each walk has to fail.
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
        // Runs after this round's checks, so rounds 0 and 1 expect the old values and only round 2
        // the new ones. Each put names the existing id, so the ids compared stay the same.
        if (round == 1) {
            ASSERT_EQ(MapdbLin_Put(&line, ids[0], ids[2], 1, 1, 1, 0, 0, 0, 3), 0);
            s.x = 9;
            ASSERT_EQ(MapdbStr_Put(&text, s), 0);
            ASSERT_EQ(MapdbCdPnt_Put(&cad_point, CadPntRec{1, 6, 3, 1, 5, 0}), 0);
            ASSERT_EQ(MapdbCdLin_Put(&cad_line, CadLinRec{1, 2, 8, 4, 0, 1, 1, 0, 0, 0, 5, 0}), 0);
        }
    }
}

// Polylines have a vertex list next to their attributes, so both have to come from the same place
// in the walk, and a Get moves that place differently from the way it does for points.
TEST_F(WalkTest, PolylinesWithTheirVerticesAndTheWalkMovedByAGet) {
    int32_t a = add_polyline({ids[0], ids[1]});
    int32_t b = add_polyline({ids[1], ids[2], ids[3]});
    int32_t c = add_polyline({ids[4], ids[0]});
    // Reads on from the current position without a Top, so it can also collect what is left of a
    // walk already begun.
    auto read_all = [] {
        std::vector<std::vector<int32_t>> out;
        int32_t id = 0, count = 0;
        MapPlyAttr attrs{};
        while (MapdbPly_Red(&id, &count, &attrs) == 0) {
            // One slot more than the vertices: the id goes first, so each polyline compares as a
            // single list.
            std::vector<int32_t> v(size_t(count) + 1);
            v[0] = id;
            // Gives the vertices of the polyline just read, so it has to be called before the next
            // Red.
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
    // Sized for the three vertices of b, since GetLst is given no length and the caller must
    // provide the room.
    std::vector<int32_t> list(3);
    MapdbPly_GetLst(list.data());
    EXPECT_EQ(list, (std::vector<int32_t>{ids[1], ids[2], ids[3]}));
    // A get stands after the polyline it read.
    int32_t id = 0, count = 0;
    MapPlyAttr attrs{};
    // These two reads take the walk past a and b, so without the Get that follows only c would be
    // left.
    ASSERT_EQ(MapdbPly_Red(&id, &count, &attrs), 0);
    ASSERT_EQ(MapdbPly_Red(&id, &count, &attrs), 0);
    EXPECT_EQ(polyline_points(a).size(), 2u);
    // Fetching a sets the walk back to just behind it, so b and c follow. A point fetched by id
    // would have been read again itself.
    EXPECT_EQ(read_all(), (std::vector<std::vector<int32_t>>{all[1], all[2]}));
    // A change is seen by the next walk.
    int32_t changed = b;
    int32_t v[] = {ids[2], ids[3]};
    // Replaces the vertices under the same id: b goes from three to two and keeps its place
    // between a and c.
    ASSERT_EQ(MapdbPly_PutAll(&changed, 2, v, 1, 1, 1, 0, 0, 0, 3), 0);
    ASSERT_EQ(MapdbPly_Top(), 0);
    EXPECT_EQ(read_all(), (std::vector<std::vector<int32_t>>{all[0], {b, ids[2], ids[3]}, all[2]}));
}

} // namespace
} // namespace geopane::testing
