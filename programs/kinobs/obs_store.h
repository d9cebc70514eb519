#pragma once
// Storing an observation from an observation screen: a new day opens a new run, and a write the
// store refused is said with the work record's own message.

#include "common/records/rtk_records.h"

#include <cstdint>

namespace olza::kinobs {

class RoverPage;
class RoverWork;

// Stores rec, first opening a new run dated rec.date when the day changed since *lastDate and the
// work record has room for one (rec then belongs to it). Beeps when stored; when the store refused
// the write, says so over page and stores nothing. True when stored.
bool AppendObservation(RoverPage& page, RoverWork& work, records::RtkObsRec& rec, int32_t* lastDate);

} // namespace olza::kinobs
