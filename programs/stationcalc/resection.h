#pragma once
// The free-station resection from the stored known-point observations: the input of the
// coordinate-geometry library built with the rounding settings, its preconditions, and the
// result checked, rounded and clamped for the result and residual screens.

#include "programs/stationcalc/station_work.h"

#include "libs/cogokit/cogokit.h"
#include "libs/formkit/survey_rounding.h"

#include <array>
#include <string>
#include <vector>

namespace olza::stationcalc {

// A result field that is not available.
inline constexpr double kNotAvailable = 1e-37;

struct Resection {
    NSTNResult station{};
    std::array<NSTNResidual, records::kStationMaxKnownPoints> residuals{};
    // What each known point entered with (bit 0 XY, bit 1 Z), in observation order.
    std::array<uint16_t, records::kStationMaxKnownPoints> pointFlags{};
    std::array<bool, records::kStationMaxKnownPoints> withDistance{};
    int count = 0;
};

// The instrument calls the computation makes; tests put their own.
struct InstrumentCalls {
    int (*xchgV0Dir)(int seconds); // to zenith angle
    double (*calcHD)(double sd, double sinZ, double sin2Z);
    double (*calcVD)(double sd, double sinZ, double cosZ);
};
InstrumentCalls& Instrument();

// 0 with the result; 1 fewer than 2 points, 2 two points without both distances, 3 a known
// point without the coordinates it needs, 4 an observation read under another vertical-zero
// setting than the instrument's now, -1 a failed or out-of-range computation. On failure
// `message` holds the box's text (captioned "エラー").
// Over given observations, their known points from `knownPoint` (flags 0: missing).
int ComputeResection(const formkit::RoundingSettings& k, const std::vector<KnownPointObservation>& list,
                     NCogoPoint (*knownPoint)(const KnownPointObservation&), Resection* out,
                     std::u16string* message);
// X, Y (and Z for an elevation point) of the observation's point from the coordinate list.
NCogoPoint ListedKnownPoint(const KnownPointObservation& o);
// The work's observations against the coordinate list.
inline int ComputeResection(const StationWork& work, Resection* out, std::u16string* message) {
    std::vector<KnownPointObservation> list;
    for (int i = 0; i < work.count(); ++i)
        list.push_back(work.ReadKnownPoint(i));
    return ComputeResection(work.rounding, list, ListedKnownPoint, out, message);
}

// The checked result made ready to show: Z dropped without bit 1, coordinates rounded, the σ
// clamped to ±999.999, and withheld for n = 2 or n = 3 with fewer than 2 distances.
void FinishResult(const formkit::RoundingSettings& k, int n, int withDistance, NSTNResult* result);

// The name of point `number` in the coordinate list, trailing blanks dropped; empty when absent.
std::u16string KnownPointName(int number);

// The angle residual (1/16") as shown: whole seconds, ddd.mmss.
double ResidualDms(int32_t sixteenths);

} // namespace olza::stationcalc
