#pragma once
// What the two pickers of the observation compute: the observed point nearest an added
// distance (146) and the rows of the current TP's observations with their running added
// distance (137).

#include "programs/profobs/context.h"

#include <string>
#include <vector>

namespace olza::profobs {

struct ProfFound {
    std::u16string name;
    double added = records::kProfNoValue;
};

// Of the current run's stations and change points with a name, the one nearest the target; the
// later one of two equally near. 1 when the run has no observation, 2 when none is a candidate.
int ProfFindNearest(ProfObsContext& c, double target, ProfFound* found);

struct ProfObsRow {
    std::u16string name, added, method, type;
};
// One row per observation of the current TP (positions 1 on).
std::vector<ProfObsRow> ProfObservationRows(ProfObsContext& c);

} // namespace olza::profobs
