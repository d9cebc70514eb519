#pragma once
// The station table of the open work record: loaded from the store at start, and the station
// records read (with the defaults of a new station), written, inserted, deleted, restarted and
// closed with their end time.

#include "programs/setobs-common/context.h"

#include <string>

namespace olza::setobs {

// Loads the settings and the station table. 0, or 1 after the old-version message.
int LoadWorkRecord(int programNo, const std::u16string& title, int workRecord);

// 1 with the stored record (the station memos follow it), 0 with the defaults of a new station.
int ReadStationRecord(int slot, StationRecord* out);
// The same without touching the memos: 1 when the slot holds a stored record.
int ReadStationRecordAt(int slot, StationRecord* out);
// Stores the record for the slot (in place, inserted before the next slot's node, or appended).
// The station count, or -1 after the write-error box: then nothing changed and no safety copy
// was written.
int WriteStationRecord(int slot, StationRecord record);
int InsertStation(int slot);
// True when the table holds 100 entries, an inserted slot among them: a new station cannot be
// stored.
bool StationLimitReached();
void DeleteStation(int slot);
// 350: drops the station's observations and starts it again with a new date and start time. The
// observation count of the restarted station (0), or -1 when it could not be written.
int RestartStation(int slot);
// Records the end time once (clear false) or clears it (clear true).
void SetStationEndTime(int slot, bool clear);

// Blanks at the end become terminators; the first character stays, so blanks keep one.
void TrimTrailingBlanks(char16_t* text);

} // namespace olza::setobs
