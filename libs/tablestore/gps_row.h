#pragma once
// The map store's row of a GNSS observation as the safety log keeps it: the store writes this row
// and the plane-table recovery looks for it again, so both build it here.

#include "common/records/table_records.h"
#include "libs/geopane/geopane.h"

namespace olza::tablestore {

inline GpsRec GpsRowOf(const records::TableGnssObservation& logged) {
    GpsRec row{};
    row.method = logged.solution;
    row.fixState = logged.floatFlag;
    row.point = logged.pointNo;
    row.position[0] = logged.latitude;
    row.position[1] = logged.longitude;
    row.position[2] = logged.height;
    row.antennaHeight = logged.antennaHeight;
    row.attribute = logged.attribute;
    return row;
}

} // namespace olza::tablestore
