// libFuzzer harness for the cross-section work record as the store hands it back (written by
// this program or rebuilt by the recovery program): each input fills a fresh program-301 work
// record through the real store with pieces, each one byte naming where (bits 0-1: known
// points, connection, the current set-up node, a new set-up node; bit 3: a block of another
// length), then the block's bytes. The work record is then loaded and every reader of the layer
// runs over it, with an insertion and a deletion in each set-up: nothing may crash, and the
// tables must keep their bounds.

#include "programs/xsecobs/work_record.h"

#include "libs/pointstore/fuzz/fuzz_store.h"
#include "libs/pointstore/pointstore.h"
#include "programs/section-common/store_walk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace olza::xsecobs;
using namespace olza::records;

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void ReadEverything(XsecWork& w) {
    Check(w.KnownCount() <= kXsecMaxKnown && w.ConnCount() <= kXsecMaxConn);
    Check(w.SetupCount() <= kXsecMaxSetups && w.current() >= 0 && w.current() < kXsecMaxSetups);
    XsecKnownPoint k;
    for (int i = 0; i <= w.KnownCount(); ++i)
        w.ReadKnown(i, &k);
    XsecConnPoint c;
    for (int i = 0; i <= w.ConnCount(); ++i)
        w.ReadConn(i, &c);
    for (int s = 0; s < w.SetupCount(); ++s) {
        w.SetCurrent(s);
        w.Select(s);
        const int n = w.PointCount();
        Check(n <= kXsecMaxPoints + 1);
        XsecObsRecord r;
        for (int i = 0; i <= kXsecMaxPoints; ++i)
            w.ReadPoint(i, &r);
        if (w.InsertBefore(1) == 0) {
            Check(w.SlotKind(1) == kSlotInserted);
            Check(w.DeletePoint(1) == 0);
        }
        Check(w.PointCount() == n);
    }
    Check(w.tpNames().size() <= 100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pointstore_fuzz::prepare_device();
    static const bool ready = JDbInit() == 0;
    if (!ready)
        return 0;
    // A fresh work folder each time: deleted part numbers are not offered again.
    if (JDbReset() != 0)
        __builtin_trap();
    XsecWork made;
    if (made.Open(kXsecProgram, u"横断観測", 0) != 0)
        __builtin_trap();
    JDbNodeLoc root{};
    if (JDbNode0serch(0, &root, 2, made.workNo(), u"") != 0)
        __builtin_trap();
    const std::vector<JDbNodeLoc> nodes = olza::section::ChildNodes(root);
    if (nodes.size() != 3)
        __builtin_trap();
    JDbNodeLoc setup{};
    int pieces = 0;
    for (size_t at = 0; at < size && pieces < 400; ++pieces) {
        const uint8_t op = data[at++];
        const int where = op & 3;
        const size_t natural = where == 0 ? sizeof(XsecKnownPoint)
                               : where == 1 ? sizeof(XsecConnPoint)
                                            : sizeof(XsecObsRecord);
        const size_t length = (op & 8) != 0 ? 1 + (op >> 4) * 7 : natural;
        std::vector<uint8_t> block(length, 0);
        std::memcpy(block.data(), data + at, std::min(length, size - at));
        at += std::min(length, size - at);
        JDbNodeLoc node = nodes[static_cast<size_t>(std::min(where, 2))];
        if (where >= 2) {
            if (where == 3 || setup.part == 0)
                if (JDbNode0add(node.part, node.node, node.slot, &setup) != 0)
                    break;
            node = setup;
        }
        int index = -1;
        if (JDbData0add(node.part, node.node, node.slot, &index, static_cast<int>(length), block.data()) != 0)
            break;
    }
    XsecWork loaded;
    loaded.Open(kXsecProgram, u"横断観測", made.workNo());
    ReadEverything(loaded);
    return 0;
}
