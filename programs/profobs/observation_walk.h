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

struct ProfProposal {
    std::u16string name;
    double added = records::kProfNoValue;
    bool any = false;
};
// The point offered at a new position: the next grid point, the default station after the last
// observed one (outbound), or the return-run target before the first marked one.
ProfProposal ProfPropose(ProfObsContext& c, int position);

} // namespace olza::profobs
