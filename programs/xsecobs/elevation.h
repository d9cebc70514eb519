#pragma once
// The heights of a known point from the elevation observation: the instrument's axis from a
// sighted bench mark of known pile elevation, then the point either sighted or stood on.

namespace olza::xsecobs {

inline constexpr double kLowestHeight = -9999.999;
inline constexpr double kHighestHeight = 9999.999;

struct ElevationInputs {
    double bmElevation = 0;    // known pile elevation of the bench mark
    double bmTarget = 0;       // target height on it
    double bmVertical = 0;     // ddd.mmss
    double bmSlope = 0;
    bool sighted = true;       // the point sighted (else the instrument stands on it)
    double pileLength = 0;
    double height = 0;         // target height on the point, or the instrument height
    double vertical = 0;       // ddd.mmss, sighted only
    double slope = 0;          // sighted only
};

struct ElevationResult {
    double axis = 0;   // Hi
    double ground = 0; // 地盤高
    double pile = 0;   // 杭標高
};

// zenithZero: the vertical angle counts from the zenith (else from the horizon). Vertical
// differences are rounded with the height digits and method; ground and pile elevation are
// held within the fields' range of ±9999.999.
ElevationResult ComputeElevation(const ElevationInputs& in, bool zenithZero, int higKeta, int higHoho);

} // namespace olza::xsecobs
