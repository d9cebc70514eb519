#pragma once
// The guidance of the measuring screen, worked out from one reading: the rows of differences
// with their direction codes and texts, the acceptance of a result, and the mark of the target
// figure with its zoom. No drawing and no instrument calls here, so each rule is tested alone.

#include <string>

namespace olza::stake {

inline constexpr double kGuideNone = 1e-37;
inline constexpr int kGuideRows = 6; // αHA, αHD, αVD, lateral, longitudinal, vertical

// A reading against the current target.
struct GuideReading {
    bool link1 = false;     // link kind 1 turns the lateral and longitudinal sense
    int d = -1;             // rounded target angle − HA in [0, 1296000), -1: no angle
    double hd = kGuideNone; // measured horizontal distance
    double vd = kGuideNone; // measured height difference
    double targetHd = 0;
    double targetVd = kGuideNone; // none in a 2D stakeout
    int decimals = 3;
};

// The six rows; a row whose inputs are missing keeps what it had (code -1 before the first).
struct GuideRows {
    int code[kGuideRows] = {-1, -1, -1, -1, -1, -1};
    std::u16string text[kGuideRows];
    double lateral = kGuideNone, longitudinal = kGuideNone, vertical = kGuideNone;
};

// Value rounded by the guidance rule to the given decimals.
double GuideRound(int decimals, double value);
// Distance text of |value|: three decimals in 8 characters, the last digit blank with 2 decimals.
std::u16string GuideDistText(double value, int decimals);
// Updates the rows from one reading.
void GuideUpdate(const GuideReading& r, GuideRows* rows);
// Lateral and longitudinal differences of a reading (guidance rule); false without angle or HD.
bool GuideDifferences(const GuideReading& r, double* lateral, double* longitudinal);
// A result is accepted when its radial miss is strictly inside the tolerance (metres).
bool GuideAccepted(const GuideReading& r, double tolerance);

// The mark on the target figure: zoom 0..2 with its offset in pixels, 3 beyond the figure.
struct GuideMark {
    int zoom = 3;
    int dx = 0, dy = 0;
};
// r is the figure's ring unit in pixels; false (mark unchanged) without angle or HD.
bool GuideMarkOf(const GuideReading& r, int unit, GuideMark* mark);
// The three ring labels of a zoom level.
const char16_t* GuideRingLabel(int zoom, int ring);

} // namespace olza::stake
