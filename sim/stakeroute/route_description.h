#pragma once
// A small text description of alignments and the width-stake routes (program 102) laid on them,
// read and written into the store of the device root set before: the routes the alignment
// stakeout lists, for a device that has no width-stake program. Format: README.md.

#include "outside/alignkit/fixture/route_fixture.h"

#include <istream>
#include <string>
#include <vector>

namespace olza::stakeroute {

// A description read whole, each item with the line it came from.
struct DescribedAlignment {
    int line = 0;
    int part = 0;
    std::u16string name;
    int firstPoint = 0;
    std::vector<alignkit_fixture::AlignmentMain> mains;
};

struct DescribedRoute {
    int line = 0;
    alignkit_fixture::StakeRouteLayout layout;
};

struct RouteDescription {
    std::vector<DescribedAlignment> alignments;
    std::vector<DescribedRoute> routes;
};

// Reads and checks the whole description, touching no store. Empty when it is sound, else the
// reason, naming the line.
std::string ReadRouteDescription(std::istream& in, RouteDescription& out);

// Reads the whole description first and writes nothing when a line is wrong; then writes the
// alignments and, after them, the routes. Empty when all was written, else the reason, naming
// the line ("line 3: ...").
std::string WriteRouteDescription(std::istream& in);

} // namespace olza::stakeroute
