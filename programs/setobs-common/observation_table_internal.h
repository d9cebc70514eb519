#pragma once
// The pieces of the observation tables that both programs' halves use; not for the screens.

#include "programs/setobs-common/observation_table.h"

#include "outside/mathkit/mathkit.h"

namespace olza::setobs::table_detail {

// ddd.mmss to radians; inline, so that the reductions need no table code (their fuzz harness
// builds without it).
inline double Radians(double dms) {
    Calc_dmsrad(&dms);
    return dms;
}
// The entry takes the record's kind and values (angles in radians).
void TakeValues(ObservationEntry& e, const ObservationRecord& r);
void ClearTable();
bool WriteInPlace(const ObservationEntry& e, const ObservationRecord& r);
// Writes the record for entry k by the entry's kind: in place when stored, inserted before the
// next entry's record (taking storedKind and the next sequence number), or appended to the node
// `nodeIndex`, which is made under the current station when missing. False when the store
// refused; then the table is unchanged.
bool WriteEntry(int k, ObservationRecord& r, int storedKind, int nodeIndex);
// The last entry of a reading kind with that point and index + 1 (after `last` back to 0), else
// the last with that point and index 0; -1 when none.
int NextReadingIndex(int point, int index, int last, bool (*reading)(int kind));
// The last entry the predicate holds for, -1 when none.
template <typename Pred>
int LastEntry(Pred pred) {
    const ObservationTable& t = Table();
    int found = -1;
    for (int k = 0; k < t.count; ++k)
        if (pred(t.entries[static_cast<size_t>(k)]))
            found = k;
    return found;
}
// StoreObservation of 351 and 352.
int StoreSpurObservation(int slot, int k, ObservationRecord r);

} // namespace olza::setobs::table_detail
