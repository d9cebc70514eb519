/*
 * Matches a face-right reading with a stored face-left reading of the same point. Discriminate
 * turns the reading back by half a turn, then filters the observation table in two passes, first
 * by horizontal and then by vertical difference, using the zero mode and tolerances in
 * DiscriminationConditions. Differences are formed in radians and compared in rounded seconds. If
 * the vertical pass leaves nothing, the horizontal fits are returned, so for a face-right reading
 * only an empty horizontal pass gives no result.
 */
#include "programs/setobs-common/point_discrimination.h"

#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <numbers>

namespace olza::setobs {

namespace {

constexpr double kOutOfReach = 4000; // seconds: beyond this a difference is never compared

bool Candidate(const ObservationEntry& e) {
    return e.kind == 1 || e.kind == 2;
}

// A point already read in face right is not offered again.
bool ReadInFaceRight(const ObservationTable& table, int point) {
    for (int k = 0; k < table.count; ++k)
        if (Candidate(table.entries[k]) && table.entries[k].setIndex == 1 && table.entries[k].point == point)
            return true;
    return false;
}

double Seconds(double radians) {
    Calc_raddeg(&radians);
    return radians * 3600;
}

double Whole(double seconds) {
    Calc_marrtn(0, 1, &seconds);
    return seconds;
}

double Normalised(double radians) {
    Calc_radnorm(&radians);
    return radians;
}

struct Held {
    int index;
    double difference;
};

} // namespace

// A setting of 30 stays 30, while 0, -5 and 481 all give 480.
int DiscriminationTolerance(int stored) {
    return stored <= 0 || stored > kDiscriminationMaxTolerance ? kDiscriminationMaxTolerance : stored;
}

DiscriminationConditions LoadDiscriminationConditions() {
    DiscriminationConditions c;
    c.verticalZeroMode = TSLINKGetCnfMode(10);
    c.horizontalSeconds = DiscriminationTolerance(GetIntJkn(u"AutoH"));
    c.verticalSeconds = DiscriminationTolerance(GetIntJkn(u"AutoV"));
    return c;
}

Discrimination Discriminate(const ObservationTable& table, const DiscriminationConditions& c, double ha,
                            double va) {
    Discrimination out;
    // The face test takes degrees or ddd.mmss, so it must run before the conversions to radians.
    if (IsFaceLeftIn(c.verticalZeroMode, va) != 0)
        return out;
    Calc_dmsrad(&ha);
    Calc_dmsrad(&va);
    const double h = Normalised(ha - kPi);

    std::vector<Held> candidates;
    candidates.reserve(kDiscriminationMaxCandidates);
    for (int k = 0; k < table.count; ++k) {
        const ObservationEntry& e = table.entries[k];
        if (!Candidate(e) || e.setIndex != 0 || ReadInFaceRight(table, e.point))
            continue;
        double d = std::fabs(e.ha - h);
        // Across the zero direction the plain difference is almost a full turn: 0.0001 against 2π
        // - 0.0001 gives 2π - 0.0002, which becomes 0.0002 rad, about 41 seconds.
        if (d > kPi / 2)
            d = Normalised(2 * kPi - d);
        const double s = Seconds(d);
        if (s >= kOutOfReach || Whole(s) > c.horizontalSeconds)
            continue;
        // When the list is full, a further fit replaces its last element, so the end of the list
        // is still the latest fit.
        if (static_cast<int>(candidates.size()) < kDiscriminationMaxCandidates)
            candidates.push_back({k, Whole(s)});
        else
            candidates.back() = {k, Whole(s)};
    }
    if (candidates.empty())
        return out;

    // The vertical angle the target would show in face left: with zenith zero 270°10' becomes
    // 89°50'; with horizon zero 170° becomes 10° and 190° becomes 350°.
    const double z =
        Normalised(std::fabs(c.verticalZeroMode == 1 ? (va < kPi ? kPi - va : 3 * kPi - va) : 2 * kPi - va));
    // Lies above the largest loaded tolerance of 480, so the first vertical fit is taken as the
    // choice.
    double best = 3600;
    for (const Held& candidate : candidates) {
        const double e = Seconds(Normalised(std::fabs(table.entries[candidate.index].va - z)));
        if (e >= kOutOfReach || Whole(e) > c.verticalSeconds)
            continue;
        // The limit applies to the list alone; a later candidate can still become the choice.
        if (static_cast<int>(out.matches.size()) < kDiscriminationMaxMatches)
            out.matches.push_back(candidate.index);
        if (Whole(e) <= best) { // the later of equals
            best = Whole(e);
            out.chosen = candidate.index;
        }
    }
    if (out.matches.empty()) {
        // Nothing fits vertically: the surveyor chooses among the horizontal fits.
        for (const Held& candidate : candidates)
            if (static_cast<int>(out.matches.size()) < kDiscriminationMaxMatches)
                out.matches.push_back(candidate.index);
        out.chosen = candidates.back().index;
    }
    out.found = true;
    out.moreThanOne = out.matches.size() > 1;
    return out;
}

} // namespace olza::setobs
