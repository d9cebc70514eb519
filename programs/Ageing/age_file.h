#pragma once
// The "*.age" test point list file: single-byte text, lines ending in CR LF. Line 1 holds the
// measurements per point and the sets ("%4d,%4d,"), then one line per list entry, the reference
// first ("%d,%8.4f,%8.4f," with mode, horizontal and vertical angle in ddd.mmss).

#include "programs/Ageing/ageing_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::ageing {

std::string FormatAgeFile(int perPoint, int sets, const PointList& points);

// What a file holds, read field by field: numbers by their leading digits, an empty or
// malformed field (or one that is no finite number) reads 0. No first line: nothing to take.
struct AgeContents {
    int perPoint = 0;
    int sets = 0;
    std::vector<AgeingPoint> points; // at most kMaxEntries
};
std::optional<AgeContents> ParseAgeFile(std::string_view bytes);

// Longest line kept; the rest of a longer line up to its LF is dropped.
inline constexpr size_t kMaxLineLength = 255;

} // namespace olza::ageing
