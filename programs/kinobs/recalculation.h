#pragma once
// The recalculation of a stored work record, one step at a time: every base station used and
// every observation stored under it; an observation that counts as a registered point gets its
// plane coordinates computed again with the present datum, zone and rounding and written into the
// coordinate list. A record that cannot be read, or a point that cannot be written, is skipped and
// counted, so the walk always ends.

#include "programs/gnss-common/pos_convert.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace olza::kinobs {

class RoverWork;

struct RecalcStep {
    enum Kind { kDone, kBase, kObservation, kSkipped };
    RecalcStep() = default;
    explicit RecalcStep(Kind k, int32_t p = 0, std::u16string n = {})
        : kind(k), point(p), name(std::move(n)) {}
    Kind kind = kDone;
    int32_t point = 0; // the base (kBase) or the observed point
    std::u16string name;
    // The new plane X, Y and elevation; none for an observation that is not recalculated.
    std::optional<double> x, y, elevation;
};

class Recalculation {
public:
    Recalculation(RoverWork& work, const gnsscommon::GeoSetting& geo, int rounding);
    RecalcStep Step();
    int Skipped() const { return m_skipped; }

private:
    RecalcStep NextBase();
    RecalcStep NextObservation();

    RoverWork& m_work;
    gnsscommon::GeoSetting m_geo;
    int m_rounding;
    bool m_inBase = false;
    int m_base = 0, m_observation = 0;
    int m_skipped = 0;
};

} // namespace olza::kinobs
