#pragma once
// The walks of the observation screen over the current TP's records: the running added distance
// of a pole chain and the point proposed for a new position.

#include "programs/profobs/context.h"

#include <string>

namespace olza::profobs {

// Walking back from position − 1: pole distances add up until a station or change point (its
// added distance ± the sum) or the TP record (its added distance ± the sum when it is a TP-point
// backsight); anything else gives no value. `extra` joins the sum; s is +1 outbound, −1 return.
double ProfRunningAdded(const ProfObsContext& c, int position, double extra, int s);

// The profile service's distance between two sightings from one set-up (angles ddd.mmss): 0 and
// the distance, or nonzero.
using ProfDistanceCalc = int (*)(double ha1, double va1, double sd1, double ha2, double va2, double sd2,
                                 double* dist);
// The added distance of a total-station change point observed without one: walking back from
// position − 1, the first station or change point with an added distance for which `calc`
// answers gives its added distance ± the distance; failing that, the TP record when it is a
// TP-point backsight with an added distance. No value when nothing gives one.
double ProfChangePointAdded(const ProfObsContext& c, int position, double ha, double va, double sd, int s,
                            ProfDistanceCalc calc);

struct ProfProposal {
    std::u16string name;
    double added = records::kProfNoValue;
    bool any = false;
};
// The point offered at a new position: the next grid point, the default station after the last
// observed one (outbound), or the return-run target before the first marked one.
ProfProposal ProfPropose(ProfObsContext& c, int position);

} // namespace olza::profobs
