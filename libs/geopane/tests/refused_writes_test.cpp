// Changes the object store refuses (a full disk, a write lock another connection holds), entry
// point by entry point: the code each answers, the databases left exactly as they were, and the
// next element after the refusal taking the serial the refused one would have had.

#include "map_store_fixture.h"

#include "platform/files/file_ops.h"
#include "platform/files/object_store_faults.h"

#include <gtest/gtest.h>

#include <functional>

namespace geopane::testing {
namespace {

using olza::StoreFault;
using olza::StoreOp;
namespace faults = olza::object_store_faults;

// The scope of every "store unchanged" check in this file: everything() dumps these databases and
// no others, so a new element table has to be added here to be compared.
constexpr const char16_t* kDatabases[] = {u"MJPntDB", u"MJLinDB", u"MJPlyDB", u"MJStrDB", u"MJHvdDB",
                                          u"MjGenDB", u"MJGpsDB", u"CdPntDB", u"CdLinDB", u"CdPlyDB"};

// One refused change: the entry point, what is there before it, the fault, and its answer.
struct Case {
    const char* what;
    // Builds the starting state before the fault is armed, so its own writes are not counted. Null
    // means the case starts from empty tables.
    std::function<void()> before;
    // Sets *id itself instead of relying on what the caller passes, because for an add the same
    // call runs twice: once refused and once accepted.
    std::function<int32_t(int32_t* id)> call;
    // The kind of change to refuse and, where given, which one in order, counted from 1 beginning
    // with the call under test.
    StoreFault fault;
    int32_t want;
    int32_t next_id; // for an add: the id the same call gives once the store takes it (0: not an add)
};

// Holds the store dump, sample records and case table for refusal tests. The usual pattern is to
// build a state, dump it, arm a fault, make the call, reset the fault and compare a second dump
// with the first.
class RefusedWritesTest : public MapStoreTest {
protected:
    void TearDown() override {
        // An ASSERT can leave a test before it resets its fault. Clearing it here, ahead of the
        // base class, keeps an armed fault from hitting the base teardown or the next test.
        faults::reset();
        MapStoreTest::TearDown();
    }

    // Every property of every record of the ten databases, in their first sort order.
    static std::string everything() {
        std::string out;
        for (const char16_t* name : kDatabases) {
            out += "|";
            HANDLE h = CeOpenDatabase(nullptr, name, 0, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                continue;
            // CEDB_ALLOWREALLOC lets the read allocate and grow this buffer, starting from null.
            // It is reused for each record of a database and freed once after the loop.
            LPBYTE buffer = nullptr;
            DWORD size = 0;
            // The first seek goes to the start and each later one moves on by a single record. A
            // CEOID of 0 means there is no further record and ends the walk.
            for (CEOID r = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); r;
                 r = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr)) {
                WORD count = 0;
                if (!CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size))
                    continue;
                const auto* p = reinterpret_cast<const CEPROPVAL*>(buffer);
                for (WORD i = 0; i < count; ++i) {
                    // The property id carries the value's type in its low word, so a property that
                    // changed its type would show up in the dump as well.
                    out += std::to_string(p[i].propid) + "=";
                    // A string property holds a pointer, so its characters are written out as
                    // numbers. Printing the value itself would compare addresses, which can differ
                    // between two reads of the same record.
                    if (TypeFromPropID(p[i].propid) == CEVT_LPWSTR)
                        for (const char16_t* c = p[i].val.lpwstr; *c; ++c)
                            out += std::to_string(*c) + ".";
                    else if (TypeFromPropID(p[i].propid) == CEVT_R8)
                        out += std::to_string(p[i].val.dblVal);
                    else
                        out += std::to_string(p[i].val.lVal);
                    out += ",";
                }
                out += ";";
            }
            LocalFree(buffer);
            CloseHandle(h);
        }
        return out;
    }

    static MapStrRec text(double x) {
        // Zeroing the record first ends the text after its single letter and gives the remaining
        // fields fixed values. Callers vary only x, so a stored update is sure to differ from the
        // original.
        MapStrRec t{};
        t.text[0] = u'T';
        t.x = x;
        t.size = 20;
        return t;
    }
    // The angle is the one field callers vary, which is enough to make a rewritten record differ
    // from the one first stored.
    static HvdRec sighting(double angle) {
        HvdRec r{};
        r.kind = 1;
        r.instrumentPoint = 1;
        r.targetPoint = 2;
        r.horizontal = angle;
        return r;
    }
    static GpsRec position(double x) {
        GpsRec r{};
        r.method = 1;
        r.point = 3;
        r.position[0] = x;
        return r;
    }
    static std::vector<Case> cases();
};

std::vector<Case> RefusedWritesTest::cases() {
    using T = RefusedWritesTest;
    // Points 1 and 2 are what the line, polyline and figure cases refer to. The cases that need it
    // copy this lambda, since the std::function objects live on after this function returns.
    auto points12 = [] {
        MapStoreTest::add_point(1, 10.5, 20.25);
        MapStoreTest::add_point(2, -3.5, 7.75);
    };
    // Capturing these arrays by value copies the elements into each closure. A reference would
    // dangle as soon as the vector of cases is returned.
    const int32_t vertices[] = {1, 2};
    const double xs[] = {1.5, 2.5, -4.25}, ys[] = {-7.5, 3.25, 9.0};
    const CadPlyAttr cad_attrs{1, 4, 3, 2, 1, 2, 3, 9};
    auto cad_polyline = [xs, ys, cad_attrs] {
        int32_t id = 0;
        // ASSERT_EQ returns only from the lambda it stands in, so a setup that fails is reported
        // but does not stop the case that uses it.
        ASSERT_EQ(MapdbCdPly_Put(&id, 3, xs, ys, cad_attrs), 0);
    };
    return {
        // Map points.
        {"point added",
         nullptr,
         [](int32_t* id) {
             *id = -1;
             // With id -1 the point is added. The first point of an empty table gets id 1, which
             // is the next_id expected once the store accepts the call.
             return MapdbPnt_Put(id, T::point(5, u"A", 1.5, 2.5));
         },
         {StoreOp::record},
         -1,
         1},
        {"point updated by id",
         points12,
         [](int32_t* id) {
             *id = 1;
             return MapdbPnt_Put(id, T::point(1, u"B", 9.5, 9.5));
         },
         {StoreOp::record},
         -1,
         0},
        {"point updated by number",
         points12,
         [](int32_t* id) {
             *id = 0;
             // With id 0 the record's own number decides: point 2 exists already, so this is an
             // update and not an add, and next_id stays 0.
             return MapdbPnt_Put(id, T::point(2, u"B", 9.5, 9.5));
         },
         {StoreOp::record},
         -1,
         0},
        {"point deleted", points12, [](int32_t*) { return MapdbPnt_Del(1); }, {StoreOp::record}, -3, 0},
        {"point deleted by number",
         points12,
         [](int32_t*) { return MapdbPnt_DelNo(2); },
         {StoreOp::record},
         -3,
         0},
        {"point deleted, its line refused",
         [points12] {
             points12();
             // The line depends on point 1, so deleting the point has to change the line table
             // too. A refusal there must bring back both, and the answer is the same -3 as for the
             // point itself.
             MapStoreTest::add_line(1, 2);
         },
         [](int32_t*) { return MapdbPnt_Del(1); },
         {StoreOp::record, 1},
         -3,
         0},
        {"point deleted, its polyline rewritten, the commit refused",
         [points12] {
             points12();
             MapStoreTest::add_point(3, 5.5, 6.5);
             MapStoreTest::add_polyline({1, 2, 3});
             // Point 1 now belongs to a polyline and a line, so the delete touches three tables.
             // Refusing the commit comes after all those changes were accepted and shows that they
             // are undone together.
             MapStoreTest::add_line(1, 3);
         },
         [](int32_t*) { return MapdbPnt_Del(1); },
         {StoreOp::commit},
         -3,
         0},
        {"point deleted, its figure's vertex refused",
         [points12] {
             points12();
             int32_t id = 0;
             const int32_t p[] = {1, 2};
             ASSERT_EQ(MapdbGen_PutAll(&id, 2, p, MapStoreTest::line_figure()), 0);
         },
         [](int32_t*) { return MapdbPnt_Del(1); },
         {StoreOp::record, 3},
         -3,
         0},

        // Map lines.
        {"line added",
         points12,
         [](int32_t* id) {
             *id = -1;
             return MapdbLin_Put(id, 1, 2, 1, 1, 1, 0, 0, 0, 3);
         },
         {StoreOp::record},
         -1,
         100000001},
        {"line added for a pair",
         points12,
         [](int32_t* id) {
             *id = 0;
             // Id 0 looks for a line between the two points. None exists here, so the call adds
             // one and answers as the -1 form does, with the same first id.
             return MapdbLin_Put(id, 2, 1, 1, 1, 1, 0, 0, 0, 3);
         },
         {StoreOp::record},
         -1,
         100000001},
        {"line updated",
         [points12] {
             points12();
             MapStoreTest::add_line(1, 2);
         },
         [](int32_t* id) {
             *id = 100000001;
             // The ends are swapped and the attributes differ from the add, so an update that got
             // through even in part would change the dump.
             return MapdbLin_Put(id, 2, 1, 5, 2, 3, 0, 0, 0, 7);
         },
         {StoreOp::record},
         -1,
         0},
        {"line deleted",
         [points12] {
             points12();
             MapStoreTest::add_line(1, 2);
         },
         [](int32_t*) { return MapdbLin_Del(100000001); },
         {StoreOp::record},
         -3,
         0},

        // Map polylines.
        {"polyline created for vertex entry",
         points12,
         [](int32_t* id) {
             *id = 0;
             // Id 0 creates the header alone and opens the polyline for MapdbPly_Add. Serial 1
             // gives 200000000 + 1 * 10000 + 1 = 200010001.
             return MapdbPly_Put(id, 1, 1, 1, 0, 0, 0, 3);
         },
         {StoreOp::record},
         -1,
         200010001},
        {"polyline's attributes changed",
         [points12] {
             points12();
             MapStoreTest::add_polyline({1, 2});
         },
         [](int32_t* id) {
             *id = 200010001;
             return MapdbPly_Put(id, 2, 2, 2, 0, 0, 0, 4);
         },
         {StoreOp::record},
         -1,
         0},
        {"vertex appended",
         [points12] {
             points12();
             int32_t id = 0;
             ASSERT_EQ(MapdbPly_Put(&id, 1, 1, 1, 0, 0, 0, 3), 0);
             // The first vertex is accepted, so the refused one is a true append to a polyline
             // that already has a row after its header.
             ASSERT_EQ(MapdbPly_Add(1), 0);
         },
         [](int32_t*) { return MapdbPly_Add(2); },
         {StoreOp::record},
         -2,
         0},
        {"polyline written whole, its header refused",
         points12,
         [vertices](int32_t* id) {
             *id = 0;
             // The header is the first record written, so refusing change 1 answers -1. Refusing a
             // later record, or the commit, answers -2 in the two cases after this one.
             return MapdbPly_PutAll(id, 2, vertices, 1, 1, 1, 0, 0, 0, 3);
         },
         {StoreOp::record, 1},
         -1,
         200010001},
        {"polyline written whole, a vertex refused",
         points12,
         [vertices](int32_t* id) {
             *id = 0;
             // Change 1 is the header and changes 2 and 3 are the vertices. The refusal hits the
             // last one, when the header and the first vertex have already been accepted and must
             // be taken back.
             return MapdbPly_PutAll(id, 2, vertices, 1, 1, 1, 0, 0, 0, 3);
         },
         {StoreOp::record, 3},
         -2,
         200010001},
        {"polyline written whole, the commit refused",
         points12,
         [vertices](int32_t* id) {
             *id = 0;
             return MapdbPly_PutAll(id, 2, vertices, 1, 1, 1, 0, 0, 0, 3);
         },
         {StoreOp::commit},
         -2,
         200010001},
        {"polyline replaced, a vertex refused",
         [points12] {
             points12();
             MapStoreTest::add_polyline({1, 2});
         },
         [](int32_t* id) {
             *id = 200010001;
             const int32_t p[] = {2, 1, 2};
             // The old polyline has three rows and the new one four. The sixth change therefore
             // falls on a new vertex, after the old vertices were removed, and the old polyline
             // must come back whole.
             return MapdbPly_PutAll(id, 3, p, 1, 1, 1, 0, 0, 0, 3);
         },
         {StoreOp::record, 6},
         -6,
         0},
        {"polyline's vertices changed, the old rows' delete refused",
         [points12] {
             points12();
             MapStoreTest::add_polyline({1, 2});
         },
         [](int32_t*) {
             const int32_t p[] = {2};
             // The second change is still part of removing the two old vertices, before the new
             // one is written. That stage has its own answer, -4, apart from the -6 of a refused
             // new vertex.
             return MapdbPly_ChgPnt(200010001, 1, p);
         },
         {StoreOp::record, 2},
         -4,
         0},
        {"polyline's attributes replaced",
         [points12] {
             points12();
             MapStoreTest::add_polyline({1, 2});
         },
         [](int32_t*) { return MapdbPly_Chg(200010001, 3, 3, 3, 0, 0, 0, 5); },
         {StoreOp::record},
         -1,
         0},
        {"polyline deleted, its header refused",
         [points12] {
             points12();
             MapStoreTest::add_polyline({1, 2});
         },
         [](int32_t*) { return MapdbPly_Del(200010001); },
         {StoreOp::record, 1},
         -3,
         0},
        {"polyline deleted, a vertex refused",
         [points12] {
             points12();
             MapStoreTest::add_polyline({1, 2});
         },
         [](int32_t*) { return MapdbPly_Del(200010001); },
         {StoreOp::record, 3},
         -4,
         0},

        // Map texts.
        {"text added",
         nullptr,
         [](int32_t* id) {
             *id = 0;
             return MapdbStr_Put(id, T::text(3.5));
         },
         {StoreOp::record},
         -1,
         300000001},
        {"text updated",
         [] {
             int32_t id = 0;
             ASSERT_EQ(MapdbStr_Put(&id, T::text(3.5)), 0);
         },
         [](int32_t* id) {
             *id = 300000001;
             return MapdbStr_Put(id, T::text(-8.25));
         },
         {StoreOp::record},
         -1,
         0},
        {"text deleted",
         [] {
             int32_t id = 0;
             ASSERT_EQ(MapdbStr_Put(&id, T::text(3.5)), 0);
         },
         [](int32_t*) { return MapdbStr_Del(300000001); },
         {StoreOp::record},
         -3,
         0},

        // Current-state figures.
        {"figure created",
         points12,
         [](int32_t* id) {
             *id = 0;
             // Figures number their rows as polylines do, from 900000000: serial 1 has its header
             // at 900010001.
             return MapdbGen_Put(id, T::line_figure());
         },
         {StoreOp::record},
         -1,
         900010001},
        {"figure's header rewritten",
         [points12, vertices] {
             points12();
             int32_t id = 0;
             ASSERT_EQ(MapdbGen_PutAll(&id, 2, vertices, MapStoreTest::line_figure()), 0);
         },
         [](int32_t* id) {
             *id = 900010001;
             GenHeadRec h = T::line_figure();
             // The new colour makes the rewritten header differ from the stored one, so a write
             // that slipped through would be seen in the dump.
             h.colour = 9;
             return MapdbGen_Put(id, h);
         },
         {StoreOp::record},
         -1,
         0},
        {"figure's vertex appended",
         [points12] {
             points12();
             int32_t id = 0;
             // Writing only the header leaves the figure open for vertices, and the MapdbGen_Add
             // below goes to it without naming an id.
             ASSERT_EQ(MapdbGen_Put(&id, MapStoreTest::line_figure()), 0);
         },
         [](int32_t*) { return MapdbGen_Add(1); },
         {StoreOp::record},
         -2,
         0},
        {"figure written whole, a vertex refused",
         points12,
         [vertices](int32_t* id) {
             *id = 0;
             // Change 2 is the first vertex, so at the moment of refusal the figure would consist
             // of a header alone.
             return MapdbGen_PutAll(id, 2, vertices, T::line_figure());
         },
         {StoreOp::record, 2},
         -2,
         900010001},
        {"figure written whole, the commit refused",
         points12,
         [vertices](int32_t* id) {
             *id = 0;
             return MapdbGen_PutAll(id, 2, vertices, T::line_figure());
         },
         {StoreOp::commit},
         -2,
         900010001},
        {"figure replaced, its header refused",
         [points12, vertices] {
             points12();
             int32_t id = 0;
             ASSERT_EQ(MapdbGen_PutAll(&id, 2, vertices, MapStoreTest::line_figure()), 0);
         },
         [](int32_t* id) {
             *id = 900010001;
             const int32_t p[] = {2};
             // The old figure has three rows, a header and two vertices. Removing them takes
             // changes 1 to 3, which makes change 4 the new header.
             return MapdbGen_PutAll(id, 1, p, T::line_figure());
         },
         {StoreOp::record, 4},
         -6,
         0},
        {"figure replaced, a vertex refused",
         [points12, vertices] {
             points12();
             int32_t id = 0;
             ASSERT_EQ(MapdbGen_PutAll(&id, 2, vertices, MapStoreTest::line_figure()), 0);
         },
         [](int32_t* id) {
             *id = 900010001;
             const int32_t p[] = {2, 1};
             // Changes 1 to 3 remove the old rows, 4 writes the header and 5 and 6 the vertices,
             // so the second new vertex is refused. Its answer is -7, one step beyond the -6 of a
             // refused header.
             return MapdbGen_PutAllTim(id, 2, p, T::line_figure(), MapTimeRec{2024, 5, 6, 7, 8, 9});
         },
         {StoreOp::record, 6},
         -7,
         0},
        {"figure deleted, a vertex refused",
         [points12, vertices] {
             points12();
             int32_t id = 0;
             ASSERT_EQ(MapdbGen_PutAll(&id, 2, vertices, MapStoreTest::line_figure()), 0);
         },
         [](int32_t*) { return MapdbGen_Del(900010001); },
         {StoreOp::record, 2},
         -4,
         0},

        // Observation records.
        {"total-station record appended",
         nullptr,
         [](int32_t*) { return MapdbHvd_Put(-1, T::sighting(1.25)); },
         {StoreOp::record},
         -1,
         0},
        {"total-station record rewritten",
         [] { ASSERT_EQ(MapdbHvd_Put(-1, T::sighting(1.25)), 0); },
         [](int32_t*) {
             // Observation records are addressed by position: -1 appends and 0 is the first
             // record. No id comes back, so these cases keep next_id at 0 and the repeated call is
             // skipped.
             return MapdbHvd_PutTim(0, T::sighting(2.5), MapTimeRec{2024, 1, 2, 3, 4, 5});
         },
         {StoreOp::record},
         -1,
         0},
        {"total-station record deleted",
         [] { ASSERT_EQ(MapdbHvd_Put(-1, T::sighting(1.25)), 0); },
         [](int32_t*) { return MapdbHvd_Del(0); },
         {StoreOp::record},
         -2,
         0},
        {"GNSS record appended",
         nullptr,
         [](int32_t*) { return MapdbGps_Put(-1, T::position(1.25)); },
         {StoreOp::record},
         -1,
         0},
        {"GNSS record rewritten",
         [] { ASSERT_EQ(MapdbGps_Put(-1, T::position(1.25)), 0); },
         [](int32_t*) { return MapdbGps_Put(0, T::position(-6.5)); },
         {StoreOp::record},
         -1,
         0},
        {"GNSS record deleted",
         [] { ASSERT_EQ(MapdbGps_Put(-1, T::position(1.25)), 0); },
         [](int32_t*) { return MapdbGps_Del(0); },
         {StoreOp::record},
         -2,
         0},

        // CAD elements.
        {"CAD point added",
         nullptr,
         [](int32_t* id) {
             *id = 0;
             // CAD points and lines take one row each, so their ids are simply base + serial:
             // 500000001 and 600000001 for the first. CAD polylines use blocks of 10000 and start
             // at 700010001.
             return MapdbCdPnt_Put(id, CadPntRec{1.5, -2.5, 3, 12, 7, 0});
         },
         {StoreOp::record},
         -1,
         500000001},
        {"CAD point rewritten",
         [] {
             int32_t id = 0;
             ASSERT_EQ(MapdbCdPnt_Put(&id, CadPntRec{1.5, -2.5, 3, 12, 7, 0}), 0);
         },
         [](int32_t* id) {
             *id = 500000001;
             return MapdbCdPnt_Put(id, CadPntRec{4.5, 5.5, 1, 1, 1, 0});
         },
         {StoreOp::record},
         -1,
         0},
        {"CAD point deleted",
         [] {
             int32_t id = 0;
             ASSERT_EQ(MapdbCdPnt_Put(&id, CadPntRec{1.5, -2.5, 3, 12, 7, 0}), 0);
         },
         [](int32_t*) { return MapdbCdPnt_Del(500000001); },
         {StoreOp::record},
         -3,
         0},
        {"CAD line added",
         nullptr,
         [](int32_t* id) {
             *id = 0;
             return MapdbCdLin_Put(id, CadLinRec{0.5, 0.25, 10.5, 5.75, 2, 1, 1, 0, 0, 0, 5, 0});
         },
         {StoreOp::record},
         -1,
         600000001},
        {"CAD line rewritten",
         [] {
             int32_t id = 0;
             ASSERT_EQ(MapdbCdLin_Put(&id, CadLinRec{0.5, 0.25, 10.5, 5.75, 2, 1, 1, 0, 0, 0, 5, 0}), 0);
         },
         [](int32_t* id) {
             *id = 600000001;
             return MapdbCdLin_Put(id, CadLinRec{-3.5, 8.5, 2.5, 1.5, 2, 1, 1, 0, 0, 0, 6, 0});
         },
         {StoreOp::record},
         -1,
         0},
        {"CAD line deleted",
         [] {
             int32_t id = 0;
             ASSERT_EQ(MapdbCdLin_Put(&id, CadLinRec{0.5, 0.25, 10.5, 5.75, 2, 1, 1, 0, 0, 0, 5, 0}), 0);
         },
         [](int32_t*) { return MapdbCdLin_Del(600000001); },
         {StoreOp::record},
         -3,
         0},
        {"CAD polyline added, its header refused",
         nullptr,
         [xs, ys, cad_attrs](int32_t* id) {
             *id = 0;
             return MapdbCdPly_Put(id, 3, xs, ys, cad_attrs);
         },
         {StoreOp::record, 1},
         -1,
         700010001},
        {"CAD polyline added, a vertex refused",
         nullptr,
         [xs, ys, cad_attrs](int32_t* id) {
             *id = 0;
             // Of the header and three vertices, change 3 is the second vertex, so one vertex is
             // already accepted and one has not been tried.
             return MapdbCdPly_Put(id, 3, xs, ys, cad_attrs);
         },
         {StoreOp::record, 3},
         -2,
         700010001},
        {"CAD polyline's vertices replaced, a vertex refused",
         cad_polyline,
         [xs, ys, cad_attrs](int32_t* id) {
             *id = 700010001;
             // Passing ys as x and xs as y gives two vertices that differ from the three stored
             // ones. The old polyline has four rows, so change 6 comes after they are dealt with
             // and falls on a new vertex.
             return MapdbCdPly_Put(id, 2, ys, xs, cad_attrs);
         },
         {StoreOp::record, 6},
         -6,
         0},
        {"CAD polyline's attributes changed",
         cad_polyline,
         [](int32_t*) {
             return MapdbCdPly_Chg(700010001, CadPlyAttr{0, 1, 1, 1, 0, 0, 0, 2});
         },
         {StoreOp::record},
         -1,
         0},
        {"CAD polyline deleted, a vertex refused",
         cad_polyline,
         [](int32_t*) { return MapdbCdPly_Del(700010001); },
         {StoreOp::record, 2},
         -4,
         0},
    };
}

TEST_F(RefusedWritesTest, EachRefusedChangeAnswersItsCodeAndLeavesTheStoreAsItWas) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        // Closes until the store reports that nothing is left open. Opening with 1 then starts
        // from empty tables, which the ids in the cases depend on: each expects the first serial.
        while (Mapdb_Cls() == 0) {
        }
        ASSERT_EQ(Mapdb_Opn(1), 0);
        if (c.before)
            c.before();
        // Taken after the setup and before the fault, so the comparison covers exactly what the
        // refused call did.
        const std::string was = everything();
        faults::inject(c.fault);
        int32_t id = 0;
        EXPECT_EQ(c.call(&id), c.want);
        // The count has to be read before the reset. If fewer changes were asked for than nth, the
        // fault never fired and the case proved nothing, which the check below reports.
        const unsigned reached = faults::count(c.fault.op);
        faults::reset();
        EXPECT_GE(reached, c.fault.nth) << "the refused change was never asked for";
        EXPECT_EQ(everything(), was);
        if (c.next_id != 0) {
            // The refused element took no serial.
            EXPECT_EQ(c.call(&id), 0);
            EXPECT_EQ(id, c.next_id);
        }
    }
}

// A polyline or figure refused whole leaves no vertex entry open: a vertex added next would go to
// rows no header owns, which the next element of that serial would take as its own.
TEST_F(RefusedWritesTest, AnElementRefusedWholeTakesNoVertexAfterIt) {
    add_point(1, 10.5, 20.25);
    add_point(2, -3.5, 7.75);
    const int32_t p[] = {1, 2};
    const std::string was = everything();
    int32_t id = 0;
    faults::inject({StoreOp::commit});
    EXPECT_EQ(MapdbPly_PutAll(&id, 2, p, 1, 1, 1, 0, 0, 0, 3), -2);
    // The fault is armed again so that the figure's own commit is the one refused.
    faults::inject({StoreOp::commit});
    EXPECT_EQ(MapdbGen_PutAll(&id, 2, p, line_figure()), -2);
    faults::reset();
    // The answer -1 means that no element is open, while -2 would mean that a row was tried and
    // refused.
    EXPECT_EQ(MapdbPly_Add(2), -1);
    EXPECT_EQ(MapdbGen_Add(2), -1);
    EXPECT_EQ(everything(), was);
}

// A saved map whose read fails part way loads nothing (-1); one whose rows a table refuses stops
// at that block (-3) with the tables before it loaded and the failing one holding no half row.
TEST_F(RefusedWritesTest, ALoadCutByAReadOrARefusedRowSaysSo) {
    add_point(1, 10.5, 20.25);
    add_point(2, -3.5, 7.75);
    add_line(1, 2);
    int32_t id = 0;
    ASSERT_EQ(MapdbStr_Put(&id, text(3.5)), 0);
    ASSERT_EQ(MapWin_SavDat(u"\\day.map"), 0);
    const std::string saved = everything();
    // Makes the store differ from the saved file. Without that, the failed load below could not be
    // told from one that had put the saved map back.
    ASSERT_EQ(MapdbPnt_Del(2), 0);
    const std::string changed = everything();

    // The read fails with EIO. The whole load is given up before any table is touched, so the dump
    // must match the changed state and not the saved one.
    olza::file_ops::inject({olza::FileOp::read, 1, EIO, 100});
    EXPECT_EQ(MapWin_LodDat(u"\\day.map"), -1);
    olza::file_ops::reset();
    EXPECT_EQ(everything(), changed);

    // Points are loaded, the line's row is refused: the line table is left empty, texts untouched.
    ASSERT_EQ(MapdbStr_Del(300000001), 0);
    faults::inject({StoreOp::record, 3}); // the two points, then the line
    EXPECT_EQ(MapWin_LodDat(u"\\day.map"), -3);
    faults::reset();
    MapPntRec p{};
    // Point 2 was deleted above, so finding it again proves that the point block was loaded before
    // the line was refused.
    EXPECT_EQ(MapdbPnt_Get(2, &p), 0);
    // Starting from -1 makes sure that the 0 checked below was written by the call.
    int32_t count = -1;
    EXPECT_EQ(MapdbLin_GetCnt(&count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(MapdbStr_GetCnt(&count), 0);
    EXPECT_EQ(count, 0);

    // The same file loads completely once no fault is armed, so neither failed attempt harmed it
    // or left the tables in a state that blocks a load.
    ASSERT_EQ(MapWin_LodDat(u"\\day.map"), 0);
    EXPECT_EQ(everything(), saved);
}

// A refused point delete leaves the point and its line drawn as before.
TEST_F(RefusedWritesTest, APointDeleteRefusedForItsLineRedrawsWhatItErased) {
    add_point(1, 10.5, 20.25);
    add_point(2, -3.5, 7.75);
    add_line(1, 2);
    RecordingWindow w;
    set_map_redraw(&w);
    faults::inject({StoreOp::record, 1});
    EXPECT_EQ(MapdbPnt_Del(1), -3);
    faults::reset();
    // The point and its line are erased before the store has accepted the delete. After the
    // refusal they are drawn again in reverse order, the line first and the point last.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"erase 1", "erase 100000001", "draw 100000001", "draw 1"}));
    MapLinRec line{};
    EXPECT_EQ(MapdbLin_Get(100000001, &line), 0);
    EXPECT_EQ(line.start, 1);
}

// A vertex the store refuses still takes its row id, so the next vertex leaves a gap: the polyline
// reads past it, and a delete takes every row of the polyline, not only those before the gap (a row
// left behind would stop every later walk of the table at a row no header owns).
TEST_F(RefusedWritesTest, AVertexRefusedLeavesAGapThatReadsAndDeletesPassOver) {
    add_point(1);
    add_point(2);
    add_point(3);
    int32_t id = 0;
    ASSERT_EQ(MapdbPly_Put(&id, 1, 1, 1, 0, 0, 0, 3), 0);
    ASSERT_EQ(MapdbPly_Add(1), 0);
    faults::inject({StoreOp::record});
    EXPECT_EQ(MapdbPly_Add(2), -2);
    faults::reset();
    // The refused vertex had row 200010003, so this one goes to 200010004 and the polyline reads
    // as 1, 3.
    EXPECT_EQ(MapdbPly_Add(3), 0);
    using Rows = std::vector<std::pair<LONG, LONG>>;
    EXPECT_EQ(rows(u"MJPlyDB"), (Rows{{200010001, 10101}, {200010002, 1}, {200010004, 3}}));
    EXPECT_EQ(polyline_points(id), (std::vector<int32_t>{1, 3}));
    // A second polyline right behind the first shows that the delete stops at the end of its own
    // block: rows from 200020001 on must survive.
    const int32_t next = add_polyline({2, 3});

    EXPECT_EQ(MapdbPly_Del(id), 0);
    EXPECT_EQ(rows(u"MJPlyDB"), (Rows{{200020001, 10101}, {200020002, 2}, {200020003, 3}}));
    ASSERT_EQ(MapdbPly_Top(), 0);
    int32_t read = 0, count = 0;
    MapPlyAttr attrs{};
    // The first read after MapdbPly_Top must land on the second polyline's header, which it can do
    // only if no row of the deleted one remains ahead of it.
    ASSERT_EQ(MapdbPly_Red(&read, &count, &attrs), 0);
    EXPECT_EQ(read, next);
    EXPECT_EQ(count, 2);
}

} // namespace
} // namespace geopane::testing
