#include "programs/setobs-common/face_reduction.h"

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"

#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <optional>

namespace olza::setobs {

namespace {

// A face's record with its angles in radians rounded to the second and, for a point, its
// distances to the millimetre.
std::optional<ObservationRecord> FaceRecord(int k, bool point) {
    ObservationRecord r;
    if (k < 0 || ReadObservationRecordAt(k, &r) != 1)
        return std::nullopt;
    Calc_dmsrad(&r.ha);
    Calc_dmsrad(&r.va);
    Calc_angmar(0, 1, &r.ha);
    Calc_angmar(0, 1, &r.va);
    if (point) {
        Calc_marrtn(3, 1, &r.sd1);
        Calc_marrtn(3, 1, &r.sd2);
    }
    return r;
}

int BacksightOf(int face) {
    return Ctx().control() ? CtrlBacksightOf(face) : SpurBacksightOf(face);
}

int PointOf(int point, int face) {
    return Ctx().control() ? CtrlForesightOf(point, face) : SpurPointOf(point, face);
}

// The mean of the positive distances of the flagged records.
double MeanSlope(const std::optional<ObservationRecord>& f0, const std::optional<ObservationRecord>& f1,
                 int method) {
    double sum = 0;
    int count = 0;
    for (const auto* r : {&f0, &f1}) {
        if (!*r || (*r)->distanceFlag == 0)
            continue;
        for (double d : {(*r)->sd1, (*r)->sd2})
            if (d > 0) {
                sum += d;
                ++count;
            }
    }
    double mean = count > 0 ? sum / count : 0;
    Calc_marrtn(3, method, &mean);
    return mean;
}

} // namespace

FaceReduction ReduceFaces(int pointEntry, const StationRecord& station, int verticalZeroMode,
                          const ReductionMethods& methods) {
    const int faces = Ctx().control() ? 4 : 2;
    const int point = Table().entries[static_cast<size_t>(pointEntry)].point;
    std::array<std::optional<ObservationRecord>, 4> back, obs;
    int nB = 0, nP = 0;
    for (int f = 0; f < faces; ++f) {
        const auto i = static_cast<size_t>(f);
        back[i] = FaceRecord(BacksightOf(f), false);
        obs[i] = FaceRecord(f == 0 ? pointEntry : PointOf(point, f), true);
        nB += back[i] ? 1 : 0;
        nP += obs[i] ? 1 : 0;
    }
    FaceReduction out;
    out.backsight = back[0] ? back[0]->pointNo : 0;
    if (nB < nP)
        out.code = kFewerBacksightFaces;
    else if (nP % 2 == 1 && nP > 1)
        out.code = kOddFaces;
    for (int f = 0; out.code == kReduced && f < nB; ++f)
        if (!back[static_cast<size_t>(f)])
            out.code = kBacksightFaceMissing;
    // A point with no face read has no mean to take.
    for (int f = 0; out.code == kReduced && f < std::max(nP, 1); ++f)
        if (!obs[static_cast<size_t>(f)])
            out.code = kPointFaceMissing;
    if (out.code != kReduced)
        return out;

    // The faces' directions are brought next to the first and averaged as they lie; only the
    // mean is brought into the circle, so directions on both sides of zero do not average to
    // half a turn.
    double sum = 0, first = 0;
    for (int l = 0; l < nP; ++l) {
        double d = obs[static_cast<size_t>(l)]->ha - back[static_cast<size_t>(l)]->ha;
        Calc_angmar(0, methods.direction, &d);
        if (l == 0)
            first = d;
        else
            WrapNear(first, &d);
        sum += d;
    }
    out.angle = sum / nP;
    Calc_angmar(0, methods.mean, &out.angle);
    Calc_radnorm(&out.angle);

    out.vertical = obs[0]->va;
    if (nP >= 2) {
        const double z1 = obs[1]->va;
        double z0 = obs[0]->va;
        if (verticalZeroMode == 1) {
            if (z0 > kPi)
                z0 -= 2 * kPi;
            out.vertical = ((kPi - z1) + z0) * 0.5;
        } else {
            out.vertical = ((2 * kPi - z1) + z0) * 0.5;
        }
        Calc_angmar(0, methods.mean, &out.vertical);
    }
    out.slope = MeanSlope(obs[0], obs[1], methods.slope);
    out.distance =
        HorizontalFromSlopeIn(verticalZeroMode, station.scale, station.elevation, out.vertical, out.slope);
    return out;
}

} // namespace olza::setobs
