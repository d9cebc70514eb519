/*
 * Finds the rows and points that a replayed observation would repeat, and removes a row that was
 * stored twice. Both tables go through the same two templates, which are handed the store's count,
 * get and delete functions. The removal needs the row count from before the put, so a caller reads
 * hvd_rows() or gps_rows() first.
 */
#include "programs/tableobs/replayed_rows.h"

namespace olza::tableobs {
namespace {

// Values are compared exactly, without a tolerance. Just the low byte of kind counts, so 0x101
// equals 1.
bool same(const HvdRec& a, const HvdRec& b) {
    return (a.kind & 0xFF) == (b.kind & 0xFF) && a.instrumentPoint == b.instrumentPoint &&
           a.targetPoint == b.targetPoint && a.horizontal == b.horizontal && a.vertical == b.vertical &&
           a.hasDistance == b.hasDistance && a.distance == b.distance && a.targetHeight == b.targetHeight &&
           a.instrumentHeight == b.instrumentHeight && a.attribute == b.attribute;
}

bool same(const GpsRec& a, const GpsRec& b) {
    return a.method == b.method && a.fixState == b.fixState && a.point == b.point &&
           a.position[0] == b.position[0] && a.position[1] == b.position[1] &&
           a.position[2] == b.position[2] && a.antennaHeight == b.antennaHeight && a.attribute == b.attribute;
}

template <typename Rec, typename Count, typename Get>
int32_t find_row(const Rec& rec, int32_t below, Count count, Get get) {
    int32_t n = 0;
    if (count(&n) != 0)
        return -1;
    // A negative below searches the whole table; otherwise positions from below upwards are left
    // out.
    if (below >= 0 && below < n)
        n = below;
    for (int32_t i = 0; i < n; ++i) {
        Rec r{};
        MapTimeRec time{};
        if (get(i, &r, &time) == 0 && same(r, rec))
            return i;
    }
    return -1;
}

template <typename Rec, typename Count, typename Get, typename Del>
void drop_newest_if_twice(int32_t before, Count count, Get get, Del del) {
    int32_t n = 0;
    Rec newest{};
    MapTimeRec time{};
    // With before 5 and n 6, the row at position 5 is compared with rows 0 to 4; had the table not
    // grown, nothing would be touched.
    if (count(&n) != 0 || n <= before || n < 2 || get(n - 1, &newest, &time) != 0)
        return;
    if (find_row(newest, n - 1, count, get) >= 0)
        del(n - 1);
}

} // namespace

int32_t find_hvd_row(const HvdRec& rec) {
    return find_row(rec, -1, MapdbHvd_GetCnt, MapdbHvd_Get);
}

int32_t find_gps_row(const GpsRec& rec) {
    return find_row(rec, -1, MapdbGps_GetCnt, MapdbGps_Get);
}

bool point_on_map(int32_t number) {
    int32_t id = 0;
    return MapdbPnt_GetId(number, &id) == 0;
}

int32_t hvd_rows() {
    int32_t n = 0;
    return MapdbHvd_GetCnt(&n) == 0 ? n : 0;
}

int32_t gps_rows() {
    int32_t n = 0;
    return MapdbGps_GetCnt(&n) == 0 ? n : 0;
}

void drop_newest_hvd_row_if_twice(int32_t before) {
    drop_newest_if_twice<HvdRec>(before, MapdbHvd_GetCnt, MapdbHvd_Get, MapdbHvd_Del);
}

void drop_newest_gps_row_if_twice(int32_t before) {
    drop_newest_if_twice<GpsRec>(before, MapdbGps_GetCnt, MapdbGps_Get, MapdbGps_Del);
}

} // namespace olza::tableobs
