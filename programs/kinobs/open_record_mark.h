#pragma once
// The work record a run of the rover has open, marked in the program's settings (and kept in the
// site's backup at once) from the moment the run opens or creates it until the run ends: a run
// killed before its end leaves the mark, and the next start without a work record goes on in that
// record, when it is the same day's, instead of opening a second one.

namespace olza::kinobs {

// The part a killed run of the program left open today, when it is still a work record of the
// program in this format; else 0 (and the stale mark is taken away).
int KilledRunRecord(int programNo);
// The run has `part` open (0: it has none, the run ended).
void MarkOpenRecord(int programNo, int part);

} // namespace olza::kinobs
