#pragma once
// Rebuilds profile work records (program 302): the header at the root, four child nodes
// (outward runs, return runs, two empty), one node per run with 120-byte records.

#include "programs/restorer/writeback_store.h"

#include <array>
#include <string>

namespace olza::restorer {

class ProfWriter {
public:
    int Create(int* part, const std::u16string& name, const void* header96);
    // direction 1 outward, any other return.
    int AddRun(int direction, const void* first72);
    // Dropped (0) when the direction is not the current run's.
    int AddObservation(int direction, const void* record120);
    int ClearRuns(int direction);

private:
    JDbNodeLoc m_root{};
    std::array<JDbNodeLoc, 4> m_children{};
    JDbNodeLoc m_run{};
    bool m_hasRun = false;
    int m_direction = 0;
};

} // namespace olza::restorer
