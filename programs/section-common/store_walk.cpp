/*
 * Wraps the store's first/next calls into loops over a node's data blocks and child nodes. A node
 * whose part is 0 yields nothing.
 */
#include "programs/section-common/store_walk.h"

#include <cstdint>

namespace olza::section {

void ForEachBlock(const JDbNodeLoc& node, int length, const std::function<bool(int, const void*)>& each) {
    int at = -1;
    if (node.part == 0 || JDbData0top(node.part, node.node, node.slot, &at) != 0)
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // The read call takes the index in next and replaces it with the following one, -1 at the end;
    // at keeps the index of the block just read.
    for (int next = at; next != -1; at = next) {
        // The buffer is reused for each block, so a callback must copy what it wants to keep.
        if (JDbData0get(node.part, node.node, node.slot, &next, length, bytes.data()) != 0 ||
            !each(at, bytes.data()))
            return;
    }
}

bool ReadBlock(const JDbNodeLoc& node, int dataIndex, int length, void* out) {
    // A copy, because the read call overwrites the index.
    int at = dataIndex;
    return node.part != 0 && JDbData0get(node.part, node.node, node.slot, &at, length, out) == 0;
}

std::vector<JDbNodeLoc> ChildNodes(const JDbNodeLoc& node) {
    std::vector<JDbNodeLoc> out;
    JDbNodeLoc child{};
    if (node.part == 0 || JDbNode0top(node.part, node.node, node.slot, &child) != 0)
        return out;
    do
        out.push_back(child);
    while (JDbNode0next(&child) == 0);
    return out;
}

} // namespace olza::section
