/*
 * Works out what an automatic run still has to observe, which target comes next and where the
 * instrument must turn for it. A set starts at face step 0, 2 or 4 and covers two steps, one on
 * each face. Everything is derived from the station's entries and the set count of each type, with
 * nothing kept between calls, so a newly measured entry changes the next answer at once.
 * AutoTurnAngles expects a target that SelectNextAutoTarget has found, because it reads the source
 * entry through its index.
 */
#include "programs/planeobs/auto_sets.h"

#include "outside/mathkit/mathkit.h"
#include "programs/planeobs/angles.h"

#include <algorithm>
#include <numbers>

namespace olza::planeobs {

namespace {

bool IsReverseStep(int step) {
    return step == 1 || step == 2 || step == 5;
}

// A type without sets still has its 1r observation, hence 1; one set gives 2 steps, two give 4.
// The cap at three sets keeps the step index below 6.
int StepsOfSets(int sets) {
    return sets <= 0 ? 1 : 2 * std::min(sets, 3);
}

double BacksightHa(const StationContext& c, int step) {
    const int i = c.BacksightEntry(step);
    return i >= 0 ? c.entries[static_cast<size_t>(i)].ha : 0.0;
}

} // namespace

// Counts what is planned per step, then takes off what is measured. Two targets with two sets plus
// the backsight plan 3 observations in each of steps 0 to 3; once step 0 is measured, 9 remain.
AutoCounts CountAutoObservations(const StationContext& c, int currentSet) {
    AutoCounts out;
    int most = -1;
    for (const ObsEntry& e : c.entries) {
        if (e.kind != kKindTarget || e.faceStep != 0)
            continue;
        most = std::max(most, c.SetCount(e.type));
        for (int k = 0; k < StepsOfSets(c.SetCount(e.type)); ++k)
            ++out.steps[static_cast<size_t>(k)];
    }
    if (most >= 0) // the backsight, once, as the target type with the most sets
        for (int k = 0; k < StepsOfSets(most); ++k)
            ++out.steps[static_cast<size_t>(k)];
    for (const ObsEntry& e : c.entries)
        if (IsMeasured(e) && e.faceStep >= 0 && e.faceStep < 6)
            --out.steps[static_cast<size_t>(e.faceStep)];
    // Selection for a later set never returns to steps of an earlier one, so their leftovers must
    // not count.
    if (currentSet >= 2)
        out.steps[1] = 0;
    if (currentSet >= 4)
        out.steps[2] = out.steps[3] = 0;
    for (int& n : out.steps) {
        // More measured entries than planned ones, such as repeated readings, would make a step
        // negative and shrink the total.
        n = std::max(n, 0);
        out.total += n;
    }
    return out;
}

// An entry needs both its distance flag and a positive first distance. An empty list passes.
bool AllFace0Distances(const std::vector<CheckEntry>& entries) {
    for (const CheckEntry& e : entries)
        if ((e.kind == kKindBacksight || e.kind == kKindTarget) && e.faceStep == 0 &&
            (e.distanceFlag == 0 || e.sd1 <= 0))
            return false;
    return true;
}

bool FullAutoRefused(int instrumentStatus1, const std::vector<CheckEntry>& entries) {
    return instrumentStatus1 == 1 && !AllFace0Distances(entries);
}

double Face0Distance(const std::vector<CheckEntry>& entries, int type, int pointNo) {
    for (const CheckEntry& e : entries)
        if ((e.kind == kKindBacksight || e.kind == kKindTarget) && e.faceStep == 0 && e.type == type &&
            e.pointNo == pointNo && e.distanceFlag != 0)
            return e.sd1;
    return 0;
}

AutoTarget SelectNextAutoTarget(const StationContext& c, int currentSet) {
    const int set = currentSet / 2 + 1;
    struct Candidate {
        int index;
        bool reverse;
        bool done;
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < c.entries.size(); ++i) {
        const ObsEntry& e = c.entries[i];
        if (!IsMeasured(e))
            continue;
        // The first set takes its targets from the 1r entries. Later sets use the 1r and 1L
        // entries as sources, one for each face, and only of types observed in that many sets.
        const bool source = set == 1 ? e.faceStep == 0 && c.SetCount(e.type) >= 1
                                     : (e.faceStep == 0 || e.faceStep == 1) && c.SetCount(e.type) >= set;
        if (!source)
            continue;
        Candidate cand{static_cast<int>(i), e.faceStep == 1, false};
        for (const ObsEntry& o : c.entries) {
            if (!IsMeasured(o) || o.type != e.type || o.pointNo != e.pointNo)
                continue;
            // In a later set a source is done only by a reading on its own face: in set 2 a step-1
            // source is done by step 2, a step-0 source by step 3.
            if (set == 1 ? o.faceStep == 1
                         : (o.faceStep == currentSet || o.faceStep == currentSet + 1) &&
                               IsReverseStep(o.faceStep) == cand.reverse)
                cand.done = true;
        }
        candidates.push_back(cand);
    }
    const Candidate* pick = nullptr;
    // The third set walks the list forwards, the others backwards. Where the 1L entries follow the
    // 1r ones, set 2 thus begins with step 2 and set 3 with step 4.
    if (set == 3) {
        for (const Candidate& cand : candidates)
            if (!cand.done) {
                pick = &cand;
                break;
            }
    } else {
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
            if (!it->done) {
                pick = &*it;
                break;
            }
    }
    AutoTarget out;
    if (pick == nullptr)
        return out;
    const ObsEntry& e = c.entries[static_cast<size_t>(pick->index)];
    out.found = true;
    out.faceStep = set == 1 ? 1 : set == 2 ? (pick->reverse ? 2 : 3) : (pick->reverse ? 5 : 4);
    out.type = e.type;
    out.pointNo = e.pointNo;
    out.index = pick->index;
    return out;
}

// At most one set gives 0, two give 2, three or more give 4.
int LastSetStart(const StationContext& c) {
    int most = 0;
    for (const ObsEntry& e : c.entries)
        if (e.kind == kKindTarget && e.faceStep == 0)
            most = std::max(most, c.SetCount(e.type));
    return most < 2 ? 0 : most == 2 ? 2 : 4;
}

TurnAngles AutoTurnAngles(const StationContext& c, const AutoTarget& t) {
    const ObsEntry& e = c.entries[static_cast<size_t>(t.index)];
    TurnAngles out;
    if (t.faceStep == 1) {
        out.ha = e.ha + kPi;
        // The same sight on the other face. In mode 1, 10 degrees becomes 170 and 350 becomes 190;
        // the second form keeps the result within the circle. In the other modes 80 becomes 280.
        if (c.verticalZeroMode == 1)
            out.va = e.va < kPi ? kPi - e.va : 3 * kPi - e.va;
        else
            out.va = 2 * kPi - e.va;
    } else {
        // The direction from the source's own backsight is added to the new set's first backsight,
        // which must already be recorded. A source at 190 with backsight 180 gives 10; with the
        // set starting at 270, step 2 turns to 280. Steps 3 and 5 are the second face of their
        // sets and add half a circle.
        double w = e.ha - BacksightHa(c, e.faceStep);
        Calc_radnorm(&w);
        const double start = BacksightHa(c, t.faceStep <= 3 ? 2 : 4);
        out.ha = start + w + (t.faceStep == 3 || t.faceStep == 5 ? kPi : 0.0);
        // Source and target lie on the same face here, so the vertical angle is taken over
        // unchanged.
        out.va = e.va;
    }
    Calc_radnorm(&out.ha);
    return out;
}

} // namespace olza::planeobs
