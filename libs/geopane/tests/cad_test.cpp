// CAD elements: ids and packed words, rewrites, sequential reads, polylines with their vertex
// list, extents, the free-hand stroke, and values that cannot be stored.

#include "map_store_fixture.h"

#include "libs/geopane/store/cad_ops.h"

namespace geopane::testing {
namespace {

using CadTest = MapStoreTest;

CadPlyAttr attrs(int32_t closed, int32_t layer, int32_t type, int32_t width, int32_t p1, int32_t p2,
                 int32_t p3, int32_t colour) {
    return {closed, layer, type, width, p1, p2, p3, colour};
}

// Adds a line with fixed attributes (layer 2, type 1, width 1, no patterns, colour 5). The id goes
// in as 0, which asks for a new element. The check is an EXPECT because an ASSERT cannot be used
// in a function that returns a value.
int32_t add_cad_line(double x1, double y1, double x2, double y2) {
    CadLinRec l{x1, y1, x2, y2, 2, 1, 1, 0, 0, 0, 5, 0};
    int32_t id = 0;
    EXPECT_EQ(MapdbCdLin_Put(&id, l), 0);
    return id;
}

TEST_F(CadTest, IdsAndWordsAsStored) {
    int32_t id = 0;
    ASSERT_EQ(MapdbCdPnt_Put(&id, CadPntRec{1.5, 2.5, 3, 12, 7, 0}), 0);
    EXPECT_EQ(id, 500000001);
    // Layer, mark and colour share one decimal word of two, three and two digits: 3 * 100000 + 12
    // * 100 + 7 = 301207.
    EXPECT_EQ(record(u"CdPntDB", id)[3].val.lVal, 301207);
    CadPntRec p{};
    ASSERT_EQ(MapdbCdPnt_Get(id, &p), 0);
    EXPECT_EQ(p.layer, 3);
    EXPECT_EQ(p.mark, 12);
    EXPECT_EQ(p.colour, 7);
    EXPECT_EQ(p.y, 2.5);

    int32_t line = add_cad_line(0, 0, 10, 5);
    EXPECT_EQ(line, 600000001);
    auto props = record(u"CdLinDB", line);
    ASSERT_EQ(props.size(), 7u);
    // Layer 2, type 1 and width 1 take two digits each, giving 2 01 01. The next word holds the
    // patterns and the colour; with all patterns 0 it is just the colour 5.
    EXPECT_EQ(props[5].val.lVal, 20101);
    EXPECT_EQ(props[6].val.lVal, 5);

    double x[] = {1, 2}, y[] = {3, 4};
    int32_t ply = 0;
    ASSERT_EQ(MapdbCdPly_Put(&ply, 2, x, y, attrs(5, 4, 3, 2, 1, 2, 3, 9)), 0);
    // A polyline's id is 700000000 + serial * 10000 + 1, so serial 1 gives 700010001 and the
    // second polyline below gets 700020001. The four low digits leave room for the vertex rows,
    // which follow the head row's id.
    EXPECT_EQ(ply, 700010001);
    props = record(u"CdPlyDB", ply);
    // The closed flag leads the word: 1, layer 04, type 03, width 02. The 5 passed as closed is
    // stored as 1, and reads back as 1 below. The second word packs the patterns 1, 2, 3 and the
    // colour 9 in the same way.
    EXPECT_EQ(props[1].val.lVal, 1040302);
    EXPECT_EQ(props[2].val.lVal, 1020309);
    // Vertex k, counted from 1, is in the row with id head + k, so head + 2 holds the second
    // vertex, whose x is 2.
    EXPECT_EQ(record(u"CdPlyDB", ply + 2)[1].val.dblVal, 2.0);
    int32_t second = 0;
    ASSERT_EQ(MapdbCdPly_Put(&second, 1, x, y, attrs(0, 1, 1, 1, 0, 0, 0, 1)), 0);
    EXPECT_EQ(second, 700020001);
    int32_t count = 0;
    CadPlyAttr back{};
    ASSERT_EQ(MapdbCdPly_Get(ply, &count, &back), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(back.closed, 1);
    EXPECT_EQ(back.layer, 4);
    EXPECT_EQ(back.colour, 9);
    EXPECT_EQ(back.pattern3, 3);
}

TEST_F(CadTest, PointsAndLinesRewriteReadInOrderAndDelete) {
    int32_t a = 0, b = 0;
    ASSERT_EQ(MapdbCdPnt_Put(&a, CadPntRec{1, 1, 0, 0, 1, 0}), 0);
    ASSERT_EQ(MapdbCdPnt_Put(&b, CadPntRec{2, 2, 0, 0, 2, 0}), 0);
    // A non-zero id asks for a rewrite of that element: the id stays as it was, and an id not in
    // the table is refused rather than added.
    int32_t rewrite = a;
    ASSERT_EQ(MapdbCdPnt_Put(&rewrite, CadPntRec{9, 8, 1, 2, 3, 0}), 0);
    EXPECT_EQ(rewrite, a);
    int32_t missing = 500000099;
    EXPECT_EQ(MapdbCdPnt_Put(&missing, CadPntRec{}), -1);

    ASSERT_EQ(MapdbCdPnt_Top(), 0);
    int32_t id = 0;
    CadPntRec p{};
    ASSERT_EQ(MapdbCdPnt_Red(&id, &p), 0);
    // The rewritten point still comes first, since the walk goes by id and not by the time of
    // writing.
    EXPECT_EQ(id, a);
    EXPECT_EQ(p.x, 9);
    ASSERT_EQ(MapdbCdPnt_Red(&id, &p), 0);
    EXPECT_EQ(id, b);
    EXPECT_EQ(MapdbCdPnt_Red(&id, &p), -1);

    ASSERT_EQ(MapdbCdPnt_Del(a), 0);
    EXPECT_EQ(MapdbCdPnt_Del(a), -1);
    int32_t n = 0;
    ASSERT_EQ(MapdbCdPnt_GetCnt(&n), 0);
    EXPECT_EQ(n, 1);

    int32_t l = add_cad_line(1, 2, 3, 4);
    CadLinRec line{};
    ASSERT_EQ(MapdbCdLin_Get(l, &line), 0);
    EXPECT_EQ(line.x2, 3);
    EXPECT_EQ(line.colour, 5);
    EXPECT_EQ(MapdbCdLin_Top(), 0);
    ASSERT_EQ(MapdbCdLin_Red(&id, &line), 0);
    EXPECT_EQ(MapdbCdLin_Red(&id, &line), -1);
    ASSERT_EQ(MapdbCdLin_Del(l), 0);
    // Top fails on an empty table, so a caller learns there is nothing to read before its first
    // Red.
    EXPECT_EQ(MapdbCdLin_Top(), -1);
}

TEST_F(CadTest, PolylineVerticesAttributesAndSequentialRead) {
    double x[] = {0, 1, 2}, y[] = {0, 1, 0};
    int32_t a = 0, b = 0;
    ASSERT_EQ(MapdbCdPly_Put(&a, 3, x, y, attrs(0, 1, 1, 1, 0, 0, 0, 3)), 0);
    ASSERT_EQ(MapdbCdPly_Put(&b, 2, x, y, attrs(1, 2, 2, 2, 0, 0, 0, 4)), 0);

    // A replace takes the new vertices but keeps the attributes; a change takes new attributes.
    double nx[] = {5, 6, 7, 8}, ny[] = {1, 2, 3, 4};
    int32_t id = a;
    ASSERT_EQ(MapdbCdPly_Put(&id, 4, nx, ny, attrs(1, 9, 9, 9, 9, 9, 9, 9)), 0);
    int32_t count = 0;
    CadPlyAttr at{};
    ASSERT_EQ(MapdbCdPly_Get(a, &count, &at), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(at.layer, 1);
    EXPECT_EQ(at.colour, 3);
    double vx[4], vy[4];
    // The list calls take no id: they give the vertices of the polyline that the last Get read,
    // here the four new ones.
    ASSERT_EQ(MapdbCdPly_GetLst(vx, vy), 0);
    EXPECT_EQ(vx[3], 8);
    EXPECT_EQ(vy[0], 1);
    // Vertex indices run from 0 to count - 1, so with four vertices both 4 and -1 are refused, and
    // index 2 gives the third x, 7.
    EXPECT_EQ(MapdbCdPly_GetIdx(4, vx, vy), -1);
    EXPECT_EQ(MapdbCdPly_GetIdx(-1, vx, vy), -1);
    ASSERT_EQ(MapdbCdPly_GetIdx(2, vx, vy), 0);
    EXPECT_EQ(vx[0], 7);
    ASSERT_EQ(MapdbCdPly_Chg(a, attrs(0, 6, 2, 3, 0, 0, 0, 8)), 0);
    // The change rewrote the attributes only; all four vertices are still there.
    ASSERT_EQ(MapdbCdPly_Get(a, &count, &at), 0);
    EXPECT_EQ(at.layer, 6);
    EXPECT_EQ(count, 4);

    ASSERT_EQ(MapdbCdPly_Top(), 0);
    int32_t got = 0;
    ASSERT_EQ(MapdbCdPly_Red(&got, &count, &at), 0);
    EXPECT_EQ(got, a);
    EXPECT_EQ(count, 4);
    // One Red takes a whole polyline, so the second call lands on the next head row and not on a
    // vertex of the first.
    ASSERT_EQ(MapdbCdPly_Red(&got, &count, &at), 0);
    EXPECT_EQ(got, b);
    EXPECT_EQ(count, 2);
    // RedIdx works on the polyline that Red read last, here the second one, whose vertex 1 has x
    // 1.
    ASSERT_EQ(MapdbCdPly_RedIdx(1, vx, vy), 0);
    EXPECT_EQ(vx[0], 1);
    EXPECT_EQ(MapdbCdPly_Red(&got, &count, &at), -1);

    int32_t n = 0;
    ASSERT_EQ(MapdbCdPly_GetCnt(&n), 0);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(MapdbCdPly_Del(a), 0);
    // The delete took the head and its four vertex rows; the three rows left are the other
    // polyline's head and two vertices.
    EXPECT_EQ(rows(u"CdPlyDB").size(), 3u);
    EXPECT_EQ(MapdbCdPly_Del(a), -1);
}

TEST_F(CadTest, ExtentsOfTheThreeTables) {
    Extent e;
    // The tables are chosen by number: 5 points, 6 lines, 7 polylines. An empty table answers -3.
    EXPECT_EQ(get_cad_extent(6, e), -3);
    add_cad_line(0, 0, 10, 5);
    add_cad_line(-3, 8, 2, 1);
    ASSERT_EQ(get_cad_extent(6, e), 0);
    EXPECT_EQ(e.max_x, 10);
    EXPECT_EQ(e.max_y, 8);
    EXPECT_EQ(e.min_x, -3);
    EXPECT_EQ(e.min_y, 0);

    int32_t ply = 0;
    ASSERT_EQ(MapdbCdPly_Put(&ply, 0, nullptr, nullptr, attrs(0, 1, 1, 1, 0, 0, 0, 1)), 0);
    // A polyline without vertices makes the table non-empty but gives no coordinates, so the
    // answer is -1 and not -3.
    EXPECT_EQ(get_cad_extent(7, e), -1);
    double x[] = {4, -1}, y[] = {2, 7};
    // The id still names the empty polyline, so this put replaces it instead of adding a second.
    ASSERT_EQ(MapdbCdPly_Put(&ply, 2, x, y, CadPlyAttr{}), 0);
    ASSERT_EQ(get_cad_extent(7, e), 0);
    EXPECT_EQ(e.max_x, 4);
    EXPECT_EQ(e.min_y, 2);

    int32_t p = 0;
    ASSERT_EQ(MapdbCdPnt_Put(&p, CadPntRec{-5, 6, 0, 0, 0, 0}), 0);
    ASSERT_EQ(get_cad_extent(5, e), 0);
    // With a single point left of the origin both ends are -5; an extent that started from zero
    // would give a maximum of 0.
    EXPECT_EQ(e.max_x, -5);
    EXPECT_EQ(e.min_x, -5);
}

TEST_F(CadTest, ChangesEraseAndRedrawWhileTheSwitchIsOn) {
    RecordingWindow w;
    set_map_redraw(&w);
    int32_t p = 0, l = 0, y = 0;
    ASSERT_EQ(MapdbCdPnt_Put(&p, CadPntRec{}), 0);
    ASSERT_EQ(MapdbCdPnt_Put(&p, CadPntRec{1, 1, 0, 0, 0, 0}), 0);
    ASSERT_EQ(MapdbCdLin_Put(&l, CadLinRec{}), 0);
    double x[] = {0, 1}, yy[] = {0, 1};
    ASSERT_EQ(MapdbCdPly_Put(&y, 2, x, yy, CadPlyAttr{}), 0);
    ASSERT_EQ(MapdbCdPly_Chg(y, CadPlyAttr{1, 0, 0, 0, 0, 0, 0, 0}), 0);
    ASSERT_EQ(MapdbCdPnt_Del(p), 0);
    ASSERT_EQ(MapdbCdPly_Del(y), 0);
    set_immediate_redraw(false);
    ASSERT_EQ(MapdbCdLin_Del(l), 0);
    const std::string P = std::to_string(p), L = std::to_string(l), Y = std::to_string(y);
    // A new element is drawn once, a rewrite or attribute change erases and draws again, and a
    // delete only erases. The line's delete came after the switch was turned off, so no erase of
    // it is listed.
    EXPECT_EQ(w.calls,
              (std::vector<std::string>{"draw " + P, "erase " + P, "draw " + P, "draw " + L, "draw " + Y,
                                        "erase " + Y, "draw " + Y, "erase " + P, "erase " + Y}));
}

TEST_F(CadTest, AFreeHandStrokeIsWrittenVertexByVertex) {
    int32_t id = 0;
    // A vertex is refused until a stroke has been begun.
    EXPECT_EQ(add_cad_polyline_vertex(1, 1), -1);
    ASSERT_EQ(begin_cad_polyline(attrs(0, 1, 1, 1, 0, 0, 0, 2), &id), 0);
    for (int k = 0; k < 5; ++k)
        ASSERT_EQ(add_cad_polyline_vertex(k, -k), 0);
    int32_t count = 0;
    CadPlyAttr at{};
    // The stroke needs no closing call: the polyline can be read back with all five vertices as
    // soon as the last one is added.
    ASSERT_EQ(MapdbCdPly_Get(id, &count, &at), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(at.colour, 2);
}

TEST_F(CadTest, WhatCannotBeStoredIsRefusedAndChangesNothing) {
    int32_t id = 0;
    // Each point breaks the range of one packed field: layer 100, mark 1000, colour 100, layer -1.
    // A colour of 100 would otherwise carry into its neighbour and read back as mark 1, colour 0.
    const CadPntRec bad_points[] = {
        {0, 0, 100, 0, 0, 0}, {0, 0, 0, 1000, 0, 0}, {0, 0, 0, 0, 100, 0}, {0, 0, -1, 0, 0, 0}};
    for (const CadPntRec& p : bad_points)
        EXPECT_EQ(MapdbCdPnt_Put(&id, p), -20);
    CadLinRec l{0, 0, 1, 1, 100, 1, 1, 0, 0, 0, 1, 0};
    EXPECT_EQ(MapdbCdLin_Put(&id, l), -20);
    l.layer = 1;
    l.colour = 100;
    EXPECT_EQ(MapdbCdLin_Put(&id, l), -20);
    double x[] = {0}, y[] = {0};
    EXPECT_EQ(MapdbCdPly_Put(&id, 1, x, y, attrs(0, 100, 1, 1, 0, 0, 0, 1)), -20);
    // 9999 vertices would run the row ids from 700010001 up to 700020000, out of the polyline's
    // own block. The arrays hold one value each, so the count has to be refused before they are
    // read.
    EXPECT_EQ(MapdbCdPly_Put(&id, 9999, x, y, attrs(0, 1, 1, 1, 0, 0, 0, 1)), -20);
    EXPECT_EQ(MapdbCdPly_Put(&id, -1, x, y, attrs(0, 1, 1, 1, 0, 0, 0, 1)), -20);
    for (const char16_t* name : {u"CdPntDB", u"CdLinDB", u"CdPlyDB"})
        EXPECT_TRUE(rows(name).empty()) << std::string(name, name + 7);

    // A table whose last polyline has serial 9999 takes no further one.
    HANDLE h = CeOpenDatabase(nullptr, u"CdPlyDB", 0, 0, nullptr);
    CEPROPVAL last[3] = {};
    last[0].propid = PROPID_MAKE(171, CEVT_I4);
    // This is 799990001, the head row of serial 9999. Serial 10000 would give 800000001, outside
    // the range of polyline ids.
    last[0].val.lVal = 700000000 + 9999 * 10000 + 1;
    last[1].propid = PROPID_MAKE(172, CEVT_I4);
    last[2].propid = PROPID_MAKE(173, CEVT_I4);
    ASSERT_NE(CeWriteRecordProps(h, 0, 3, last), 0u);
    CloseHandle(h);
    Mapdb_Lck();
    // The row was written through a separate handle, so the store is closed and opened again
    // before it is asked for the next serial.
    ASSERT_EQ(Mapdb_Cls(), 0);
    ASSERT_EQ(Mapdb_Opn(0), 0);
    id = 0;
    // Running out of serials answers -1, while values that do not fit their fields answer -20.
    EXPECT_EQ(MapdbCdPly_Put(&id, 1, x, y, attrs(0, 1, 1, 1, 0, 0, 0, 1)), -1);
    EXPECT_EQ(rows(u"CdPlyDB").size(), 1u);
}

} // namespace
} // namespace geopane::testing
