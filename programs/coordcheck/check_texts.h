#pragma once
// The texts of the check-point lists (the automatic measurement and the results), the CSV file
// made from them, and the run's time estimate.

#include "programs/coordcheck/check_geometry.h"

#include <array>
#include <string>
#include <vector>

namespace olza::coordcheck {

inline constexpr int kResultColumns = 14;

// The titles of the result list's columns, state first.
const std::array<const char16_t*, kResultColumns>& ResultColumnTitles();
// Column 1 to 13 are right-aligned, 0 and 3 left.
bool ResultColumnRight(int column);
// The cell text of a check point; empty where it has no value.
std::u16string ResultColumnText(const CheckPointView& view, int column);

// Empties the text; with the number listed, its name blank-padded to 16 characters, and 0.
int GetPointName(int number, std::u16string* name);
inline std::u16string GetPointName(int number) {
    std::u16string name;
    GetPointName(number, &name);
    return name;
}
// -1 unless the point is listed with X, Y and Z.
int PointXYZMissing(int number);

// One CSV line: each field followed by a comma, then CR LF. A field holding a comma, a quote or
// a line break is quoted (quotes doubled) so that it stays one column.
std::u16string CsvLine(const std::array<std::u16string, 13>& fields);
// The title line: the titles of columns 1 to 13 without their blanks.
std::u16string CsvTitleLine();
std::u16string CsvPointLine(const CheckPointView& view);
// Creates (truncating) the file in Shift-JIS: 0, or -1 when it cannot be created or written.
int WriteCheckCsv(const std::u16string& path, const std::vector<CheckPointView>& views);

// "推定残り …" from the milliseconds since the run started, the points turned to, the points to
// measure and those reached before this one.
std::u16string TimeEstimate(long elapsedMs, long turned, long toMeasure, long done);

} // namespace olza::coordcheck
