/*
 * Compares the two faces of a station's observations and judges them against its accuracy class.
 * ComputeSpurAccuracy needs a face-left backsight, makes its row first, then one row per face-left
 * point, pairing each with the face-right entry of the same point number. Index constants of
 * complete pairs run through Tracking, which yields the spread judged at the end. The texts are
 * ready for display, and SpurAccuracyTarget leads from a row's point back to a table entry.
 */
#include "programs/setobs-common/spur_accuracy.h"

#include "programs/setobs-common/accuracy_check.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/observation_table_internal.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"

#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"

#include <cstdlib>
#include <numbers>
#include <optional>

namespace olza::setobs {

namespace {

constexpr const char16_t* kNoConstant = u" ------- ";

// Takes the result of the lookup functions directly: a negative index, meaning no entry, and a
// failed read both come back as nullopt, so callers test one thing.
std::optional<ObservationRecord> RecordAt(int k) {
    ObservationRecord r;
    if (k < 0 || ReadObservationRecordAt(k, &r) != 1)
        return std::nullopt;
    return r;
}

using table_detail::Radians;

// The point's direction in one face from that face's backsight, rounded for display.
double Direction(const ObservationRecord& point, const ObservationRecord& backsight) {
    // Subtracting the backsight of the same face makes the two faces comparable, whatever the
    // circle reads toward the backsight. The result can be negative when the point's reading is
    // the smaller one.
    double d = Radians(point.ha) - Radians(backsight.ha);
    Calc_angmar(0, GetIntJkn(u"AngHoho"), &d);
    return d;
}

std::u16string Mark(int state) {
    switch (state) {
    case 0:
        return u"○";
    case 1:
        return u"×";
    case 2:
        return u"？";
    default:
        return u"";
    }
}

struct Tracking {
    // The limits start outside out, at +4π and -4π, so the first ordinary constant replaces both.
    // A point number still 0 afterwards means that no constant was added.
    double smallest = 4 * kPi, largest = -4 * kPi;
    int smallestNo = 0, largestNo = 0;
    void Add(double constant, int point) {
        // The later of equal smallest rows wins, the earlier of equal largest rows stays.
        if (constant <= smallest) {
            smallest = constant;
            smallestNo = point;
        }
        if (constant > largest) {
            largest = constant;
            largestNo = point;
        }
    }
};

// The texts start as dashes and the mark stays empty; the caller replaces just what it could
// compute.
SpurAccuracyRow RowOf(int point) {
    SpurAccuracyRow row;
    row.point = point;
    row.no = format(u"%5d", point);
    PointName(point, &row.name);
    row.difference = u"---";
    row.distance = u"---";
    row.constant = kNoConstant;
    return row;
}

} // namespace

SpurAccuracy ComputeSpurAccuracy(int verticalZeroMode) {
    const ObservationTable& t = Table();
    const AccuracyClass limits = CopyAccuracyClass();
    SpurAccuracy out;
    Tracking track;

    const int b0 = SpurBacksightOf(0);
    const int b1 = SpurBacksightOf(1);
    const std::optional<ObservationRecord> back0 = RecordAt(b0);
    const std::optional<ObservationRecord> back1 = RecordAt(b1);
    // A missing face-right backsight (b1 negative) is accepted and handled per point; one that is
    // in the table but can't be read ends the check like a missing face-left one.
    if (!back0 || (b1 >= 0 && !back1)) {
        out.backsightMissing = true;
        return out;
    }
    SpurAccuracyRow row = RowOf(t.entries[static_cast<size_t>(b0)].point);
    // With both backsights the distance cell is filled even without a measured distance: mm is
    // then 0. Without the face-right one the row has no constant, and it gets a distance and mark
    // only if a distance was measured.
    if (back1) {
        const double c = IndexConstant(back0->va, back1->va, verticalZeroMode);
        row.constant = AngleText(c);
        track.Add(c, row.point);
        const int mm = back0->distanceFlag != 0 ? DistanceDifferenceMm(*back0) : 0;
        row.distance = format(u"%3d", mm);
        row.mark = Mark(mm > limits.distanceDifference ? 1 : 0);
    } else if (back0->distanceFlag != 0) {
        const int mm = DistanceDifferenceMm(*back0);
        row.distance = format(u"%3d", mm);
        row.mark = Mark(mm > limits.distanceDifference ? 1 : 0);
    }
    out.rows.push_back(row);

    const std::optional<ObservationRecord> backs[2] = {back0, back1};
    for (int k = 0; k < t.count; ++k) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if (e.kind != records::kSpurPoint || e.setIndex != 0)
            continue;
        SpurAccuracyRow r = RowOf(e.point);
        // -1 is not judged and gives an empty mark, 0 is within the limits, 1 is over a limit, and
        // 2 means that a face was read but its backsight is missing.
        int state = -1;
        std::optional<ObservationRecord> obs[2];
        double direction[2] = {};
        for (int face = 0; face < 2; ++face) {
            // Face left is the entry of this row, face right is looked up by point number. Two
            // face-left entries of one number are therefore both compared with the same face-right
            // entry.
            obs[face] = face == 0 ? RecordAt(k) : RecordAt(SpurPointOf(e.point, 1));
            if (obs[face] && backs[face])
                direction[face] = Direction(*obs[face], *backs[face]);
            else if (obs[face])
                state = 2;
        }
        // Directions on either side of zero must be on the same turn before they are subtracted:
        // 359°59′58″ against 0°00′03″ is 5 seconds apart, not nearly a full circle.
        WrapNear(direction[0], &direction[1]);
        if (Ctx().programNo == 351 && obs[0] && obs[0]->distanceFlag != 0) {
            const int mm = DistanceDifferenceMm(*obs[0]);
            r.distance = format(u"%3d", mm);
            // A row in state 2 shows its distance difference but keeps its mark of an open
            // judgement.
            if (state < 1)
                state = mm > limits.distanceDifference ? 1 : 0;
        }
        // A row that already failed on distance or lacks a backsight skips this step: its
        // difference and constant stay dashes, and it has no part in the spread.
        if (obs[0] && obs[1] && state < 1) {
            const int seconds = AccuracySeconds(direction[0] - direction[1]);
            r.difference = format(u"%3d", seconds);
            // The cell keeps the sign, the judgement takes the size: with a limit of 10, -12 is
            // shown as -12 and gives state 1.
            state = std::abs(seconds) > limits.setDifference ? 1 : 0;
            const double c = IndexConstant(obs[0]->va, obs[1]->va, verticalZeroMode);
            r.constant = AngleText(c);
            track.Add(c, e.point);
        }
        r.mark = Mark(state);
        out.rows.push_back(r);
    }

    // A lone backsight row has nothing to be compared with, so the list is emptied; zeroing the
    // numbers sends the summary below to its dashes.
    if (out.rows.size() < 2) {
        out.rows.clear();
        track.smallestNo = track.largestNo = 0;
    }
    if (track.smallestNo > 0 && track.largestNo > 0) {
        out.largestNo = format(u"%d", track.largestNo);
        out.smallestNo = format(u"%d", track.smallestNo);
        out.largest = AngleText(track.largest);
        out.smallest = AngleText(track.smallest);
        out.spread = AngleText(track.largest - track.smallest);
        out.judgement =
            AccuracySeconds(track.largest - track.smallest) > limits.constantDifference ? u"×" : u"○";
    } else {
        out.largestNo = out.smallestNo = u"---";
        out.largest = out.smallest = out.spread = u"------";
        out.judgement = u"-";
    }
    return out;
}

int SpurAccuracyTarget(int point) {
    const ObservationTable& t = Table();
    int found = 0;
    // The search runs on after a match, so a point found at entries 1 and 4 gives 4.
    for (int k = 0; k < t.count; ++k) {
        const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
        if (e.point == point && e.setIndex == 0 &&
            (e.kind == records::kSpurBacksight || e.kind == records::kSpurPoint))
            found = k;
    }
    return found;
}

std::u16string SpurAccuracyLimitsText() {
    const AccuracyClass a = CopyAccuracyClass();
    return format(u"精度区分：%s\n較差　：%d”\n距離差：%dmm\n定数差：%d”", a.name.c_str(),
                  static_cast<int>(a.setDifference), static_cast<int>(a.distanceDifference),
                  static_cast<int>(a.constantDifference));
}

} // namespace olza::setobs
