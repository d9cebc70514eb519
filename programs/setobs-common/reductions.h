#pragma once
// The numeric core of both programs: slope distances reduced to the ellipsoid with the scale
// factor, an observation's horizontal and vertical distance, the observed point's coordinates,
// the distance checks, the face of a vertical angle, angle wrapping, the accuracy classes of
// 351 and 352, and the stepping of point names. Angles in records are ddd.mmss, distances metres.

#include "programs/setobs-common/context.h"

#include <string>

namespace olza::setobs {

inline constexpr double kEarthRadius = 6370000.0;

// With the current station's scale factor and elevation.
double ReduceDistance(double d);
// Vertical zero mode 1 is the horizon; every other mode is the zenith. The distance is rounded
// by the "DisHoho" method.
double HorizontalFromSlopeIn(int verticalZeroMode, double k, double h, double v, double s);
// The same with the instrument's vertical zero mode asked now.
double HorizontalFromSlope(double k, double h, double v, double s);
// Both distances 0 without a slope distance.
void ReduceObservation(const ObservationRecord& r, double* horizontal, double* vertical);

// 350: from the station towards the backsight.
void PointCoordinates(double sx, double sy, double bx, double by, const ObservationRecord& r, double* x,
                      double* y);
// 351, 352: with the station, its height and the backsight of the context.
void PointCoordinates(const ObservationRecord& r, double* x, double* y, double* z);

// 1 with the coordinate distance, the observed distance and their difference when the check
// applies (a first backsight reading with a distance between two points with coordinates).
int BacksightDistanceCheck(const ObservationRecord& r, double* coordinate, double* observed,
                           double* difference);
// 351, 352: 1 with the difference for a face-left check point with a distance.
int CheckPointDistance(const ObservationRecord& r, double* difference);
// 351, 352: 0 when a face-left point is at least as far as the face-left backsight.
int DistanceOrderOk(const ObservationRecord& r);

// 1 on face left; v in degrees or ddd.mmss.
int IsFaceLeftIn(int verticalZeroMode, double v);
int IsFaceLeft(double v);
// b moved by one turn at most so that it lies within half a turn of a.
void WrapNear(double a, double* b);

// 351, 352: the class of the current station (0..5 fill the table values; any other index is
// kept alone).
void SelectAccuracyClass(int index);
AccuracyClass CopyAccuracyClass();

// 0 with the prefix and the trailing number text, -1 when the name ends in no number.
int SplitTrailingNumber(const std::u16string& name, std::u16string* prefix, std::u16string* number);
// Steps the point number and the name's trailing number; -1 when the number would leave 1..99999.
int StepPointName(int step, int* pointNo, std::u16string* name);
// 0 with the coordinate list's name (blanks at the end dropped), 1 with an empty name.
int PointName(int pointNo, std::u16string* name);
// The same name as a value, empty when the point is not in the list.
inline std::u16string PointNameOf(int pointNo) {
    std::u16string name;
    PointName(pointNo, &name);
    return name;
}

} // namespace olza::setobs
