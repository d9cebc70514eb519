#pragma once
// A stored side turned into its observed distance, reduced to the plane of the coordinates, and
// judged against the distance between the coordinates of A and B with the tolerance S/n.

#include "common/records/bound_records.h"

#include <string>

namespace olza::boundobs {

// The conditions in force and the instrument's vertical-angle convention.
struct Reduction {
    records::BoundConditions conditions;
    bool horizonZero = false; // vertical angles counted from the horizon (else from the zenith)
};

// Sea level (H ≠ 0) then the scale factor (k > 0), each rounded to 3 decimals.
double ReduceDistance(double scaleFactor, double meanElevation, double horizontal);
// The horizontal part of a slope distance (v in radians), reduced.
double SlopeToReduced(const Reduction& r, double v, double slope);
// The mean of two slope distances (rounded to 3 decimals), reduced.
double MeanReducedDistance(const Reduction& r, double sd1, double sd2, double v);

double TwoSideDistance(const Reduction& r, const records::SideRecord& side);
double EccentricSideDistance(const Reduction& r, const records::SideRecord& side);
double TapeSideDistance(const Reduction& r, const records::SideRecord& side);
// The observed distance of the side's method; 0 for a method code other than 1 to 4.
double ObservedDistance(const Reduction& r, const records::SideRecord& side);

struct Judgement {
    double observed = 0;
    bool coordinates = false; // both A and B have X and Y
    double computed = 0;      // m
    double difference = 0;    // mm, whole
    double tolerance = 0;     // mm, not rounded
    bool ok = false;
    // The texts of the result screen: computed, observed, difference, tolerance, judgement.
    std::u16string computedText, observedText, differenceText, toleranceText, verdict;
};

// Point number → X, Y: 0 found, else 1 with 0, 0.
using PointLookup = int (*)(int number, double* x, double* y);
Judgement JudgeSide(const Reduction& r, const records::SideRecord& side, PointLookup lookup);

} // namespace olza::boundobs
