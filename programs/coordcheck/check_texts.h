#pragma once
// The check-point texts that read the coordinate list (point names), and the CSV file of the
// results.

#include "programs/coordcheck/check_cells.h"

#include <string>
#include <vector>

namespace olza::coordcheck {

// The cell text with the point's name from the coordinate list.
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

// The title line: the titles of columns 1 to 13 without their blanks.
std::u16string CsvTitleLine();
std::u16string CsvPointLine(const CheckPointView& view);
// Creates (truncating) the file in Shift-JIS: 0, or -1 when it cannot be created or written.
int WriteCheckCsv(const std::u16string& path, const std::vector<CheckPointView>& views);

} // namespace olza::coordcheck
