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

// What the data selection needs of a stored data set, read through its own cache slot: root
// items 1 and 2, whether it has a check point and whether every one is complete (reading stops at
// the first that is not). false when a root item is missing.
struct FixDataSummary {
    int mode = 0, ref = 0;
    bool hasPoints = false, allComplete = true;
};
bool FixSummarizeData(int number, FixDataSummary* out);

void FixWriteCondSafety(const FixState& s, const records::FixCondRecord& cond);

} // namespace olza::fixobs
