/*
 * Works out distances, coordinates and directions from one station's observations and matches new
 * readings with points already observed. Angles in an ObservationRecord go through Radians before
 * use, while an ObsEntry already holds radians. ComputeReducedDirections has to run after the
 * entries change, because FindSamePoint and FindEarlierSet compare against the stored reduced
 * values. Face steps come in pairs, 0 and 1, 2 and 3, 4 and 5, one pair per set, and the matching
 * relies on that numbering.
 */
#include "programs/planeobs/obs_math.h"

#include "outside/mathkit/mathkit.h"
#include "programs/planeobs/angles.h"

#include <cmath>
#include <numbers>

namespace olza::planeobs {

namespace {

constexpr double kMaxSeconds = 4000.0; // differences this large are never the same point
constexpr size_t kMaxKept = 100;

double Round3(double v, int method = 1) {
    Calc_marrtn(3, method, &v);
    return v;
}

double Normalised(double rad) {
    Calc_radnorm(&rad);
    return rad;
}

double Seconds(double rad) {
    Calc_raddeg(&rad);
    return rad * 3600.0;
}

double WholeSeconds(double seconds) {
    Calc_marrtn(0, 1, &seconds);
    return seconds;
}

int Tolerance(int setting) {
    return setting == 0 ? 480 : setting;
}

double MeanSlopeDistance(const ObservationRecord& r) {
    int n = (r.sd1 > 0) + (r.sd2 > 0);
    if (n == 0)
        return 0;
    return Round3(((r.sd1 > 0 ? r.sd1 : 0) + (r.sd2 > 0 ? r.sd2 : 0)) / n);
}

// Whether an observation of this point and type already exists at the face step.
bool ObservedAt(const StationContext& c, const ObsEntry& e, int faceStep) {
    for (const ObsEntry& o : c.entries)
        if (IsMeasured(o) && o.faceStep == faceStep && o.pointNo == e.pointNo && o.type == e.type)
            return true;
    return false;
}

Candidate CandidateOf(const StationContext& c, int index) {
    const ObsEntry& e = c.entries[index];
    return {index, e.pointNo, e.kind == kKindBacksight || e.kind == kKindOldBacksight ? 4 : e.type};
}

} // namespace

int StationContext::BacksightEntry(int faceStep) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind == kKindBacksight && entries[i].faceStep == faceStep)
            return static_cast<int>(i);
    return -1;
}

// Each step rounds to the millimetre before the next. With elevation 637 and scale 0.9999, 1000 m
// becomes 999.900 and then 999.800. An elevation of 0, or a scale of 0 or less, leaves its step
// out.
double ReduceDistance(const StationContext& c, double hd) {
    if (c.elevation != 0)
        hd = Round3(hd * kEarthRadius / (kEarthRadius + c.elevation));
    if (c.scale > 0)
        hd = Round3(hd * c.scale);
    return hd;
}

void ComputeHdVd(const StationContext& c, const ObservationRecord& r, double* hd, double* vd) {
    double mean = MeanSlopeDistance(r);
    if (mean == 0) {
        *hd = *vd = 0;
        return;
    }
    double va = Radians(r.va);
    // A level sight reads 0 from the horizon but 90 degrees from the zenith, so sine and cosine
    // change places with the mode. Only the horizontal part goes through ReduceDistance.
    double h = c.verticalZeroMode == 1 ? std::cos(va) * mean : std::sin(va) * mean;
    double v = c.verticalZeroMode == 1 ? std::sin(va) * mean : std::cos(va) * mean;
    *hd = ReduceDistance(c, Round3(h, c.distanceRounding));
    *vd = Round3(v, c.distanceRounding);
}

void ComputeTargetXYZ(const StationContext& c, const ObservationRecord& r, double* x, double* y, double* z) {
    int bs = c.BacksightEntry(0);
    double orientation = bs >= 0 ? c.entries[bs].ha : 0.0;
    double distance = 0, azimuth = 0;
    Calc_larecsub(c.stationX, c.stationY, c.backsightX, c.backsightY, &distance, &azimuth);
    // With the backsight read at 10 degrees, the target at 55 and the backsight's azimuth 30, the
    // direction is 75 degrees. Without a face-step-0 backsight the circle reading itself is added
    // to the azimuth.
    double direction = Normalised(Radians(r.ha) - orientation + azimuth);
    double hd = 0, vd = 0;
    ComputeHdVd(c, r, &hd, &vd);
    hd = Round3(hd);
    vd = Round3(vd);
    *x = Round3(c.stationX + std::cos(direction) * hd);
    *y = Round3(c.stationY + std::sin(direction) * hd);
    *z = Round3(c.instrumentHeight + c.stationZ + vd - r.targetHeight);
}

BacksightDistanceCheck CheckBacksightDistance(const StationContext& c, const ObservationRecord& r) {
    BacksightDistanceCheck out;
    if (r.kind != kKindBacksight || r.faceStep != 0 || r.distanceFlag == 0 || !c.stationHasXY ||
        !c.backsightHasXY)
        return out;
    double distance = 0, azimuth = 0;
    Calc_larecsub(c.stationX, c.stationY, c.backsightX, c.backsightY, &distance, &azimuth);
    out.applies = true;
    out.coordinateDistance = Round3(distance);
    double va = Radians(r.va);
    double h = MeanSlopeDistance(r) * (c.verticalZeroMode == 1 ? std::cos(va) : std::sin(va));
    out.observedDistance = ReduceDistance(c, Round3(h));
    out.difference = out.coordinateDistance - out.observedDistance;
    return out;
}

bool CheckSightDistance(const StationContext& c, const ObservationRecord& r,
                        const ObservationRecord* backsight) {
    // A sight that can't be compared passes: with the setting off, without distances or without a
    // backsight, the answer is true.
    if (!c.sightDistanceCheck || r.kind != kKindTarget || r.faceStep != 0 || r.distanceFlag == 0 ||
        backsight == nullptr || backsight->distanceFlag == 0)
        return true;
    double targetHd = 0, backsightHd = 0, vd = 0;
    ComputeHdVd(c, r, &targetHd, &vd);
    ComputeHdVd(c, *backsight, &backsightHd, &vd);
    return Round3(targetHd) < Round3(backsightHd);
}

double ReduceSlopeDistance(const StationContext& c, double scale, double elevation, double vaRad, double sd) {
    double hd = (c.verticalZeroMode == 1 ? std::cos(vaRad) : std::sin(vaRad)) * sd;
    if (elevation != 0)
        hd = hd * kEarthRadius / (kEarthRadius + elevation);
    if (scale > 0)
        hd *= scale;
    return Round3(hd, c.distanceRounding);
}

// The limits are whole degrees, so ddd.mmss compares like decimal degrees: 89.5959 is below 90
// either way. The limits themselves, such as 180 in mode 0, don't count as direct, and modes other
// than 0 and 1 give false.
bool IsDirectFace(int mode, double va) {
    if (mode == 1)
        return va < 90 || va > 270;
    if (mode == 0)
        return va > 0 && va < 180;
    return false;
}

// Shifts by one full turn at most, to bring two normalised angles within half a turn: against a
// reference of 359 degrees, 1 becomes 361, so the difference is 2 and not 358.
void AlignAngle(double reference, double* angle) {
    if (reference - *angle > kPi)
        *angle += 2 * kPi;
    if (reference - *angle < -kPi)
        *angle -= 2 * kPi;
}

void ComputeReducedDirections(StationContext& c) {
    int bs = c.BacksightEntry(0);
    double orientation = bs >= 0 ? c.entries[bs].ha : 0.0;
    for (ObsEntry& e : c.entries)
        e.reduced = e.faceStep <= 1 ? Normalised(e.ha - orientation) : 0.0;
}

// In set 2 the lower step is the reverse face, in sets 1 and 3 the direct one. An odd step thus
// has its opposite face at one less, which FindSamePoint uses.
int FaceStepOf(int setStart, bool direct) {
    switch (setStart) {
    case 2:
        return direct ? 3 : 2;
    case 4:
        return direct ? 4 : 5;
    default:
        return direct ? 0 : 1;
    }
}

NextPoint ProposeNextPoint(const StationContext& c, int setStart) {
    const int set = setStart / 2 + 1;
    auto faceOf = [&](const ObsEntry& ref) {
        double va = ref.va;
        Calc_raddeg(&va);
        const bool direct = IsDirectFace(c.verticalZeroMode, va);
        return set == 1 ? 1 : set == 2 ? (direct ? 3 : 2) : (direct ? 4 : 5);
    };
    auto pending = [&](const ObsEntry& ref) {
        if (!IsMeasured(ref) || (set == 1 ? ref.faceStep != 0 || c.SetCount(ref.type) == 0
                                          : ref.faceStep > 1 || c.SetCount(ref.type) < set))
            return false;
        const int face = faceOf(ref);
        for (const ObsEntry& e : c.entries)
            if (IsMeasured(e) && e.faceStep == face && e.pointNo == ref.pointNo && e.type == ref.type)
                return false;
        return true;
    };
    auto proposal = [&](const ObsEntry& ref) {
        return NextPoint{true,     faceOf(ref),      ref.type,         ref.pointNo,
                         ref.kind, ref.distanceFlag, ref.prismConstant};
    };
    // After first-face observations of A, B and C, set 1 proposes C, then B, then A; set 3 goes
    // through its references from the front.
    if (set == 3) {
        for (const ObsEntry& e : c.entries)
            if (pending(e))
                return proposal(e);
    } else {
        for (auto it = c.entries.rbegin(); it != c.entries.rend(); ++it)
            if (pending(*it))
                return proposal(*it);
    }
    return {};
}

SamePointResult FindSamePoint(const StationContext& c, int setStart, double ha, double va,
                              int backsightIndex) {
    SamePointResult result;
    result.faceStep = FaceStepOf(setStart, IsDirectFace(c.verticalZeroMode, va));
    const int face = result.faceStep;
    double haRad = Radians(ha);
    double vaRad = Radians(va);
    const int set = setStart / 2 + 1;
    const double autoH = Tolerance(c.autoH), autoV = Tolerance(c.autoV);

    // An odd face step is matched by raw circle readings against the opposite face of the same
    // set, an even one other than 0 by reduced directions against set 1's first face. Face step 0
    // gets no candidates, so found stays false.
    if (face % 2 == 1) {
        std::vector<int> kept;
        double opposite = Normalised(haRad - kPi);
        for (size_t i = 0; i < c.entries.size() && kept.size() < kMaxKept; ++i) {
            const ObsEntry& e = c.entries[i];
            if (!IsMeasured(e) || e.faceStep != face - 1 || c.SetCount(e.type) < set ||
                ObservedAt(c, e, face))
                continue;
            double diff = std::fabs(e.ha - opposite);
            // A difference across the zero mark is folded back: 359.9 degrees becomes 0.1. Angles
            // that are really far apart stay far above the limit after folding.
            if (diff > kPi / 2)
                diff = Normalised(2 * kPi - diff);
            double seconds = Seconds(diff);
            if (seconds < kMaxSeconds && WholeSeconds(seconds) <= autoH)
                kept.push_back(static_cast<int>(i));
        }
        bool decided = false;
        if (face == 1 && !kept.empty()) {
            // The first-face vertical angle that the reverse reading implies: from the zenith 272
            // degrees gives 88, from the horizon 175 gives 5 and 185 gives 355.
            double expected =
                c.verticalZeroMode == 1 ? (vaRad < kPi ? kPi - vaRad : 3 * kPi - vaRad) : 2 * kPi - vaRad;
            expected = Normalised(std::fabs(expected));
            double best = 3600;
            for (int i : kept) {
                const ObsEntry& e = c.entries[i];
                if (c.VerticalCount(e.type) == 0)
                    continue;
                double seconds = Seconds(std::fabs(e.va - expected));
                if (seconds >= kMaxSeconds)
                    continue;
                seconds = WholeSeconds(seconds);
                if (seconds > autoV)
                    continue;
                result.candidates.push_back(CandidateOf(c, i));
                // Equal differences replace the earlier choice, so the later entry wins a tie.
                if (seconds <= best) {
                    best = seconds;
                    result.index = i;
                }
            }
            decided = !result.candidates.empty();
        }
        // When no vertical angle decides, the horizontal matches all stay candidates and the last
        // one is chosen.
        if (!decided) {
            result.candidates.clear();
            for (int i : kept)
                result.candidates.push_back(CandidateOf(c, i));
            result.index = kept.empty() ? -1 : kept.back();
        }
    } else if (face != 0 && backsightIndex >= 0 && backsightIndex < static_cast<int>(c.entries.size())) {
        // Subtracting the backsight reading removes the circle's orientation, so a set observed
        // with a shifted circle still compares with set 1.
        double reduced = Normalised(haRad - c.entries[backsightIndex].ha);
        for (size_t i = 0; i < c.entries.size() && result.candidates.size() < kMaxKept; ++i) {
            const ObsEntry& e = c.entries[i];
            if (!IsMeasured(e) || e.faceStep != 0 || c.SetCount(e.type) < set || ObservedAt(c, e, face))
                continue;
            double aligned = reduced;
            AlignAngle(e.reduced, &aligned);
            double seconds = Seconds(std::fabs(e.reduced - aligned));
            if (seconds < kMaxSeconds && WholeSeconds(seconds) <= autoH) {
                result.candidates.push_back(CandidateOf(c, static_cast<int>(i)));
                result.index = static_cast<int>(i);
            }
        }
    }
    result.found = result.index >= 0;
    result.several = result.candidates.size() > 1;
    return result;
}

double StoredAngleRadians(double dms) {
    Calc_dmsrad(&dms);
    Calc_angmar(0, 1, &dms);
    return dms;
}

double RoundTo(double v, int decimals, int method) {
    Calc_marrtn(static_cast<int16_t>(decimals), method, &v);
    return v;
}

EarlierSetMatch FindEarlierSet(const StationContext& c, int pointNo, double haDms, int faceStep) {
    EarlierSetMatch match;
    const int s = faceStep & ~1;
    int bs = c.BacksightEntry(s);
    if (bs < 0 || s < 2)
        return match;
    // The backsight of the set's lower step serves both faces. In set 2 that is the reverse face,
    // hence the half turn: with the backsight at 190 degrees, a step 3 reading of 55 gives 45 and
    // matches a first-face target, while a step 2 reading of 235 gives 225 and matches its
    // reverse-face entry.
    double x = Radians(haDms) - c.entries[bs].ha + (s == 2 ? kPi : 0.0);
    Calc_angmar(0, 1, &x);
    x = Normalised(x);
    for (const ObsEntry& e : c.entries) {
        if (e.faceStep > 1 || e.pointNo != pointNo || e.kind == kKindOldBacksight ||
            e.kind == kKindOldTarget || e.kind == kEntryEmpty || c.SetCount(e.type) < s / 2)
            continue;
        double diff = std::fabs(e.reduced - x);
        if (diff > kPi)
            diff = 2 * kPi - diff;
        // The limit is fixed here and doesn't follow autoH. The loop runs on after a match, so the
        // last matching entry supplies type and va.
        if (WholeSeconds(Seconds(diff)) < 360) {
            match.found = true;
            match.type = e.type;
            double va = e.va;
            Calc_raddms(&va);
            match.va = va;
        }
    }
    return match;
}

} // namespace olza::planeobs
