#pragma once
// Ordinary levelling arithmetic, shared by the profile and the cross-section services: a total
// station carries a height through its axis, a level through its instrument height. A value of
// 999999998 or more (or NaN) has none, and anything computed from it has none either.

namespace profserv::levelling {

inline constexpr double kNoValue = 999999999.0;

inline bool HasValue(double v) {
    return v == v && v < 999999998.0 && v > -999999998.0;
}

double Plus(double a, double b);
double Minus(double a, double b);

// A total-station sight (zenith angle ddd.mmss, slope distance): its horizontal length SD·sin z
// and its rise SD·cos z.
struct Sight {
    double horizontal = kNoValue;
    double rise = kNoValue;
};
Sight TsSight(double zenithDms, double slope);

// Axis height of a total station: backsight point + target height − rise of the sight to it.
double TsAxis(double backsight, double target, double rise);
// Instrument height of a level: backsight point + staff reading.
double LevelInstrument(double backsight, double staff);
// Top of a sighted pile: axis + rise − target height.
double TsPointTop(double axis, double rise, double target);
// Top of a pile read on the staff: instrument height − reading.
double LevelPointTop(double instrument, double reading);

// Horizontal distance between two points sighted from one set-up: the law of cosines on their
// horizontal lengths and the difference of the horizontal angles (all ddd.mmss). False, and out
// unchanged, when a value is missing or a slope distance negative.
bool HorizontalBetween(double ha1, double va1, double sd1, double ha2, double va2, double sd2, double* out);

} // namespace profserv::levelling
