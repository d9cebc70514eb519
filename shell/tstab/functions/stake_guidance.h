#pragma once
// The stakeout guidance as the external-device link reads it ("?SOD", "@?MOV", "#J"): the seven
// values the turning and guidance pages publish, in the record's order (remaining angle ddd.mmss,
// left/right, forward/back, up/down, signed remaining angle ddd.mmss, vertical and horizontal
// distance differences in metres), all 0 while nothing is published.

#include "shell/tstab/ts_shared.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace olza::tstab {

struct StakeGuidance {
    bool valid = false;
    std::array<double, 7> values{};
};

inline StakeGuidance ReadStakeGuidance() {
    StakeGuidance g;
    double values[7] = {};
    g.valid = GetStakeGuide(values) != 0;
    if (g.valid)
        std::copy(std::begin(values), std::end(values), g.values.begin());
    return g;
}

} // namespace olza::tstab
