#pragma once
// The connected cross section of a work record: its known points and observed points placed by
// signed cross distance (negative left) with ground height and pile elevation, each section
// ordered by cross distance.

#include "outside/xsecserv/work_reader.h"

#include <vector>

namespace xsecserv {

struct Sections {
    std::vector<olza::records::XsecConnPoint> main;
    std::vector<olza::records::XsecConnPoint> auxiliary;
};

// All set-ups with the known points (setupIndex -1), or only the points observed from one
// set-up. At most 500 points in all, the main section first: what the work record can store.
Sections Connect(const WorkRecord& work, int setupIndex);

} // namespace xsecserv
