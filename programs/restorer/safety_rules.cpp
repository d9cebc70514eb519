/*
 * Chooses the family of rules for a data kind and builds the number and name texts used with them.
 */
#include "programs/restorer/safety_rules_internal.h"

#include <string>

namespace olza::restorer {

std::u16string NumberText(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

std::u16string RecoveryName(int n) {
    return u"復旧(" + NumberText(n) + u")";
}

std::unique_ptr<SafetyRules> MakeSafetyRules(int kind, RecoveryView& view) {
    switch (kind) {
    case 0:
    case 2:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return rules::MakeStationRules(kind, view);
    // Kinds 1 and 3 to 6 come here, and so does a number outside the table.
    default:
        return rules::MakeRunRules(kind, view);
    }
}

} // namespace olza::restorer
