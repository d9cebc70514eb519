#pragma once
// Rebuilds boundary-distance work records (program 32): condition blocks at the root, each
// followed by its group node of 120-byte observation blocks. Reports in the platform's box.

#include "programs/restorer/writeback_store.h"

#include <string>

namespace olza::restorer {

class BoundWriter {
public:
    int Create(int* part, const std::u16string& name);
    int AddGroup(const void* first56);
    int AddObservation(const void* record120);

private:
    JDbNodeLoc m_root{};
    JDbNodeLoc m_group{};
    bool m_hasGroup = false;
};

} // namespace olza::restorer
