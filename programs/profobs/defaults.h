#pragma once
// The default stations' rows (screen 135): their texts, the proposal of the next row, the rows
// of an alignment part (program 102), and storing them with their observed flags.

#include "programs/profobs/context.h"

#include <string>
#include <vector>

namespace olza::profobs {

inline constexpr int kProfMaxDefaults = 200;

struct ProfDefaultRow {
    std::u16string added; // "%.4lf", empty without a value
    std::u16string name;
    bool operator==(const ProfDefaultRow&) const = default;
};

// "%.4lf" of the value + 0.0000001, empty from 999999999.0 up.
std::u16string ProfAddedText(double added);
// The text of a row back to a value (no value when empty).
double ProfAddedValue(const std::u16string& text);
// The next row after the last one: the next grid point after its added distance, or, when it
// has none, its name without a distance.
ProfDefaultRow ProfProposeDefault(const ProfPitches& p, const ProfDefaultRow& last);
// The rows of an alignment part: each child node of its root whose first 24-byte block names a
// point (number 1 or more): its added distance and the point's name. False when there is no root.
bool ProfReadAlignmentPart(int part, std::vector<ProfDefaultRow>* rows);
// Writes the first 200 rows as default stations, each marked observed when an outbound
// observation has its name and (unless a pole) its added distance; deletes the stored ones after
// them. The rows must all have a name and an added distance. False when the store refused a
// write or a deletion: it stops there, the rows before it stored.
bool ProfStoreDefaults(ProfObsContext& c, const std::vector<ProfDefaultRow>& rows);

} // namespace olza::profobs
