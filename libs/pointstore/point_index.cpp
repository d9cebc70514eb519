#include "libs/pointstore/point_index.h"

namespace olza::pointstore {

PointIndex& points() {
    static PointIndex p;
    return p;
}

void index_clear() {
    PointIndex& p = points();
    p.number.fill(0);
    p.flags.fill(0);
    p.xyz.fill(-1);
    p.avd.fill(-1);
    p.uses.fill(0);
    p.count = 0;
}

bool valid_point_number(int number) {
    return number >= 1 && number <= kMaxPointNumber;
}

bool valid_point_record(int record) {
    return record >= 0 && record < kRecords;
}

bool point_in_use(int record) {
    return valid_point_record(record) && (points().flags[static_cast<size_t>(record)] & kInUse);
}

void index_set(int record, const PointRec& rec) {
    PointIndex& p = points();
    auto at = static_cast<size_t>(record);
    if (p.flags[at] & kInUse) {
        --p.count;
        if (valid_point_number(p.number[at]))
            --p.uses[static_cast<size_t>(p.number[at])];
    }
    bool in_use = rec.flags & kInUse;
    p.xyz[at] = rec.xyz;
    p.avd[at] = rec.avd;
    p.flags[at] = in_use ? static_cast<uint8_t>(rec.flags & 0xFF) : 0;
    p.number[at] = in_use ? rec.number : 0;
    if (in_use) {
        ++p.count;
        if (valid_point_number(rec.number))
            ++p.uses[static_cast<size_t>(rec.number)];
    }
}

} // namespace olza::pointstore

namespace olza::pointstore {

bool secondary_named(int32_t index, int record, bool xyz) {
    const auto& indexes = xyz ? points().xyz : points().avd;
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i] == index && i != static_cast<size_t>(record))
            return true;
    return false;
}

} // namespace olza::pointstore
