#pragma once
// The work records of program 360 in the survey data store: loading, creating, the station and
// backsight records of the root, the check points of the child node with their index, copying a
// chosen data set into a new work record, and the copies in the safety log.

#include "programs/fixobs/program_state.h"

namespace olza::fixobs {

int FixLoadWork(FixState& s, int number);
int FixCreateWork(FixState& s, const std::u16string& name);

int FixWriteStation(FixState& s, records::FixStationRecord record);
int FixReadStation(FixState& s, records::FixStationRecord* out);
int FixWriteBacksight(FixState& s, const records::FixPointRecord& record);
int FixReadBacksight(FixState& s, records::FixPointRecord* out);

int FixReadPoint(FixState& s, int index, records::FixPointRecord* out);
int FixWritePoint(FixState& s, int index, const records::FixPointRecord& record, int safetyFlag);
int FixOpenSlot(FixState& s, int index);
int FixDeletePoint(FixState& s, int index);
void FixDeleteAllPoints(FixState& s);
int FixPointCount(const FixState& s);
void FixGetIndexEntry(const FixState& s, int index, FixIndexEntry* out);

int FixCopyHeader(FixState& s);
int FixCopyPoints(FixState& s);
int FixLoadSelHeader(FixState& s);

void FixWriteCondSafety(const FixState& s, const records::FixCondRecord& cond);

} // namespace olza::fixobs
