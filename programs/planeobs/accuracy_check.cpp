/*
 * Judges a plane survey's observations at one instrument station against per-type tolerances and
 * returns display rows with a mark, row counts and extremes of the vertical index sum. The first
 * backsight of face step 0 is the reference and makes the leading row; each target entry of face
 * step 0 then makes one row, looking up its own later steps and the matching backsights. Row
 * counts and trackers share one layout: slot 0 covers all types and slots 1 to 4 hold types 0 to
 * 3. The trackers must have their starting bounds before the backsight row is built, because that
 * row already feeds them.
 */
#include "programs/planeobs/accuracy_check.h"

#include "programs/planeobs/angles.h"
#include "programs/planeobs/obs_math.h"

#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace olza::planeobs {

namespace {

int Clamp999(int v) {
    return std::clamp(v, -999, 999);
}

double Round(double v, int decimals) {
    Calc_marrtn(static_cast<int16_t>(decimals), 1, &v);
    return v;
}

// The first backsight entry of the step, and the point's own entry of the step.
const CheckEntry* BacksightAt(const CheckInput& in, int step) {
    for (const CheckEntry& e : in.entries)
        if (e.kind == kKindBacksight && e.faceStep == step)
            return &e;
    return nullptr;
}

// Type and number must both match, so equal point numbers under different types stay separate
// points. Returns null when the step has no such entry, which the caller turns into an incomplete
// row.
const CheckEntry* TargetAt(const CheckInput& in, const CheckEntry& t, int step) {
    for (const CheckEntry& e : in.entries)
        if (e.kind == kKindTarget && e.faceStep == step && e.type == t.type && e.pointNo == t.pointNo)
            return &e;
    return nullptr;
}

// Adds the vertical angles of the two faces. Only mode 1 passes the sum through Calc_radnorm; in
// other modes 90° and 270° give the plain sum 2π.
double IndexSum(const CheckInput& in, const CheckEntry& a, const CheckEntry& b) {
    double sum = Radians(a.va) + Radians(b.va);
    if (in.verticalZeroMode == 1)
        Calc_radnorm(&sum);
    return sum;
}

// Ties are treated differently on the two sides: if points 1 and 2 give the same sum in that
// order, the smallest names point 2 and the largest names point 1.
void Track(IndexTracker& t, double sum, int pointNo) {
    if (sum <= t.smallest) {
        t.smallest = sum;
        t.smallestPoint = pointNo;
    }
    if (sum > t.largest) {
        t.largest = sum;
        t.largestPoint = pointNo;
    }
}

// Passes or fails one test; a failure stays.
void Test(bool& tested, bool& failed, int value, int tolerance) {
    // A tolerance of zero or less switches the test off, so the row does not even count as tested.
    // A value equal to the tolerance passes.
    if (tolerance <= 0)
        return;
    tested = true;
    if (value > tolerance)
        failed = true;
}

CheckRow BacksightRow(CheckInput const& in, const CheckEntry& b0, const CheckEntry* b1, CheckResult& out) {
    CheckRow row;
    row.backsight = true;
    row.type = b0.type;
    row.pointNo = b0.pointNo;
    const CheckEntry* counted[2] = {};
    int n = 0;
    if (b1 == nullptr) {
        if (b0.distanceFlag != 0)
            counted[n++] = &b0;
    } else {
        if (b1->distanceFlag != 0)
            counted[n++] = b1;
        // When step 1 exists, step 0 also needs a second distance above zero; a zero would make
        // the spread about the whole distance.
        if (b0.distanceFlag != 0 && b0.sd2 > 0)
            counted[n++] = &b0;
    }
    if (n > 0) {
        // One record counted: its own two distances; two: all four.
        row.distanceMm =
            n == 1 ? DistanceDifferenceMm(counted[0], nullptr) : DistanceDifferenceMm(counted[0], counted[1]);
        const int tolerance = in.tolerances[static_cast<size_t>(std::clamp(b0.type, 0, 3))][2];
        if (tolerance > 0)
            row.mark = *row.distanceMm <= tolerance ? Mark::Passed : Mark::Failed;
    }
    if (b1 != nullptr && in.counts[static_cast<size_t>(std::clamp(b0.type, 0, 3))].vertical > 0) {
        row.indexSum = IndexSum(in, b0, *b1);
        Track(out.trackers[0], *row.indexSum, b0.pointNo);
        // The backsight belongs to every type list, so its sum enters the tracker of each type
        // that observes vertical angles, not just that of its own type.
        for (int t = 0; t < 4; ++t)
            if (in.counts[static_cast<size_t>(t)].vertical > 0)
                Track(out.trackers[static_cast<size_t>(t + 1)], *row.indexSum, b0.pointNo);
    }
    return row;
}

} // namespace

int AngleSeconds(double rad, int rounding) {
    Calc_angmar(0, rounding, &rad);
    Calc_raddeg(&rad);
    double seconds = rad * 3600.0;
    // Must come before the cast, which by itself would cut 4.9999 down to 4.
    Calc_marrtn(0, 1, &seconds);
    return static_cast<int>(seconds);
}

// The spread between the largest and smallest distance, in millimetres, capped at 999. The first
// entry must not be null, the second may be. For example 12.345, 12.347, 12.344 and 12.346 give 3.
int DistanceDifferenceMm(const CheckEntry* a, const CheckEntry* b) {
    std::vector<double> d{Round(a->sd1, 3), Round(a->sd2, 3)};
    if (b != nullptr) {
        d.push_back(Round(b->sd1, 3));
        d.push_back(Round(b->sd2, 3));
    }
    const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
    double mm = (*hi - *lo) * 1000.0;
    Calc_marrtn(0, 1, &mm);
    return std::min(static_cast<int>(mm), 999);
}

CheckResult RunAccuracyCheck(const CheckInput& in) {
    CheckResult out;
    for (IndexTracker& t : out.trackers) {
        // These bounds lie outside the sum of two angles of under a full turn each, so the first
        // sum tracked replaces both.
        t.smallest = 4 * kPi;
        t.largest = -4 * kPi;
    }
    const CheckEntry* b0 = BacksightAt(in, 0);
    if (b0 == nullptr) {
        out.noBacksight = true;
        return out;
    }
    out.rows.push_back(BacksightRow(in, *b0, BacksightAt(in, 1), out));
    // The backsight row stands in all the lists, so every count starts at one.
    out.rowCounts.fill(1);
    for (size_t index = 0; index < in.entries.size(); ++index) {
        const CheckEntry& e = in.entries[index];
        if (e.kind != kKindTarget || e.faceStep != 0)
            continue;
        const size_t type = static_cast<size_t>(std::clamp(e.type, 0, 3));
        const TypeCounts& counts = in.counts[type];
        const std::array<int, 4>& tol = in.tolerances[type];
        CheckRow row;
        row.type = e.type;
        row.pointNo = e.pointNo;
        row.entry = static_cast<int>(index);
        // 1, 2. The reduced directions of the steps to look at.
        const int last = std::min(std::max(2 * counts.sets - 1, 0), in.currentSet + 1);
        std::array<double, 6> direction{};
        std::array<const CheckEntry*, 6> own{};
        bool complete = true;
        for (int i = 0; i <= last; ++i) {
            const CheckEntry* b = BacksightAt(in, i);
            own[static_cast<size_t>(i)] = TargetAt(in, e, i);
            if (b == nullptr || own[static_cast<size_t>(i)] == nullptr) {
                complete = false;
                continue;
            }
            double d = Radians(own[static_cast<size_t>(i)]->ha) - Radians(b->ha);
            Calc_angmar(0, in.angleRounding, &d);
            // Later steps are aligned to direction[0], so step 0 has to be worked out first.
            if (i > 0)
                AlignAngle(direction[0], &d);
            direction[static_cast<size_t>(i)] = d;
        }
        bool tested = false, failed = false;
        // 3. No sets: only the distances of face step 0.
        if (counts.sets == 0) {
            if (counts.distance != 0 && e.distanceFlag != 0) {
                row.distanceMm = DistanceDifferenceMm(&e, nullptr);
                Test(tested, failed, *row.distanceMm, tol[2]);
            }
        } else if (!complete) {
            row.mark = Mark::Incomplete;
        } else {
            // 5. Set differences r - L and double angles r + L of the sets evaluated.
            const int w = std::min<int>(counts.sets, in.currentSet / 2 + 1);
            // Steps run direct, reverse, reverse, direct, direct, reverse: set two takes its
            // direct reading from step 3 and its reverse from step 2.
            static constexpr int kDirect[3] = {0, 3, 4}, kReverse[3] = {1, 2, 5};
            std::array<double, 3> diff{}, sum{};
            for (int k = 0; k < w; ++k) {
                diff[static_cast<size_t>(k)] =
                    direction[static_cast<size_t>(kDirect[k])] - direction[static_cast<size_t>(kReverse[k])];
                sum[static_cast<size_t>(k)] =
                    direction[static_cast<size_t>(kDirect[k])] + direction[static_cast<size_t>(kReverse[k])];
            }
            // 6. 観測差.
            double observed = diff[0];
            if (w >= 2) {
                const auto [lo, hi] = std::minmax_element(diff.begin(), diff.begin() + w);
                observed = *hi - *lo;
            }
            row.observed = Clamp999(AngleSeconds(observed, in.angleRounding));
            if (tol[0] > 0) {
                tested = true;
                failed = std::abs(*row.observed) > tol[0];
            }
            // 7. 倍角差.
            if (w >= 2) {
                const auto [lo, hi] = std::minmax_element(sum.begin(), sum.begin() + w);
                row.doubleAngle = Clamp999(AngleSeconds(*hi - *lo, in.angleRounding));
                Test(tested, failed, *row.doubleAngle, tol[1]);
            }
            // 8. 距離差.
            const CheckEntry* r0 = own[0];
            const CheckEntry* r1 = last >= 1 ? own[1] : nullptr;
            if (counts.distance >= 1 && ((r0 && r0->distanceFlag) || (r1 && r1->distanceFlag))) {
                row.distanceMm = DistanceDifferenceMm(r0, r1 && r1->distanceFlag ? r1 : nullptr);
                Test(tested, failed, *row.distanceMm, tol[2]);
            }
            // 9. 定数.
            if (counts.vertical > 0 && r1 != nullptr) {
                row.indexSum = IndexSum(in, *r0, *r1);
                Track(out.trackers[0], *row.indexSum, e.pointNo);
                Track(out.trackers[type + 1], *row.indexSum, e.pointNo);
            }
            // 10. The set columns.
            row.sets = w;
            for (int k = 0; k < w; ++k)
                row.setDifference[static_cast<size_t>(k)] =
                    Clamp999(AngleSeconds(diff[static_cast<size_t>(k)], in.angleRounding));
            if (w >= 2) {
                // The smallest sum is taken off, so the lowest column reads 0 and the highest
                // equals the double angle difference before clamping.
                const double lo = *std::min_element(sum.begin(), sum.begin() + w);
                for (int k = 0; k < w; ++k)
                    row.reducedDoubleAngle[static_cast<size_t>(k)] =
                        Clamp999(AngleSeconds(sum[static_cast<size_t>(k)] - lo, in.angleRounding));
            }
        }
        // 11.
        if (row.mark != Mark::Incomplete)
            row.mark = failed ? Mark::Failed : tested ? Mark::Passed : Mark::None;
        ++out.rowCounts[0];
        ++out.rowCounts[type + 1];
        out.rows.push_back(row);
    }
    // 4. A type list with only the backsight row is emptied.
    for (size_t t = 1; t < 5; ++t)
        if (out.rowCounts[t] < 2) {
            out.rowCounts[t] = 0;
            out.trackers[t].smallestPoint = out.trackers[t].largestPoint = 0;
        }
    return out;
}

} // namespace olza::planeobs
