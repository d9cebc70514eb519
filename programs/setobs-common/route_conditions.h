#pragma once
// The observation conditions and accuracy limits of a control-point route by observation kind
// (0 図根多角, 1 細部図根) and survey grade (0..5 甲一 .. 乙三).

#include "common/records/setobs_records.h"

#include <string>

namespace olza::setobs {

inline constexpr const char16_t* kObservationKinds[2] = {u"図根多角", u"細部図根"};
inline constexpr const char16_t* kSurveyGrades[6] = {u"甲一", u"甲二", u"甲三", u"乙一", u"乙二", u"乙三"};

// The record with kind and grade set and its counts and limits from the table; a kind or grade
// outside the table keeps the record's values.
records::RouteConditionsRecord ConditionsFor(records::RouteConditionsRecord r, int kind, int grade);

// The texts of the route conditions screen, in label order: sets, vertical sets, distance sets,
// the difference label, and the four limits.
struct ConditionTexts {
    std::u16string sets, verticalSets, distanceSets, differenceLabel;
    std::u16string observationLimit, doubleAngleLimit, constantLimit, distanceLimit;
};
ConditionTexts TextsOf(const records::RouteConditionsRecord& r);

} // namespace olza::setobs
