#pragma once
// 351/352: the accuracy check of a station's faces, per point: the difference of the reduced
// horizontal directions of both faces, the face-left distance difference and the index constant,
// each row judged against the station's accuracy class, and the spread of the constants.

#include <string>
#include <vector>

namespace olza::setobs {

struct SpurAccuracyRow {
    int point = 0;
    std::u16string mark, no, name, difference, distance, constant;
};

struct SpurAccuracy {
    bool backsightMissing = false; // no face-left backsight, or its records unreadable
    std::vector<SpurAccuracyRow> rows;
    std::u16string largestNo, smallestNo, largest, smallest, spread, judgement;
};

// Over the current station's table and records, the vertical-zero setting, "AngHoho" and the
// station's accuracy class.
SpurAccuracy ComputeSpurAccuracy(int verticalZeroMode);

// The entry "選択点へ" goes to for a row's point: the last face-left backsight or observed point
// of that number, 0 when there is none.
int SpurAccuracyTarget(int point);

// The limits box of the station's accuracy class.
std::u16string SpurAccuracyLimitsText();

} // namespace olza::setobs
