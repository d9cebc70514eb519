// The held station and sighting values, and taking the station back from them.

#include "libs/tablestore/reduction.h"
#include "libs/tablestore/state.h"
#include "libs/tablestore/tablestore.h"

using olza::tablestore::state;

void HeiDbPutBs(const olza::records::StationRecord* station) {
    if (station == nullptr)
        return;
    state().station = *station;
    state().stationHeld = true;
}

// More than a getter: it also makes the held station the current orientation, even when the
// pointer is null. The held flag is not consulted, so this works after HeiDbClrBs too.
void HeiDbGetBs(olza::records::StationRecord* station) {
    const olza::records::StationRecord held = state().station;
    if (station != nullptr)
        *station = held;
    olza::tablestore::set_orientation(held.stationNo, held.backsightNo, held.backsightReading, true);
}

// Drops the flag alone; the station values stay and HeiDbGetBs still hands them out.
void HeiDbClrBs(void) {
    state().stationHeld = false;
}

int HeiDbChkBs(void) {
    return state().stationHeld ? 1 : 0;
}

void HeiDbPutSj(const olza::records::SightRecord* sight) {
    if (sight != nullptr)
        state().sight = *sight;
}

void HeiDbGetSj(olza::records::SightRecord* sight) {
    if (sight != nullptr)
        *sight = state().sight;
}
