#pragma once
// Width-stake routes (program 102) written into the store as the width-stake program writes
// them, for the tests of the route layer and of the screens.

#include "common/records/stake_route_records.h"
#include "libs/pointstore/pointstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace olza::align {

// A record with bytes this system does not read set, so that a rewrite shows if it keeps them.
inline records::RouteStakeRecord Stake(int kind, double value, int point, int done = 0) {
    records::RouteStakeRecord r;
    r.kind = kind;
    r.value = value;
    r.pointNo = point;
    r.done = static_cast<uint8_t>(done);
    r.keep1[0] = 0x5A;
    r.keep1[3] = 0xC3;
    r.keep2[1] = 0x7E;
    return r;
}

// Route `part`, one child node per station. A station given as empty gets a node without
// blocks; one listed in shortFirst gets a 10-byte block first.
inline void WriteRoute(int part, const std::vector<std::vector<records::RouteStakeRecord>>& stations,
                       const std::vector<int>& shortFirst = {}, int pitch = 20,
                       const std::u16string& name = u"ROUTE", int alignmentId = 3) {
    ASSERT_EQ(JDbPart0add(0, part, name.c_str(), records::kStakeRouteProgram, u"幅杭", 1), 0);
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(1, &root, 2, part, u""), 0);
    records::RouteStakeHeader h;
    h.alignmentId = alignmentId;
    h.pitch = pitch;
    int at = -1;
    ASSERT_EQ(JDbData0add(root.part, root.node, root.slot, &at, sizeof h, &h), 0);
    for (size_t s = 0; s < stations.size(); ++s) {
        JDbNodeLoc node{};
        ASSERT_EQ(JDbNode0add(root.part, root.node, root.slot, &node), 0);
        if (std::find(shortFirst.begin(), shortFirst.end(), static_cast<int>(s)) != shortFirst.end()) {
            const uint8_t bytes[10] = {};
            ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &at, sizeof bytes, bytes), 0);
        }
        for (const records::RouteStakeRecord& r : stations[s])
            ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &at, sizeof r, &r), 0);
    }
}

} // namespace olza::align
