// libFuzzer harness for the service over a work record of any content: each input fills a fresh
// program-301 work record through the real store with pieces, each one byte naming where
// (bits 0-1: known points, connection, the current set-up, a new set-up node; bit 3: a block of
// another length), then the block's bytes. The whole connection and each set-up's are then
// computed and walked: nothing may crash, each section comes in cross order with valid values,
// and no more points come than were announced.

#include "outside/xsecserv/xsecserv.h"

#include "libs/pointstore/fuzz/fuzz_store.h"
#include "libs/pointstore/pointstore.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace olza::records;

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void Walk(int announced) {
    Check(announced <= kXsecMaxConn);
    int delivered = 0;
    for (int section : {0, 1}) {
        XsecConnPoint r;
        double last = -1e300;
        for (int rc = OsrvKsnfindfirst(section, &r); rc == 0; rc = OsrvKsnfindnext(&r)) {
            ++delivered;
            Check(std::isfinite(r.crossDistance) && std::isfinite(r.groundHeight) &&
                  std::isfinite(r.pileElevation));
            Check(r.crossDistance >= last);
            last = r.crossDistance;
            Check(r.section == section && r.pointClass <= 1);
            Check(r.name[6] == u'\0' && r.memo[16] == u'\0');
        }
    }
    Check(delivered == std::max(announced, 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pointstore_fuzz::prepare_device();
    static const bool ready = JDbInit() == 0;
    if (!ready)
        return 0;
    if (JDbReset() != 0)
        __builtin_trap();
    int part = 0;
    JDbNodeLoc root{}, nodes[3]{}, setup{};
    if (JDbNext0partno(&part, 1) != 0 || JDbPart0add(0, part, u"FUZZ", kXsecProgram, u"横断観測", 1) != 0 ||
        JDbNode0serch(0, &root, 2, part, u"") != 0)
        __builtin_trap();
    for (JDbNodeLoc& n : nodes)
        if (JDbNode0add(root.part, root.node, root.slot, &n) != 0)
            __builtin_trap();
    int pieces = 0, nodes_added = 0;
    for (size_t at = 0; at < size && pieces < 400; ++pieces) {
        const uint8_t op = data[at++];
        const int where = op & 3;
        const size_t natural = where == 0   ? sizeof(XsecKnownPoint)
                               : where == 1 ? sizeof(XsecConnPoint)
                                            : sizeof(XsecObsRecord);
        const size_t length = (op & 8) != 0 ? 1 + (op >> 4) * 7 : natural;
        std::vector<uint8_t> block(length, 0);
        std::memcpy(block.data(), data + at, std::min(length, size - at));
        at += std::min(length, size - at);
        JDbNodeLoc node = where < 2 ? nodes[where] : setup;
        if (where >= 2) {
            if (where == 3 || setup.part == 0) {
                if (JDbNode0add(nodes[2].part, nodes[2].node, nodes[2].slot, &setup) != 0)
                    break;
                ++nodes_added;
            }
            node = setup;
        }
        int index = -1;
        if (JDbData0add(node.part, node.node, node.slot, &index, static_cast<int>(length), block.data()) != 0)
            break;
    }
    Walk(OsrvKsncal(part));
    // Each set-up alone, and the first index past them.
    for (int s = -1; s <= std::min(nodes_added, kXsecMaxSetups); ++s)
        Walk(OsrvKsncalLocal(part, s));
    return 0;
}
