#pragma once
// The texts of the check-point lists (the automatic measurement and the results) and of their CSV
// lines, and the run's time estimate: plain formatting, no store.

#include "programs/coordcheck/check_geometry.h"

#include <array>
#include <string>

namespace olza::coordcheck {

inline constexpr int kResultColumns = 14;

// The titles of the result list's columns, state first.
const std::array<const char16_t*, kResultColumns>& ResultColumnTitles();
// A text as wide as the widest value a column shows in its format ("" for the name): the room a
// column keeps before its values come.
const char16_t* ResultColumnSample(int column);
// Column 1 to 13 are right-aligned, 0 and 3 left.
bool ResultColumnRight(int column);
// The cell text of a check point whose list name is `name`; empty where it has no value.
std::u16string ResultCellText(const CheckPointView& view, int column, const std::u16string& name);

// One CSV line: each field followed by a comma, then CR LF. A field holding a comma, a quote or
// a line break is quoted (quotes doubled) so that it stays one column.
std::u16string CsvLine(const std::array<std::u16string, 13>& fields);
// The Shift-JIS buffer a line is converted into: 260 bytes, more for a longer line.
size_t CsvLineBytes(const std::u16string& line);

// "推定残り …" from the milliseconds since the run started, the points turned to, the points to
// measure and those reached before this one.
std::u16string TimeEstimate(long elapsedMs, long turned, long toMeasure, long done);

} // namespace olza::coordcheck
