#pragma once
// Rebuilds cross-section work records (program 301): the 24-byte header at the root, then the
// section list, an empty second node and the set-up list, one node per set-up with 104-byte
// records.

#include "programs/restorer/writeback_store.h"

#include <array>
#include <string>

namespace olza::restorer {

class XsecWriter {
public:
    int Create(int year, int month, int day, int value4, int value5, double distance,
               const std::u16string& name, int* part);
    // Replaces the stored section of the same name in place, else appends.
    int PutSection(const void* record120);
    // newSetup 0: a new set-up node first.
    int AddPoint(int newSetup, const void* record104);

private:
    JDbNodeLoc m_root{};
    std::array<JDbNodeLoc, 3> m_children{};
    JDbNodeLoc m_setup{};
    bool m_hasSetup = false;
};

} // namespace olza::restorer
