#pragma once
// Walking a work record's nodes in the store, as the profile and cross-section programs load
// their tables.

#include "libs/pointstore/pointstore.h"

#include <functional>
#include <vector>

namespace olza::section {

// Calls `each` (data index, bytes read) for every block of the node that has the length, in
// order, until it returns false; a block of another length ends the walk.
void ForEachBlock(const JDbNodeLoc& node, int length, const std::function<bool(int, const void*)>& each);
// One block at a data index; false when it has another length or cannot be read.
bool ReadBlock(const JDbNodeLoc& node, int dataIndex, int length, void* out);
// The child nodes of a node, in order.
std::vector<JDbNodeLoc> ChildNodes(const JDbNodeLoc& node);

} // namespace olza::section
