#pragma once
// The station set-up a run cut short was holding, taken back from the observations its left-over
// map kept: the process that held it is gone, the map's station records are not.

#include "common/records/table_records.h"
#include "libs/geopane/geopane.h"

#include <optional>
#include <vector>

namespace olza::tableobs {

struct HeldSetUp {
    records::StationRecord station;
    records::SightRecord sight;
};

enum class TakeOver {
    Nothing, // no set-up of today in the map: nothing was held
    Held,    // the set-up is held again, as the run left it
    Lost,    // a set-up of today whose station or backsight point has left the map
};

struct DatedObservation {
    HvdRec rec;
    MapTimeRec at;
};

// The last station record of `today` and the sightings after it, as the held records the sighting
// panel resumes from; none when the rows hold no station record of that day. Pure: the caller
// checks the points.
std::optional<HeldSetUp> held_set_up(const std::vector<DatedObservation>& rows, const MapTimeRec& today);

// Reads the map's total-station rows and, when the last set-up of today still has both points on
// the map, hands it to tablestore as held (`HeiDbPutBs`, `HeiDbPutSj`) and sets it up there
// (`HeiDbGetBs`: oriented, its two points highlighted).
TakeOver TakeOverStation();

} // namespace olza::tableobs
