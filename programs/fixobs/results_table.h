#pragma once
// The check results of a loaded data set: the texts of one check point's row in the results list
// and the Shift-JIS CSV file of the whole set (header, station, backsight, one line per point).

#include "programs/fixobs/program_state.h"

#include <array>
#include <string>
#include <string_view>

namespace olza::fixobs {

inline constexpr int kFixResultColumns = 20;
using FixResultRow = std::array<std::u16string, kFixResultColumns>;

// The list texts of one record; fields a record's status or flags do not fill stay empty.
FixResultRow FixResultCells(const records::FixPointRecord& r);
// A field as the CSV holds it: quoted, with quotes doubled, when it holds a comma, a quote or a
// line break.
std::u16string FixCsvField(std::u16string_view text);
// A point name as the CSV holds it: FixCsvField, with a leading quote mark before a name that a
// spreadsheet would take for a formula ("=", "+", "-", "@", a tab or a carriage return first).
std::u16string FixCsvName(std::u16string_view name);
// The bytes of the CSV file of the loaded data set (no byte-order mark, CR LF).
std::string FixResultsCsv(FixState& s);
// Writes them to the device path through a temporary file and a rename; false when the file
// could not be written whole (the old file, if any, is then left as it was).
bool FixWriteResultsCsv(FixState& s, std::u16string_view path);

} // namespace olza::fixobs
