#pragma once
// What a replay of the safety records finds already on the map: the observation row of a record
// (the map store's total-station or GNSS table) and the point it placed. A replay run twice, or
// over a period an earlier run covered, must not store the same observation again.

#include "libs/geopane/geopane.h"

#include <cstdint>

namespace olza::tableobs {

// The position of the total-station row equal to rec in every field the reduction fills, or -1.
int32_t find_hvd_row(const HvdRec& rec);
// The position of the GNSS row of that point with that position and antenna height, or -1.
int32_t find_gps_row(const GpsRec& rec);
// Whether a map point has the number.
bool point_on_map(int32_t number);
// The number of total-station (GNSS) rows.
int32_t hvd_rows();
int32_t gps_rows();
// Removes the newest total-station (GNSS) row when the table has grown past `before` and an older
// row equal to it exists: what a replay stored twice to rebuild a point and its lines.
void drop_newest_hvd_row_if_twice(int32_t before);
void drop_newest_gps_row_if_twice(int32_t before);

} // namespace olza::tableobs
