#pragma once
// A small text description of alignments and the width-stake routes (program 102) laid on them,
// read and written into the store of the device root set before: the routes the alignment
// stakeout lists, for a device that has no width-stake program. Format: README.md.

#include <istream>
#include <string>

namespace olza::stakeroute {

// Reads the whole description first and writes nothing when a line is wrong; then writes the
// alignments and, after them, the routes. Empty when all was written, else the reason, naming
// the line ("line 3: ...").
std::string WriteRouteDescription(std::istream& in);

} // namespace olza::stakeroute
