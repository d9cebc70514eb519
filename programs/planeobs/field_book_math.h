#pragma once
// The field-book reduction of one target of a station: its faces paired with the backsight's,
// averaged into the angle from the backsight, a level vertical angle and the horizontal
// distance, and the entry of the traverse field book written from them.

#include "programs/planeobs/accuracy_check.h"

#include <array>
#include <vector>

namespace olza::planeobs {

// Result codes of one target; 1 to 4 are observation gaps, 5 to 7 refusals of the field book.
enum FieldBookCode : int {
    kBookDone = 0,
    kBookBacksightShort = 1,  // fewer backsight faces than target faces
    kBookUnfinished = 2,      // an odd number of target faces above one
    kBookBacksightGap = 3,    // a backsight face missing among the first ones
    kBookTargetGap = 4,       // a target face missing among the first ones
    kBookFull = 5,            // no entry could be added
    kBookRefused = 6,         // the values could not be written
    kBookNumberOutOfRange = 7 // a point number outside 1..99999
};

// The text of the result list's "エラー内容" column (empty for kBookDone).
const char16_t* FieldBookErrorText(int code);

struct FieldBookInput {
    std::array<TypeCounts, 4> counts{};
    int verticalZeroMode = 0;
    int angleRounding = 1;    // "AngHoho", for the results
    int distanceRounding = 1; // "DisHoho", for the mean distance
    double scale = 0, elevation = 0;
};

struct FieldBookValues {
    int code = kBookDone;
    double angle = 0;      // radians, 0..2π
    double vertical = 0;   // radians
    double slope = 0;      // metres
    double horizontal = 0; // metres
};

// The target is a face-step-0 target entry of `entries`; on an error code the values are 0.
FieldBookValues ReduceFieldBookTarget(const FieldBookInput& in, const std::vector<CheckEntry>& entries,
                                      const CheckEntry& target);

// The store calls the writer makes; the survey data store's own by default, replaced by tests.
struct FieldBookStore {
    int (*search)(int station, int backsight, int sighted);
    int (*append)(int station, int backsight, int sighted);
    int (*put)(int record, double horizontal, double vertical, double slope);
    int (*remove)(int record);
};
FieldBookStore SurveyFieldBook();

// Finds or adds the entry of the triple and writes the three values into it: kBookDone, or a
// refusal code with nothing left behind (an entry added for the write is taken out again).
int WriteFieldBookEntry(const FieldBookStore& store, int station, int backsight, int sighted, double angleDms,
                        double verticalDms, double distance);

} // namespace olza::planeobs
