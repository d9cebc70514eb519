#include "programs/setobs-common/field_rules.h"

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
    r->distanceFlag = r->distanceFlag != 0 && (r->sd1 > 0 || r->sd2 > 0) ? 1 : 0;
}

} // namespace olza::setobs
