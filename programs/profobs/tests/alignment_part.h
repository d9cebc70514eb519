#pragma once
// An alignment part (program 102) as that program leaves it, written out by hand: a root with one
// child node a point, each a 24-byte block with the added distance at 8 and the centre point's
// number at 16 (the rest filled with 0xEE). Returns the part, 0 when the store refused.

#include "libs/pointstore/pointstore.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace olza::profobs::test {

inline int WriteAlignmentPart(const std::vector<std::pair<double, int32_t>>& points) {
    int part = 0;
    if (JDbNext0partno(&part, 1) != 0 || JDbPart0add(0, part, u"ALIGN", 102, u"線形", 1) != 0)
        return 0;
    JDbNodeLoc root{};
    if (JDbNode0serch(0, &root, 2, part, u"") != 0)
        return 0;
    for (const auto& [added, point] : points) {
        std::vector<uint8_t> b(24, 0xEE);
        std::memcpy(b.data() + 8, &added, 8);
        std::memcpy(b.data() + 16, &point, 4);
        JDbNodeLoc child{};
        int at = -1;
        if (JDbNode0add(root.part, root.node, root.slot, &child) != 0 ||
            JDbData0add(child.part, child.node, child.slot, &at, 24, b.data()) != 0)
            return 0;
    }
    return part;
}

} // namespace olza::profobs::test
