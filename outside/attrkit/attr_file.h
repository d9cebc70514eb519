#pragma once
// Parsing of the attribute file's lines.

#include "outside/attrkit/attrkit.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::attrkit {

// One line "number,class,mark,name,layer,colour" (Shift-JIS, line end removed); nullopt for a
// line that is blank, a comment (';') or malformed.
std::optional<AttrRecord> ParseLine(std::string_view line);
std::vector<AttrRecord> ParseFile(std::string_view bytes);
// The file's bytes: one line a record, in list order, CR LF.
std::string FormatFile(const std::vector<AttrRecord>& list);

// The loaded list, shared by the exports.
std::vector<AttrRecord>& Loaded();

} // namespace olza::attrkit
