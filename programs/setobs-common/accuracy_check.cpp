/*
 * Works out how well the half-sets of a station agree and turns the figures into dialog texts.
 * ComputeAccuracy reads a backsight and a foresight record per half-set, forms the angle between
 * them and compares the half-sets. AccuracyTexts then sets the figures against the route's limits.
 * Both go by AccuracyFigures::sets and computed: without computed, the figures are unset and must
 * not be shown.
 */
#include "programs/setobs-common/accuracy_check.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/observation_table_internal.h"
#include "programs/setobs-common/route_conditions.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/setobs_resource.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace olza::setobs {

namespace {

constexpr int kCap = 999;

using table_detail::Radians;

double Rounded3(double v) {
    Calc_marrtn(3, 1, &v);
    return v;
}

} // namespace

std::u16string AngleText(double radians) {
    WCHAR text[128] = {};
    Calc_angpr(radians, 9, 0, 1, text);
    return text;
}

int DistanceDifferenceMm(const ObservationRecord& r) {
    // Both distances are rounded to three decimals before subtracting. The second rounding is
    // needed because the cast truncates: a difference of 5 mm may come out as 4.999... and would
    // become 4.
    double mm = std::fabs(Rounded3(r.sd1) - Rounded3(r.sd2)) * 1000.0;
    Calc_marrtn(0, 1, &mm);
    return std::min(static_cast<int>(mm), kCap);
}

double IndexConstant(double vaLeft, double vaRight, int verticalZeroMode) {
    double c = Radians(vaLeft) + Radians(vaRight);
    // In mode 1 the sum can pass a full turn: 350° and 190° give 540°, brought back to 180°. In
    // other modes the plain sum stays, so 90° and 270° give 360°.
    if (verticalZeroMode == 1)
        Calc_radnorm(&c);
    return c;
}

int AccuracySeconds(double radians) {
    // Rounds the angle by the user's setting first, then the seconds to a whole number, so the
    // cast does not lose one. The sign survives the limit: -1200 becomes -999.
    Calc_angmar(0, GetIntJkn(u"AngHoho"), &radians);
    Calc_raddeg(&radians);
    double seconds = radians * 3600.0;
    Calc_marrtn(0, 1, &seconds);
    return std::clamp(static_cast<int>(seconds), -kCap, kCap);
}

AccuracyFigures ComputeAccuracy() {
    const Context& c = Ctx();
    const ObservationTable& t = Table();
    AccuracyFigures f;
    f.sets = c.conditions.sets == 2 ? 2 : 1;
    // Two half-sets make one set.
    const int halfSets = f.sets == 2 ? 4 : 2;
    // Entry 1 supplies the foresight point, so at least two entries are needed. This and the
    // return in the loop below leave computed false but sets filled, which AccuracyTexts still
    // uses.
    if (t.count < 2)
        return f;
    const int foresightPoint = t.entries[1].point;

    ObservationRecord backsight[4], foresight[4];
    for (int i = 0; i < halfSets; ++i) {
        const int b = CtrlBacksightOf(i);
        const int s = CtrlForesightOf(foresightPoint, i);
        // Every half-set must have both records; one missing or unreadable record ends the check
        // without figures.
        if (b < 0 || s < 0 || ReadObservationRecordAt(b, &backsight[i]) != 1 ||
            ReadObservationRecordAt(s, &foresight[i]) != 1)
            return f;
    }
    const int rounding = GetIntJkn(u"AngHoho");
    double a[4] = {};
    for (int i = 0; i < halfSets; ++i) {
        a[i] = Radians(foresight[i].ha) - Radians(backsight[i].ha);
        Calc_angmar(0, rounding, &a[i]);
        // Brings each angle to within half a turn of the first, so angles on either side of zero
        // compare properly. With a[0] = 359°59'50" and a[1] = 0°00'05", a[1] becomes 360°00'05"
        // and the difference is -15", not almost a full turn.
        if (i > 0 && a[0] - a[i] > kPi)
            a[i] += 2 * kPi;
        else if (i > 0 && a[0] - a[i] < -kPi)
            a[i] -= 2 * kPi;
    }

    // Index constants of set 1.
    const int zero = TSLINKGetCnfMode(10);
    // Uses half-sets 0 and 1 only, also when two sets were observed.
    const double bc = IndexConstant(backsight[0].va, backsight[1].va, zero);
    const double fc = IndexConstant(foresight[0].va, foresight[1].va, zero);
    f.backsightConstant = bc;
    f.foresightConstant = fc;
    f.index = AccuracySeconds(std::max(bc, fc) - std::min(bc, fc));

    // Distances of the foresight only. With one flagged record its own readings count: the
    // other record's fields hold nothing measured.
    const ObservationRecord& r = foresight[0];
    const ObservationRecord& l = foresight[1];
    f.hasDistance = r.distanceFlag != 0 || l.distanceFlag != 0;
    if (f.hasDistance && r.distanceFlag != 0 && l.distanceFlag != 0) {
        // The spread of all four readings counts: 10.001, 10.003, 10.002 and 10.006 give 5 mm.
        const double v[4] = {Rounded3(r.sd1), Rounded3(r.sd2), Rounded3(l.sd1), Rounded3(l.sd2)};
        double mm = (*std::max_element(v, v + 4) - *std::min_element(v, v + 4)) * 1000.0;
        Calc_marrtn(0, 1, &mm);
        f.distance = std::min(static_cast<int>(mm), kCap);
    } else if (f.hasDistance) {
        f.distance = DistanceDifferenceMm(r.distanceFlag != 0 ? r : l);
    }

    f.d1 = a[0] - a[1];
    if (f.sets == 2) {
        // Set 2 is taken in reverse order, a[3] answering to a[0]. With seconds 10, 0, 5 and 8
        // over 45°00', d1 is 10" and d2 is 3", so the observation figure is 7"; the sums 90°00'10"
        // and 90°00'13" give a double-angle figure of 3".
        f.d2 = a[3] - a[2];
        f.observation = AccuracySeconds(std::max(f.d1, f.d2) - std::min(f.d1, f.d2));
        f.s1 = a[0] + a[1];
        f.s2 = a[3] + a[2];
        f.doubleAngle = AccuracySeconds(std::max(f.s1, f.s2) - std::min(f.s1, f.s2));
    } else {
        // With one set the difference itself is the figure and may be negative, which is why
        // AccuracyTexts compares its absolute value.
        f.observation = AccuracySeconds(f.d1);
    }
    f.computed = true;
    return f;
}

std::vector<std::pair<int, std::u16string>> AccuracyTexts(const AccuracyFigures& f,
                                                          const records::RouteConditionsRecord& conditions) {
    // Dashes fill the double-angle fields when there is one set, as that figure needs two.
    const bool two = f.sets == 2;
    std::vector<std::pair<int, std::u16string>> out = {
        {IDC_AC_OBSERVATION_LIMIT, format(u"%d”", conditions.observationLimit)},
        {IDC_AC_DOUBLE_LIMIT, two ? format(u"%d”", conditions.doubleAngleLimit) : u"---”"},
        {IDC_AC_INDEX_LIMIT, format(u"%d”", conditions.constantLimit)},
        {IDC_AC_DISTANCE_LIMIT, format(u"%dmm", conditions.distanceLimit)},
        {IDC_AC_KIND, conditions.observationClass < 2 ? kObservationKinds[conditions.observationClass] : u""},
        {IDC_AC_GRADE, conditions.accuracyClass < 6 ? kSurveyGrades[conditions.accuracyClass] : u""},
        {IDC_AC_DIFFERENCE_LABEL, two ? u"観測差" : u"較差"},
    };
    if (!f.computed)
        return out;
    // A figure equal to its limit still passes; the cross appears only above it.
    const auto mark = [](bool over) { return std::u16string(over ? u"×" : u"○"); };
    out.insert(out.end(),
               {
                   {IDC_AC_OBSERVATION, format(u"%3d”", f.observation)},
                   {IDC_AC_OBSERVATION_MARK, mark(conditions.observationLimit < std::abs(f.observation))},
                   {IDC_AC_INDEX, format(u"%3d”", f.index)},
                   {IDC_AC_INDEX_MARK, mark(conditions.constantLimit < f.index)},
                   {IDC_AC_BACKSIGHT_CONSTANT, AngleText(f.backsightConstant)},
                   {IDC_AC_FORESIGHT_CONSTANT, AngleText(f.foresightConstant)},
               });
    if (f.hasDistance) {
        out.emplace_back(IDC_AC_DISTANCE, format(u"%3dmm", f.distance));
        out.emplace_back(IDC_AC_DISTANCE_MARK, mark(conditions.distanceLimit < f.distance));
    } else {
        out.emplace_back(IDC_AC_DISTANCE, u"---mm");
        out.emplace_back(IDC_AC_DISTANCE_MARK, u"--");
    }
    if (two) {
        out.insert(out.end(), {
                                  {IDC_AC_DOUBLE, format(u"%3d”", f.doubleAngle)},
                                  {IDC_AC_DOUBLE_MARK, mark(conditions.doubleAngleLimit < f.doubleAngle)},
                                  {IDC_AC_SET1_DIFFERENCE, AngleText(f.d1)},
                                  {IDC_AC_SET2_DIFFERENCE, AngleText(f.d2)},
                                  {IDC_AC_SET1_DOUBLE, AngleText(f.s1)},
                                  {IDC_AC_SET2_DOUBLE, AngleText(f.s2)},
                              });
    } else {
        out.emplace_back(IDC_AC_DOUBLE, u"---”");
        out.emplace_back(IDC_AC_DOUBLE_MARK, u"--");
    }
    return out;
}

} // namespace olza::setobs
