// Map polylines: vertex entry, replacing and deleting whole polylines, searching by point, and
// the limits of the row ids.

#include "map_store_fixture.h"

#include <functional>

namespace geopane::testing {
namespace {

using PolylinesTest = MapStoreTest;

// A polyline owns a block of 10000 row ids. Its header sits at 200000000 + serial * 10000 + 1,
// which is also the polyline's id, and its vertices take the ids that follow. Serial 1 therefore
// has its header at 200010001 and its first vertex at 200010002.
TEST_F(PolylinesTest, VertexEntryWritesTheRowsThatFollowTheHeader) {
    EXPECT_EQ(MapdbPly_Add(1), -1); // nothing selected
    int32_t id = 0;
    ASSERT_EQ(MapdbPly_Put(&id, 1, 2, 3, 4, 5, 6, 7), 0);
    EXPECT_EQ(id, 200010001);
    for (int32_t p : {11, 12, 13})
        ASSERT_EQ(MapdbPly_Add(p), 0);
    // The header packs three attributes into one decimal number: layer 1, line type 2 and width 3
    // give 1 * 10000 + 2 * 100 + 3 = 10203. Each row after it holds the point given to
    // MapdbPly_Add.
    EXPECT_EQ(rows(u"MJPlyDB"), (std::vector<std::pair<LONG, LONG>>{
                                    {200010001, 10203}, {200010002, 11}, {200010003, 12}, {200010004, 13}}));
    int32_t count = 0;
    MapPlyAttr a{};
    ASSERT_EQ(MapdbPly_Get(id, &count, &a), 0);
    // The count covers vertices only, so the four rows above read as three.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(
        (std::vector<int32_t>{a.layer, a.lineType, a.width, a.pattern1, a.pattern2, a.pattern3, a.colour}),
        (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(polyline_points(id), (std::vector<int32_t>{11, 12, 13}));
    // Changing the attributes ends the entry.
    ASSERT_EQ(MapdbPly_Chg(id, 1, 1, 1, 0, 0, 0, 9), 0);
    EXPECT_EQ(MapdbPly_Add(14), -1);
}

TEST_F(PolylinesTest, SelectContinuesAfterTheLastVertexAndDrawsFromIt) {
    int32_t id = add_polyline({21, 22});
    add_polyline({30});
    RecordingWindow window;
    set_map_redraw(&window);
    ASSERT_EQ(MapdbPly_Sel(id), 0);
    ASSERT_EQ(MapdbPly_Add(23), 0);
    // One segment is drawn, from the stored last vertex to the new one, so selecting has to find
    // vertex 22 again from the table.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"segment 22 23"}));
    // The header is at id, 21 at id + 1 and 22 at id + 2, which makes id + 3 the next row. Element
    // 1 of the record is the row's value.
    EXPECT_EQ(record(u"MJPlyDB", id + 3)[1].val.lVal, 23);
    EXPECT_EQ(polyline_points(id), (std::vector<int32_t>{21, 22, 23}));
    EXPECT_EQ(polyline_points(id + 10000), (std::vector<int32_t>{30}));
}

TEST_F(PolylinesTest, ReplacingDeletingCountingAndSearching) {
    int32_t first = add_polyline({1, 2, 3});
    int32_t second = add_polyline({});
    int32_t third = add_polyline({4, 1, 5, 1});
    int32_t count = 0;
    ASSERT_EQ(MapdbPly_GetCnt(&count), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(MapdbPly_Sek(1, &count), 0);
    // The third polyline passes through point 1 twice but counts once. This must be an ASSERT:
    // MapdbPly_SekLst is given no size, and the array below has room for two ids.
    ASSERT_EQ(count, 2);
    int32_t found[2];
    MapdbPly_SekLst(found);
    EXPECT_EQ(std::vector<int32_t>(found, found + 2), (std::vector<int32_t>{first, third}));
    EXPECT_EQ(MapdbPly_Sek(99, &count), -1);

    // Zero vertices with a null array is a valid change. It removes the vertex rows and keeps the
    // header, which is still there as {first, 10101} in the row dump below.
    ASSERT_EQ(MapdbPly_ChgPnt(first, 0, nullptr), 0);
    EXPECT_EQ(polyline_points(first), std::vector<int32_t>{});
    int32_t id = third;
    // An id that names an existing polyline makes this a replacement under the same id. Layer 0,
    // line type 1 and width 1 pack to 101, the header value expected below.
    ASSERT_EQ(MapdbPly_PutAll(&id, 2, std::vector<int32_t>{8, 9}.data(), 0, 1, 1, 0, 0, 0, 4), 0);
    EXPECT_EQ(id, third);
    EXPECT_EQ(polyline_points(third), (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(MapdbPly_Add(10), -1); // a replace ends vertex entry

    // A row lost in the middle: the delete still takes every row of the polyline, and only those.
    int32_t gappy = add_polyline({1, 2, 3});
    HANDLE h = CeOpenDatabase(nullptr, u"MJPlyDB", 0, 0, nullptr);
    CEPROPVAL key{};
    key.propid = PROPID_MAKE(121, CEVT_I4);
    // The header is at gappy and the first vertex at gappy + 1, so this removes the second of the
    // three vertices.
    key.val.lVal = gappy + 2;
    CEOID middle = CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&key), nullptr);
    ASSERT_TRUE(CeDeleteRecord(h, middle));
    CloseHandle(h);
    ASSERT_EQ(MapdbPly_Del(gappy), 0);
    ASSERT_EQ(MapdbPly_Del(second), 0);
    EXPECT_EQ(rows(u"MJPlyDB"), (std::vector<std::pair<LONG, LONG>>{
                                    {first, 10101}, {third, 101}, {third + 1, 8}, {third + 2, 9}}));
    EXPECT_EQ(MapdbPly_Del(second), -1);
    // Top and Red return each polyline once.
    ASSERT_EQ(MapdbPly_Top(), 0);
    MapPlyAttr a{};
    std::vector<int32_t> ids;
    // The loop has no step of its own: each successful MapdbPly_Red moves on, and the first
    // non-zero answer ends it.
    for (int32_t read = 0, n = 0; MapdbPly_Red(&read, &n, &a) == 0;)
        ids.push_back(read);
    EXPECT_EQ(ids, (std::vector<int32_t>{first, third}));
}

TEST_F(PolylinesTest, NoVertexOrSerialSpillsIntoTheNextElementsRows) {
    int32_t id = 0;
    ASSERT_EQ(MapdbPly_Put(&id, 1, 1, 1, 0, 0, 0, 1), 0);
    {
        // The 9998 rows in one store transaction, as a bulk entry would make them.
        olza::ObjectStoreTransaction bulk;
        // These vertices fill 200010002 to 200019999. One more would need 200020000, which is
        // outside the ids that start with serial 1.
        for (int i = 0; i < 9998; ++i)
            ASSERT_EQ(MapdbPly_Add(i + 1), 0);
        ASSERT_TRUE(bulk.commit());
    }
    EXPECT_EQ(MapdbPly_Add(1), -2);
    std::vector<int32_t> many(9999, 1);
    int32_t other = 0;
    // Here the limit is met by a single call. The id still being 0 and the count still being 1
    // show that not even a header was left behind.
    EXPECT_EQ(MapdbPly_PutAll(&other, 9999, many.data(), 1, 1, 1, 0, 0, 0, 1), -2);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(polyline_points(id).size(), 9998u);
    int32_t count = 0;
    ASSERT_EQ(MapdbPly_GetCnt(&count), 0);
    EXPECT_EQ(count, 1);

    // A table whose last polyline has serial 9999 takes no further one.
    HANDLE h = CeOpenDatabase(nullptr, u"MJPlyDB", 0, 0, nullptr);
    CEPROPVAL last[3] = {};
    last[0].propid = PROPID_MAKE(121, CEVT_I4);
    // This comes to 299990001, the header row of the highest serial that four digits can hold.
    last[0].val.lVal = 200000000 + 9999 * 10000 + 1;
    last[1].propid = PROPID_MAKE(122, CEVT_I4);
    last[2].propid = PROPID_MAKE(123, CEVT_I4);
    ASSERT_NE(CeWriteRecordProps(h, 0, 3, last), 0u);
    CloseHandle(h);
    // The row above was written directly to the database, so the map store is closed and reopened
    // to take its serial from the table again. Opening with 0 keeps the rows: the count at the end
    // is 2, the first polyline and this one.
    Mapdb_Lck();
    ASSERT_EQ(Mapdb_Cls(), 0);
    ASSERT_EQ(Mapdb_Opn(0), 0);
    other = 0;
    EXPECT_EQ(MapdbPly_Put(&other, 1, 1, 1, 0, 0, 0, 1), -1);
    EXPECT_EQ(MapdbPly_Add(5), -1);
    ASSERT_EQ(MapdbPly_GetCnt(&count), 0);
    EXPECT_EQ(count, 2);
}

// A table of multi-row elements that holds its 9999th refuses the next one without writing: a
// caller's bulk entry (one store transaction) keeps everything else it wrote, as a map of many
// polylines built at once must.
TEST_F(PolylinesTest, AFullTableRefusesWithoutFailingTheCallersTransaction) {
    struct Case {
        const char* name;
        const char16_t* table;
        // Property number of the table's row id, from which the seeded record is built; base is
        // where that table's ids begin.
        WORD row;
        int32_t base;
        std::function<int32_t()> put;
    };
    const int32_t vertices[2] = {1, 2};
    const double xs[2] = {0, 1}, ys[2] = {0, 1};
    // The calls capture the vertex and coordinate arrays by reference, so these cases must not
    // outlive the test body.
    const Case cases[] = {
        {"map polyline", u"MJPlyDB", 121, 200000000,
         [&] {
             int32_t id = 0;
             return MapdbPly_PutAll(&id, 2, vertices, 1, 1, 1, 0, 0, 0, 1);
         }},
        {"CAD polyline", u"CdPlyDB", 171, 700000000,
         [&] {
             int32_t id = 0;
             return MapdbCdPly_Put(&id, 2, xs, ys, CadPlyAttr{0, 1, 1, 1, 0, 0, 0, 1});
         }},
        {"figure", u"MjGenDB", 191, 900000000,
         [&] {
             int32_t id = 0;
             GenHeadRec head{};
             head.kind = 1;
             head.layer = 1;
             return MapdbGen_PutAll(&id, 2, vertices, head);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE h = CeOpenDatabase(nullptr, c.table, 0, 0, nullptr);
        CEPROPVAL last{};
        last.propid = PROPID_MAKE(c.row, CEVT_I4);
        // The three tables number their rows alike, so one formula fills each of them. For figures
        // it gives 900000000 + 99990000 + 1 = 999990001, which still fits a 32-bit LONG.
        last.val.lVal = c.base + 9999 * 10000 + 1;
        ASSERT_NE(CeWriteRecordProps(h, 0, 1, &last), 0u);
        CloseHandle(h);
        Mapdb_Lck();
        ASSERT_EQ(Mapdb_Cls(), 0);
        ASSERT_EQ(Mapdb_Opn(0), 0);
        int32_t before = 0, after = 0;
        ASSERT_EQ(MapdbPnt_GetCnt(&before), 0);
        {
            olza::ObjectStoreTransaction bulk;
            int32_t put = -1;
            // Points stay in the store from one case to the next, so before + 1 gives each pass a
            // number that is not taken yet.
            ASSERT_EQ(MapdbPnt_Put(&put, point(before + 1)), 0);
            EXPECT_EQ(c.put(), -1);
            EXPECT_TRUE(bulk.commit()) << "the point stays";
        }
        ASSERT_EQ(MapdbPnt_GetCnt(&after), 0);
        EXPECT_EQ(after, before + 1);
    }
}

} // namespace
} // namespace geopane::testing
