#pragma once
// A fixed-point observation work record as its writers read it at the start: the conditions,
// the station, the backsight, where each point's block lies and the latest observation time.

#include "common/records/fix_records.h"
#include "libs/pointstore/pointstore.h"

#include <array>

namespace olza::planesend {

struct FixWorkRecord {
    records::FixCondRecord conditions;
    records::FixStationRecord station;
    records::FixPointRecord backsight;
    JDbNodeLoc node{};
    std::array<int, records::kFixMaxPoints + 1> positions{};
    int count = 0;
    int latest = 0; // hhmmss of the latest face observed, the backsight's face left included
};

// Program 360, the five root blocks by their exact sizes and a first observation block; false
// skips the work record.
bool LoadFixWorkRecord(int workRecord, FixWorkRecord* w);
// The point at `index` read again; false when its block can no longer be read.
bool ReadFixPoint(const FixWorkRecord& w, int index, records::FixPointRecord* r);

} // namespace olza::planesend
