#pragma once
// One stored calculation run again: its computation from the looked-up input points, and the
// registration of its results into the result slots it names. The batch recalculation runs
// these for every entry; the result screen shares the numbering of division points.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/computations.h"

#include <cstdint>
#include <vector>

namespace olza::crosscalc {

// Division counts a record may hold.
inline constexpr int32_t kMinDivisions = 2;
inline constexpr int32_t kMaxDivisions = 99;
// Point numbers of the coordinate list.
inline constexpr int kMinPointNo = 1;
inline constexpr int kMaxPointNo = 99999;

struct Outcome {
    FourPointResult four;
    TwoPointResult two; // methods 2 and 6
    OffsetResult offset;
    PointResult point;
    std::vector<double> xs, ys; // method 5: the N - 1 division points
};

// Runs the computation of the record's method with points[i] the coordinates of the record's
// i-th input point in its view's order (recalc_view.h). 0, or -1 when there is no result; a
// division count outside 2 to 99 has none.
int Recompute(const Rounding& rounding, const CalcRecord& record, const XY points[4], Outcome* out);

// The number after `number` in a series of division points: `noMov` further on, down when
// `noCount` is nonzero; a step of 0 counts as 1, as the names' numbering does.
int NextDivisionNo(int number, int noMov, int noCount);

enum class RegisterResult {
    Done,
    Refused,         // every point written but those whose overwrite the surveyor declined
    PointFailed,     // the coordinate list gave no record (it said why)
    WriteFailed,     // a write to the coordinate list failed
    NumberOutOfRange // a division-point number left 1 to 99999
};

struct Registration {
    RegisterResult result = RegisterResult::Done;
    int number = 0; // the point that failed, or the first one declined
};

// Writes the results into the coordinate list, slot by slot (a slot numbered 0 is never
// written), stopping at the first point that cannot be registered and, for a division series,
// at a number outside 1 to 99999. A declined overwrite stops nothing: that point keeps what it
// had and the others are written.
Registration RegisterResults(const CalcRecord& record, const Outcome& outcome, int noMov, int noCount);

} // namespace olza::crosscalc
