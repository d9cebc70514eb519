#pragma once
// The set accuracy check of a 350 station: the four accuracy figures of its sets (observation
// difference, double-angle difference, index difference, distance difference) worked out from the
// current station's table and compared with the route's limits, with the texts the check shows.

#include "common/records/setobs_records.h"

#include <string>
#include <utility>
#include <vector>

namespace olza::setobs {

struct AccuracyFigures {
    bool computed = false; // false: a half-set lacks its backsight or foresight record
    int sets = 1;
    int observation = 0; // arc-seconds, signed with 1 set, within -999..999
    int doubleAngle = 0; // arc-seconds, 2 sets only
    int index = 0;       // arc-seconds
    bool hasDistance = false;
    int distance = 0;                      // mm, at most 999
    double d1 = 0, d2 = 0, s1 = 0, s2 = 0; // radians: set differences and double angles
    double backsightConstant = 0, foresightConstant = 0;
};

// Over the current station's table, the route conditions' set count, the vertical-zero setting
// and the "AngHoho" rounding.
AccuracyFigures ComputeAccuracy();

// Whole arc-seconds of an angle (rounded by "AngHoho"), limited to -999..999.
int AccuracySeconds(double radians);
// The two slope distances of one record apart, in whole mm, at most 999.
int DistanceDifferenceMm(const records::ObservationRecord& r);
// The index constant of a face-left and a face-right vertical reading (ddd.mmss), in radians,
// within one turn when the vertical zero is at the horizon (mode 1).
double IndexConstant(double vaLeft, double vaRight, int verticalZeroMode);
// An angle as the checks show it (ddd-mm-ss).
std::u16string AngleText(double radians);

// The dialog's texts by control id: the limits, labels and row titles always; the figures and
// their judgements when they were computed.
std::vector<std::pair<int, std::u16string>> AccuracyTexts(const AccuracyFigures& f,
                                                          const records::RouteConditionsRecord& conditions);

} // namespace olza::setobs
