#pragma once
// The safety-log copies of program 310: one record at the start of a zeroed 250-byte block.

#include "common/records/table_records.h"

namespace olza::tablestore {

// 0, or -1 when the safety log refused the block.
int write_safety_copy(const records::TableStationSetup& r);
int write_safety_copy(const records::TableTsObservation& r);
int write_safety_copy(const records::TableGnssObservation& r);

// The map store's changes and the settings (the next automatic number) written through to the
// disk (the safety log writes through by itself), so that an observation reported stored
// survives a power loss and its number is not handed out again: 0, or -1.
int observation_to_disk();

} // namespace olza::tablestore
