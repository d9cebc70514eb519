#pragma once
// The work record of a stakeout in the survey data store: loading, creating, the set-up record
// of the root, the stake list of the first child and the observations of the second.
//
// Every write reports its failure (nonzero); the caller shows the write-error box and stays.
// A list save fills the new stake-point node before the old one is unlinked, so a failure keeps
// the stored list as it was.

#include "programs/stake-common/stake_state.h"

namespace olza::stake {

// Resets the state and loads work record `workRecord` (0: a fresh start). -1 after the version
// box for a work record of another layout version.
int StakeLoadWork(int programNo, const char16_t* title, int workRecord);
// Stores the entry (a new work record at the lowest free number); 0, or 1 when the store refuses.
int StakeCreateWork(const StakeEntry& entry);
// Keeps the record and writes it (creation time stamped on its first write); saves "ModeD3".
int StakeWriteSetup(const StakeSetupRecord* record);
// Stamps the end time into the stored set-up record once.
int StakeStampEndTime();
int StakeEnsureNodes();

int StakeGetRecord(int index, StakeRecord* out);
int StakeSetRecord(int index, const StakeRecord* record);
int StakeFindByNumber(int number);
int StakeListCount();
void StakeClearList();
void StakeSetCurrent(int index);
int StakeGetCurrent();

int StakeWriteRecord(int index);
int StakeRewriteList();
int StakeAddObservation(const StakeRecord* record);
int StakeObservationCount();

} // namespace olza::stake
