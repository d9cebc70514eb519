#pragma once
// The accuracy check of a station's sets: every face-step-0 target reduced to directions from
// the backsight, its set differences (観測差), double angles (倍角差), distance differences and
// vertical index sums (定数), tested against the per-type tolerances. Works on plain records so
// that the screen only lays the result out.

#include "programs/planeobs/plane_obs_record.h"

#include <array>
#include <optional>
#include <vector>

namespace olza::planeobs {

// One observation-list entry with its stored record (angles in ddd.mmss as stored).
struct CheckEntry {
    int kind = 0; // 3 backsight, 4 target, others are skipped
    int type = 0;
    int faceStep = 0;
    int pointNo = 0;
    int distanceFlag = 0;
    double ha = 0, va = 0; // ddd.mmss
    double sd1 = 0, sd2 = 0;
};

struct CheckInput {
    std::vector<CheckEntry> entries;
    std::array<TypeCounts, 4> counts{};
    int currentSet = 0; // first face step of the set being observed: 0, 2 or 4
    int verticalZeroMode = 0;
    int angleRounding = 1; // "AngHoho"
    // Per type: 観測差, 倍角差 (seconds), 距離差 (mm), 定数差 (seconds); 0 = no test.
    std::array<std::array<int, 4>, 4> tolerances{};
};

enum class Mark { None, Passed, Failed, Incomplete };

struct CheckRow {
    bool backsight = false; // in every list
    int type = 0;
    int pointNo = 0;
    int entry = -1; // its face-step-0 entry
    Mark mark = Mark::None;
    std::optional<int> observed, doubleAngle, distanceMm;   // seconds, seconds, mm
    std::optional<double> indexSum;                         // radians
    int sets = 0;                                           // set columns filled (0 all dashed)
    std::array<int, 3> setDifference{};                     // seconds
    std::array<std::optional<int>, 3> reducedDoubleAngle{}; // seconds, from two sets on
};

// The smallest and largest vertical index sums of a list and their points (0: none).
struct IndexTracker {
    double smallest = 0, largest = 0;
    int smallestPoint = 0, largestPoint = 0;
};

struct CheckResult {
    bool noBacksight = false;
    std::vector<CheckRow> rows; // the backsight row first
    // Index 0 the list of all points, 1 + type the type lists.
    std::array<IndexTracker, 5> trackers{};
    std::array<int, 5> rowCounts{}; // backsight row included; a type list of < 2 rows is emptied (0)
};

// The angle in whole seconds as the check shows it.
int AngleSeconds(double rad, int rounding);
// The distance difference in mm of one record's two distances or of two records' four; 999 at most.
int DistanceDifferenceMm(const CheckEntry* a, const CheckEntry* b);

CheckResult RunAccuracyCheck(const CheckInput& in);

} // namespace olza::planeobs
