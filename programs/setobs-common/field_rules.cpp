/*
 * Brings an observation record into the form in which it is stored, and tells whether a candidate
 * would change a stored one. SameReading runs the candidate through ApplyFieldRules first, so
 * values the rules would clear do not count as differences.
 */
#include "programs/setobs-common/field_rules.h"

#include <cmath>
#include <cstring>

namespace olza::setobs {

void ApplyFieldRules(records::ObservationRecord* r, bool control) {
    if (r->setIndex != 0) {
        r->targetHeight = 0;
        r->prismConstant = 0;
        r->signClass = 0;
        r->materialClass = 0;
    }
    const int sighted = control ? records::kCtrlForesight : records::kSpurPoint;
    if (r->kind != sighted) {
        r->signClass = 0;
        r->materialClass = 0;
    }
    // 350 measures distances in the first set pair only.
    if (control && r->setIndex >= 2)
        r->distanceFlag = 0;
    if (r->distanceFlag == 0) {
        r->sd1 = 0;
        r->sd2 = 0;
    }
    // Runs after the clearing above and reduces the flag to 0 or 1: a flag of 1 with both
    // distances 0 becomes 0.
    r->distanceFlag = r->distanceFlag != 0 && (r->sd1 > 0 || r->sd2 > 0) ? 1 : 0;
}

bool SameReading(const records::ObservationRecord& stored, records::ObservationRecord candidate,
                 bool control) {
    // The candidate is passed by value, so the caller's record stays as it was.
    ApplyFieldRules(&candidate, control);
    // The comparison is strict: 12.3454 matches 12.345 within 5e-4, 12.346 does not. A NaN matches
    // nothing, so such a reading counts as changed.
    auto near = [](double a, double b, double within) { return std::fabs(a - b) < within; };
    return candidate.kind == stored.kind && candidate.setIndex == stored.setIndex &&
           candidate.pointType == stored.pointType && candidate.pointNo == stored.pointNo &&
           candidate.distanceFlag == stored.distanceFlag && candidate.signClass == stored.signClass &&
           candidate.materialClass == stored.materialClass && candidate.source == stored.source &&
           near(candidate.targetHeight, stored.targetHeight, 5e-4) && near(candidate.ha, stored.ha, 1e-6) &&
           near(candidate.va, stored.va, 1e-6) && near(candidate.sd1, stored.sd1, 5e-4) &&
           near(candidate.sd2, stored.sd2, 5e-4) &&
           std::memcmp(candidate.remark, stored.remark, sizeof stored.remark) == 0;
}

} // namespace olza::setobs
