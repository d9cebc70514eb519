#pragma once
// The known point of the VRS and RTK base commands in memory and in the program's settings.

#include <cstdint>

namespace olza::satplot {

struct GnssBaseRecord {
    int32_t kind = -1; // -1 none, 0 geodetic (the settings' datum), 2 plane rectangular
    double first = 0.0, second = 0.0, height = 0.0;
};

// The settings' key prefix of a sub-command ("HeiVrsBas", "HeiRtkBas"); null for the others.
const char16_t* BaseKeyPrefix(int subCommand);
// Kind from key 0 (missing: -1), the values from keys 1 to 3 only when the kind is 0 or more.
GnssBaseRecord LoadBase(int subCommand);
// First, second, height, then the kind; nothing for a sub-command without a set.
void SaveBase(int subCommand, const GnssBaseRecord& r);

} // namespace olza::satplot
