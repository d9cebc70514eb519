/*
 * Keeps the step tables and screen texts of the side methods as constants and picks them by method
 * code or field group. The spans and text pointers returned refer to static data, so they stay
 * valid for callers.
 */
#include "programs/boundobs/side_steps.h"

#include "common/records/bound_records.h"

namespace olza::boundobs {

namespace {

constexpr SideStep kTwoSides[] = {{u"Ａ点観測", StepFields::Group1, false, true, 2},
                                  {u"Ｂ点観測", StepFields::Group2, true, false, 2}};
constexpr SideStep kDirect[] = {{u"Ｂ点観測", StepFields::Group1, false, false, 2}};
// The station step takes no distances; its 0 makes the screen ignore distance results there.
// FieldsComplete and the focus tables of the screen count on this order of steps.
constexpr SideStep kEccentric[] = {{u"Ａ点観測", StepFields::Group1, false, true, 2},
                                   {u"偏心点観測", StepFields::Group2, true, true, 2},
                                   {u"器械点観測", StepFields::StationAngle, true, true, 0},
                                   {u"Ｂ点観測", StepFields::Group4, true, false, 2}};
constexpr SideStep kTape[] = {{u"テープ観測データ", StepFields::Tape, false, false, 0}};

} // namespace

std::span<const SideStep> StepsOf(int method) {
    switch (method) {
    case records::kSideTwoSides:
        return kTwoSides;
    case records::kSideEccentric:
        return kEccentric;
    case records::kSideTape:
        return kTape;
    default:
        return kDirect;
    }
}

const char16_t* MethodCaption(int method) {
    switch (method) {
    case records::kSideTwoSides:
        return u"２辺夾角観測";
    case records::kSideEccentric:
        return u"相互偏心観測";
    case records::kSideTape:
        return u"テープ観測";
    default:
        return u"直接観測";
    }
}

StepLabels LabelsOf(StepFields fields) {
    switch (fields) {
    case StepFields::StationAngle:
        return {{u"水平角", u"", u"", u""}};
    case StepFields::Tape:
        return {{u"A点標高", u"B点標高", u"気温", u"距離"}};
    // The three sighting groups share one set of labels.
    default:
        return {{u"水平角", u"鉛直角", u"斜距離1", u"斜距離2"}};
    }
}

} // namespace olza::boundobs
