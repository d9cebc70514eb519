#include "programs/tableobs/station_take_over.h"

#include "libs/tablestore/tablestore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/kernel/time.h"

#include <cmath>

namespace olza::tableobs {

std::optional<HeldSetUp> held_set_up(const std::vector<DatedObservation>& rows, const MapTimeRec& today) {
    size_t start = rows.size();
    for (size_t i = rows.size(); i-- > 0;)
        if (rows[i].rec.kind != 1) {
            start = i;
            break;
        }
    if (start == rows.size())
        return std::nullopt;
    const DatedObservation& set_up = rows[start];
    // A set-up of another day is no station the instrument still stands on.
    if (set_up.at.year != today.year || set_up.at.month != today.month || set_up.at.day != today.day)
        return std::nullopt;
    HeldSetUp held{};
    held.station.stationNo = set_up.rec.instrumentPoint;
    held.station.backsightNo = set_up.rec.targetPoint;
    held.station.backsightReading = set_up.rec.horizontal;
    double seconds = set_up.rec.horizontal;
    Calc_dmssec(&seconds);
    held.station.backsightReadingSecond = static_cast<int32_t>(std::lround(seconds));
    // The panel counts the backsight as its first observation, as it counted before the cut.
    held.sight = {set_up.rec.instrumentHeight, set_up.rec.targetHeight, 1};
    for (size_t i = start + 1; i < rows.size(); ++i) {
        const HvdRec& r = rows[i].rec;
        if (r.instrumentPoint != held.station.stationNo)
            continue;
        held.sight.instrumentHeight = r.instrumentHeight;
        held.sight.targetHeight = r.targetHeight;
        ++held.sight.sightings;
    }
    return held;
}

TakeOver TakeOverStation() {
    std::vector<DatedObservation> rows;
    if (MapdbHvd_Top() == 0) {
        DatedObservation row{};
        while (MapdbHvd_Red(&row.rec, &row.at) == 0)
            rows.push_back(row);
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const MapTimeRec today{now.wYear, now.wMonth, now.wDay, 0, 0, 0};
    const std::optional<HeldSetUp> held = held_set_up(rows, today);
    if (!held)
        return TakeOver::Nothing;
    int32_t id = 0;
    if (MapdbPnt_GetId(held->station.stationNo, &id) != 0 ||
        MapdbPnt_GetId(held->station.backsightNo, &id) != 0)
        return TakeOver::Lost;
    HeiDbPutBs(&held->station);
    HeiDbPutSj(&held->sight);
    // Oriented again, its station and backsight picked out on the map as before the cut.
    HeiDbGetBs(nullptr);
    return TakeOver::Held;
}

} // namespace olza::tableobs
