#pragma once
// The order of a test: within each set, phase 0 prism points face left (first to last), 1 prism
// face right (last to first), 2 non-prism face left, 3 non-prism face right; and the angles the
// instrument turns to.

namespace olza::ageing {

struct RunPosition {
    int point = 1; // entry 0, the reference, is never measured
    int set = 0;   // 0-based
    int phase = 0;
};

// Moves on after a point was measured, failed or skipped; false when the test has ended.
bool Advance(RunPosition& at, int listCount, int sets);

// Whether a list entry of this mode is visited in the phase.
inline bool ModeBelongsTo(int mode, int phase) {
    return phase <= 1 ? mode == 0 : mode == 1;
}
inline bool FaceRight(int phase) {
    return phase == 1 || phase == 3;
}

// Radians. The horizontal target: the entry's angle from the reference entry, laid off from the
// reference direction, turned by π on face right, in [0, 2π).
double TargetHorizontal(double entryHa, double referenceHa, double referenceDirection, bool faceRight);
// The vertical target: v on face left; on face right by the vertical-zero setting (1 horizon
// zero: π − v below π, 3π − v from π; else |2π − v|).
double TargetVertical(double v, bool faceRight, int verticalZero);

// Radians to whole arc-seconds, cut toward zero (saturated, never undefined); a value within a
// millionth of a second below a whole second counts as that second.
int ToArcSeconds(double radians);

} // namespace olza::ageing
