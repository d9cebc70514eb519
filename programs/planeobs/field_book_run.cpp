/*
 * Connects the work record, the reduction and the field book for a single target. FieldBookInputOf
 * gathers the settings once per station, and CalculateFieldBookTarget reduces the target, writes
 * the entry and returns the row to display.
 */
#include "programs/planeobs/field_book_run.h"

#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

namespace olza::planeobs {

FieldBookInput FieldBookInputOf(const WorkRecord& work, const StationRecord& station) {
    FieldBookInput in;
    for (size_t t = 0; t < 4; ++t)
        in.counts[t] = work.ctx.conditions.types[t];
    in.verticalZeroMode = work.ctx.verticalZeroMode;
    in.angleRounding = GetIntJkn(u"AngHoho");
    in.distanceRounding = work.ctx.distanceRounding;
    in.scale = station.scale;
    in.elevation = station.elevation;
    return in;
}

FieldBookRow CalculateFieldBookTarget(const FieldBookInput& in, const std::vector<CheckEntry>& entries,
                                      size_t target, int stationPoint, int verticalZeroMode,
                                      const FieldBookStore& store) {
    const CheckEntry& t = entries[target];
    FieldBookRow row;
    row.station = stationPoint;
    row.target = t.pointNo;
    // If no backsight face 0 exists, the reduction below returns an error code, so the unset
    // number never reaches the field book.
    for (const CheckEntry& e : entries)
        if (e.kind == kKindBacksight && e.faceStep == 0) {
            row.backsight = e.pointNo;
            break;
        }
    const FieldBookValues v = ReduceFieldBookTarget(in, entries, t);
    row.code = v.code;
    if (row.code != kBookDone)
        return row;
    // Converts a copy, because the row keeps the angle in radians.
    double dms = v.angle;
    Calc_raddms(&dms);
    // The field book keeps a level sight: the horizon in the instrument's vertical zero.
    row.code = WriteFieldBookEntry(store, row.station, row.backsight, row.target, dms,
                                   verticalZeroMode == 1 ? 0.0 : 90.0, v.horizontal);
    // A refused write leaves angle and distance at their defaults, although the reduction itself
    // succeeded.
    if (row.code == kBookDone) {
        row.angle = v.angle;
        row.distance = v.horizontal;
    }
    return row;
}

} // namespace olza::planeobs
