#pragma once
// 351: which face-left reading of the station a face-right reading belongs to, so that the
// surveyor need not key the point number twice. The reading, reduced to face left, is compared
// with the stored face-left readings within the two tolerances ("AutoH", "AutoV").

#include "programs/setobs-common/observation_table.h"

#include <vector>

namespace olza::setobs {

inline constexpr int kDiscriminationMaxTolerance = 480; // seconds
inline constexpr int kDiscriminationMaxCandidates = 100;
inline constexpr int kDiscriminationMaxMatches = 99;

struct DiscriminationConditions {
    int verticalZeroMode = 0;                            // 1 horizon zero, 0 zenith zero
    int horizontalSeconds = kDiscriminationMaxTolerance; // never 0: a setting of 0 is the maximum
    int verticalSeconds = kDiscriminationMaxTolerance;
};

struct Discrimination {
    bool found = false;
    int chosen = -1; // table index
    bool moreThanOne = false;
    std::vector<int> matches; // table indexes, in table order, at most 99
};

// A stored tolerance: 0, missing or out of range acts as the maximum.
int DiscriminationTolerance(int stored);
// The instrument's vertical zero and both settings, as the observation screen loads them.
DiscriminationConditions LoadDiscriminationConditions();

// ha, va: the face-right reading in ddd.mmss. Nothing is found for a face-left reading.
Discrimination Discriminate(const ObservationTable& table, const DiscriminationConditions& c, double ha,
                            double va);

} // namespace olza::setobs
