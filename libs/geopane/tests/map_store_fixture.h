/*
 * Gives the store tests a common setup, short builders for points, lines, polylines and figures,
 * and two ways to look at the result. The builders go through the Mapdb calls and return the id
 * the store gave, while rows() and record() open a database by name and read its raw properties,
 * so a test can check the stored form apart from what a Get returns. Vertex lists take two calls
 * in a fixed order: Get fills the count, then GetLst, which is given no id, fills a buffer of that
 * size.
 */
#pragma once
// A fresh device with the map store open and empty (Mapdb_Opn(1)); the store is closed (and its
// databases removed) afterwards. A recording map window stands in where a test wants to see
// what the store erases and draws.

#include "libs/geopane/geopane.h"
#include "libs/geopane/store/redraw.h"

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"
#include "platform/kernel/time.h"
#include "platform/testkit/device_test.h"

#include <string>
#include <vector>

namespace geopane::testing {

// Keeps the calls as text in order of arrival, so one vector comparison checks both the ids and
// the sequence of erasing, indexing and drawing.
class RecordingWindow : public MapRedraw {
public:
    std::vector<std::string> calls;
    void erase(int32_t id) override { calls.push_back("erase " + std::to_string(id)); }
    void draw(int32_t id) override { calls.push_back("draw " + std::to_string(id)); }
    void draw_segment(int32_t from, int32_t to, const MapPlyAttr&) override {
        calls.push_back("segment " + std::to_string(from) + " " + std::to_string(to));
    }
    // Of the head only the kind is kept: kind 1 from point 4 to point 5 gives "piece 1 4 5".
    void draw_figure_piece(const GenHeadRec& head, int32_t last, int32_t point) override {
        calls.push_back("piece " + std::to_string(head.kind) + " " + std::to_string(last) + " " +
                        std::to_string(point));
    }
    void point_changed(int32_t id) override { calls.push_back("index " + std::to_string(id)); }
    void point_removed(int32_t id) override { calls.push_back("unindex " + std::to_string(id)); }
};

// Whole seconds only, so comparing it with a stored time holds only if both clock readings fall in
// the same second.
inline MapTimeRec local_now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

inline bool same(const MapTimeRec& a, const MapTimeRec& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

class MapStoreTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_EQ(Mapdb_Opn(1), 0);
    }
    void TearDown() override {
        // Cleared before the closing below, because a window declared in a test body is already
        // destroyed when TearDown runs.
        set_map_redraw(nullptr);
        set_immediate_redraw(true);
        // Closes until the call reports something other than 0, which also undoes opens a test
        // made on top of the one in SetUp.
        while (Mapdb_Cls() == 0) {
        }
        DeviceTest::TearDown();
    }

    // Widened before multiplying: 25 days are 2,160,000,000 ms, more than an int holds. Days must
    // not be negative.
    static void clock_advance_days(int days) { olza::clock_advance(uint64_t(days) * 24 * 3600 * 1000); }

    static MapPntRec point(int32_t number, const char16_t* name = u"P", double x = 0, double y = 0) {
        MapPntRec p{};
        p.number = number;
        std::u16string n(name);
        // The copy has no bound and writes no terminator; the end comes from the zeroed record, so
        // the name must be shorter than the field.
        std::copy(n.begin(), n.end(), p.name);
        p.x = x;
        p.y = y;
        p.layer = 0;
        p.mark = 81;
        p.colour = 32;
        return p;
    }
    static int32_t add_point(int32_t number, double x = 0, double y = 0) {
        // Id -1 adds a new point even when the number is already present; id 0 would update that
        // point instead.
        int32_t id = -1;
        EXPECT_EQ(MapdbPnt_Put(&id, point(number, u"P", x, y)), 0);
        return id;
    }
    static int32_t add_line(int32_t a, int32_t b) {
        int32_t id = -1;
        EXPECT_EQ(MapdbLin_Put(&id, a, b, 1, 1, 1, 0, 0, 0, 3), 0);
        return id;
    }
    static int32_t add_polyline(std::vector<int32_t> points) {
        int32_t id = 0;
        EXPECT_EQ(
            MapdbPly_PutAll(&id, static_cast<int32_t>(points.size()), points.data(), 1, 1, 1, 0, 0, 0, 3), 0);
        return id;
    }
    static std::vector<int32_t> polyline_points(int32_t id) {
        int32_t count = -1;
        MapPlyAttr attrs{};
        // A polyline that cannot be read gives {-1}, which keeps it apart from one without
        // vertices, which gives an empty list.
        if (MapdbPly_Get(id, &count, &attrs) != 0)
            return {-1};
        std::vector<int32_t> ids(static_cast<size_t>(count));
        MapdbPly_GetLst(ids.data());
        return ids;
    }
    static GenHeadRec line_figure() {
        GenHeadRec h{};
        h.kind = 1;
        h.layer = 2;
        h.colour = 5;
        h.line.markOrType = 1;
        h.line.width = 2;
        h.attribute = 7;
        return h;
    }
    static std::vector<int32_t> figure_points(int32_t id, MapTimeRec* time = nullptr) {
        int32_t count = -1;
        GenHeadRec head{};
        MapTimeRec t{};
        if (MapdbGen_Get(id, &count, &head, time ? time : &t) != 0)
            return {-1};
        std::vector<int32_t> ids(static_cast<size_t>(count));
        MapdbGen_GetLst(ids.data());
        return ids;
    }

    // The rows of a database as (first property, second property), in its first sort order.
    static std::vector<std::pair<LONG, LONG>> rows(const char16_t* name) {
        std::vector<std::pair<LONG, LONG>> out;
        HANDLE h = CeOpenDatabase(nullptr, name, 0, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return out;
        LPBYTE buffer = nullptr;
        DWORD size = 0;
        // Reading does not move the position, as the database is opened without auto-increment, so
        // the loop steps by one record itself until the seek returns 0.
        for (CEOID r = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); r;
             r = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr)) {
            WORD count = 0;
            if (!CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size) || count < 2)
                continue;
            auto* p = reinterpret_cast<CEPROPVAL*>(buffer);
            out.emplace_back(p[0].val.lVal, p[1].val.lVal);
        }
        LocalFree(buffer);
        CloseHandle(h);
        return out;
    }
    // The properties of the record of a database whose first property is id.
    static std::vector<CEPROPVAL> record(const char16_t* name, LONG id, std::u16string* text = nullptr) {
        std::vector<CEPROPVAL> out;
        CEOID oid = 0;
        HANDLE h = CeOpenDatabase(&oid, name, 0, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return out;
        CEPROPVAL key{};
        CEOIDINFO info{};
        CeOidGetInfo(oid, &info);
        // The seek compares by the sort property, so the key takes its id from the first sort
        // order instead of a fixed number.
        key.propid = info.infDatabase.rgSortSpecs[0].propid;
        key.val.lVal = id;
        LPBYTE buffer = nullptr;
        DWORD size = 0;
        WORD count = 0;
        if (CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&key), nullptr) &&
            CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size)) {
            auto* p = reinterpret_cast<CEPROPVAL*>(buffer);
            out.assign(p, p + count);
            // The strings lie inside the buffer freed below: the text is copied out first, then
            // the pointers are cleared so that none dangles in the result.
            for (const CEPROPVAL& v : out)
                if (text && TypeFromPropID(v.propid) == CEVT_LPWSTR)
                    *text = v.val.lpwstr;
            for (CEPROPVAL& v : out)
                if (TypeFromPropID(v.propid) == CEVT_LPWSTR)
                    v.val.lpwstr = nullptr;
        }
        LocalFree(buffer);
        CloseHandle(h);
        return out;
    }
};

} // namespace geopane::testing
