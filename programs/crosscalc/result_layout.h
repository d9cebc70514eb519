#pragma once
// What the result screen shows of one computed calculation: its caption, its one or two result
// lines (label, the record's result slot the line's point pair stands for, the kind whose
// colour marks it, the point), and the legend titles of the two result kinds. The result slots
// of a record read and written by number.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/recompute.h"

#include <cstdint>
#include <string>

namespace olza::crosscalc {

struct ResultLine {
    const char16_t* label = nullptr; // nullptr: the line is hidden
    int slot = 0;                    // 1 or 2 (method 5: the first division point)
    int markKind = 0;                // kGreenKind or kRedKind; 0 no mark
    double x = 0, y = 0;
};

struct ResultLayout {
    const char16_t* caption = u"";
    ResultLine lines[2];
    const char16_t* greenTitle = nullptr; // legend titles; nullptr: none
    const char16_t* redTitle = nullptr;
};

ResultLayout LayoutOf(const CalcRecord& record, const Outcome& outcome);

// Result slot 1 or 2 of the record's method (methods 1, 4 and 5 have slot 1 only).
void ReadSlot(const CalcRecord& record, int slot, int32_t* number, std::u16string* name);
void WriteSlot(CalcRecord* record, int slot, int32_t number, const char16_t* name);

} // namespace olza::crosscalc
