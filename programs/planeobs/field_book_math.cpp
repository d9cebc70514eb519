/*
 * Reduces one target's faces to an angle, a vertical angle and distances, and writes such values
 * into the field book through a table of store functions. The reduction first checks that the
 * faces are complete and returns early with a code, so the averaging can index them without null
 * checks. Writing is a separate step that callers take only with a good result. Angles are in
 * radians during the reduction, while the writer takes them in degree notation.
 */
#include "programs/planeobs/field_book_math.h"

#include "programs/planeobs/angles.h"
#include "programs/planeobs/obs_math.h"

#include "libs/pointstore/pointstore.h"
#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <numbers>

namespace olza::planeobs {

namespace {

bool ValidNumber(int n) {
    return n >= 1 && n <= 99999;
}

} // namespace

const char16_t* FieldBookErrorText(int code) {
    switch (code) {
    case kBookBacksightShort:
        return u"後視点の観測対回が足りません";
    case kBookUnfinished:
        return u"観測が途中で終了されています。";
    case kBookBacksightGap:
        return u"後視点が正常に観測されていません";
    case kBookTargetGap:
        return u"視準点が正常に観測されていません";
    case kBookFull:
        return u"野帳データがオーバーしました。";
    case kBookRefused:
        return u"野帳データを書き込めませんでした。";
    case kBookNumberOutOfRange:
        return u"点番号が1～99999の範囲外です。";
    default:
        return u"";
    }
}

FieldBookValues ReduceFieldBookTarget(const FieldBookInput& in, const std::vector<CheckEntry>& entries,
                                      const CheckEntry& target) {
    // 1. The faces of the backsight and of the target that are there.
    std::array<const CheckEntry*, 6> bs{}, own{};
    // The first entry found for a face wins, and later duplicates are ignored. Target faces must
    // match in both type and point number.
    for (const CheckEntry& e : entries) {
        if (e.faceStep < 0 || e.faceStep > 5)
            continue;
        const size_t k = static_cast<size_t>(e.faceStep);
        if (e.kind == kKindBacksight && bs[k] == nullptr)
            bs[k] = &e;
        if (e.kind == kKindTarget && own[k] == nullptr && e.type == target.type &&
            e.pointNo == target.pointNo)
            own[k] = &e;
    }
    int j = 0, i = 0;
    for (size_t k = 0; k < 6; ++k) {
        j += bs[k] != nullptr;
        i += own[k] != nullptr;
    }
    // 2. The faces must pair up.
    FieldBookValues out;
    // A single target face is accepted; three or five are not.
    if (j < i)
        out.code = kBookBacksightShort;
    else if (i % 2 == 1 && i > 1)
        out.code = kBookUnfinished;
    // With j faces present, the steps 0 to j-1 must be the ones filled. Backsight faces 0, 1 and 3
    // give j = 3, and the empty step 2 is reported as a gap.
    for (int k = 0; out.code == kBookDone && k < j; ++k)
        if (bs[static_cast<size_t>(k)] == nullptr)
            out.code = kBookBacksightGap;
    for (int k = 0; out.code == kBookDone && k < i; ++k)
        if (own[static_cast<size_t>(k)] == nullptr)
            out.code = kBookTargetGap;
    if (out.code != kBookDone)
        return out;
    // 3. The mean direction from the backsight, each face within half a turn of the first.
    double first = 0, sum = 0;
    for (size_t k = 0; k < static_cast<size_t>(i); ++k) {
        double d = StoredAngleRadians(own[k]->ha) - StoredAngleRadians(bs[k]->ha);
        Calc_angmar(0, in.angleRounding, &d);
        if (k == 0) {
            Calc_radnorm(&d);
            first = d;
        } else {
            // Without this, directions just either side of zero, such as 359° and 1°, would
            // average to 180° instead of 0°.
            AlignAngle(first, &d);
        }
        sum += d;
    }
    // The target itself is among the entries, so i is at least 1. Aligned faces can carry the mean
    // outside one turn, hence the normalising afterwards.
    out.angle = sum / i;
    Calc_angmar(0, in.angleRounding, &out.angle);
    Calc_radnorm(&out.angle);
    // 4. The vertical angle of the direct face with the reverse face's index taken out.
    const size_t type = static_cast<size_t>(std::clamp(target.type, 0, 3));
    double va = StoredAngleRadians(own[0]->va);
    // With mode 1 the angle counts from the horizon: 10° direct and 170° reverse give (10 + 10) /
    // 2 = 10°, and a direct 350° is first taken as -10°. Otherwise it counts from the zenith: 80°
    // and 280° give (80 + 80) / 2 = 80°. A lone face is used as read.
    if (in.counts[type].vertical > 0 && i > 1) {
        const double va1 = StoredAngleRadians(own[1]->va);
        if (in.verticalZeroMode == 1)
            va = ((kPi - va1) + (va > kPi ? va - 2 * kPi : va)) * 0.5;
        else
            va = ((2 * kPi - va1) + va) * 0.5;
    }
    Calc_angmar(0, in.angleRounding, &va);
    out.vertical = va;
    // 5. The mean of the measured distances of the first two faces.
    double total = 0;
    int n = 0;
    for (size_t k = 0; k < 2 && k < static_cast<size_t>(i); ++k) {
        if (own[k]->distanceFlag == 0)
            continue;
        // Zero means no reading and must not pull the mean down: 10.001, 10.003 and 0 average to
        // 10.002.
        for (double d : {RoundTo(own[k]->sd1, 3, 1), RoundTo(own[k]->sd2, 3, 1)})
            if (d > 0) {
                total += d;
                ++n;
            }
    }
    out.slope = n > 0 ? RoundTo(total / n, 3, in.distanceRounding) : 0;
    // 6. Reduced to the grid.
    StationContext c;
    c.verticalZeroMode = in.verticalZeroMode;
    c.distanceRounding = in.distanceRounding;
    out.horizontal = ReduceSlopeDistance(c, in.scale, in.elevation, out.vertical, out.slope);
    return out;
}

FieldBookStore SurveyFieldBook() {
    return {JYaSearchNo, JYaAppendNo, JYaPutAVD, JYaDelete};
}

int WriteFieldBookEntry(const FieldBookStore& store, int station, int backsight, int sighted, double angleDms,
                        double verticalDms, double distance) {
    if (!ValidNumber(station) || !ValidNumber(backsight) || !ValidNumber(sighted))
        return kBookNumberOutOfRange;
    int record = store.search(station, backsight, sighted);
    // Remembers who created the entry, so that a refused write removes only a new one and an entry
    // that was there before stays.
    const bool added = record < 0;
    if (added)
        record = store.append(station, backsight, sighted);
    if (record < 0)
        return kBookFull;
    if (store.put(record, angleDms, verticalDms, distance) != 0) {
        if (added)
            store.remove(record);
        return kBookRefused;
    }
    return kBookDone;
}

} // namespace olza::planeobs
