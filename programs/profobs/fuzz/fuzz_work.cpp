// libFuzzer harness for the profile work record as the store hands it back: each input fills a
// fresh program-302 work record through the real store with pieces, each one byte naming where
// (bits 0-1: outbound run, return run, results, default stations; bit 2: a new TP node first;
// bit 3: a block of another length), then the block's bytes. The work record is then loaded and
// every reader of the data layer and of the observation screen's walks runs over it: nothing may
// crash, and the tables must keep their bounds.

#include "programs/profobs/connect_batch.h"
#include "programs/profobs/observation_walk.h"
#include "programs/profobs/service_feed.h"
#include "programs/profobs/work_record.h"

#include "libs/pointstore/fuzz/fuzz_store.h"
#include "libs/pointstore/pointstore.h"
#include "outside/profserv/profserv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace olza::profobs;
using namespace olza::records;

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void ReadEverything(ProfObsContext& c) {
    for (int run : {kOutbound, kReturn}) {
        c.run = run;
        const ProfRunLists& lists = c.Run();
        Check(lists.tps.size() <= static_cast<size_t>(kProfMaxTps));
        Check(lists.tpIndex >= 0 && lists.tpIndex < kProfMaxTps);
        for (size_t i = 1; i < lists.points.size(); ++i)
            Check(lists.points[i - 1].tp <= lists.points[i].tp);
        for (const ProfPointEntry& p : lists.points)
            Check(p.tp >= 0 && p.tp < static_cast<int>(lists.tps.size()));
        for (int t = 0; t < static_cast<int>(lists.tps.size()); ++t) {
            ProfSetTpIndex(c, t);
            ProfLoadTpRecords(c);
            const int n = static_cast<int>(c.records.size());
            for (int p = 0; p <= n; ++p) {
                ProfObsRecord r;
                ProfGetRecord(c, p, &r);
                ProfPeekRecord(c, p, &r);
                uint8_t entry[120];
                ProfToServiceRecord(r, entry);
                ProfRunningAdded(c, p, 1.0, run == kOutbound ? 1 : -1);
                ProfChangePointAdded(c, p, r.horizontal, r.vertical, r.slope, run == kOutbound ? 1 : -1,
                                     &Jdn_CalKyori);
            }
            ProfPropose(c, n);
        }
        ProfCollectRecords(c, run);
        ProfObsRecord r;
        for (int n = 0; ProfGetCollected(c, n, &r) == 0; ++n) {
        }
    }
    ProfBuildReturnList(c);
    ProfDefStation d;
    ProfConnPoint p;
    for (int n = 0; n < static_cast<int>(c.defs.size()); ++n)
        ProfGetDefStation(c, n, &d);
    for (int n = 0; n < static_cast<int>(c.results.size()); ++n)
        ProfGetConnPoint(c, n, &p);

    // The profile service over whatever was stored: the accuracy check and a full connection.
    ProfComputeAccuracy(c, 40, 50);
    {
        ProfConnectBatch batch(c);
        int steps = 0;
        while (batch.Step() == ProfConnectBatch::State::Running)
            Check(++steps < 1000000);
    }
    for (int n = 0; n < static_cast<int>(c.results.size()); ++n)
        Check(ProfGetConnPoint(c, n, &p) == 0);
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
    ProfObsContext c;
    ProfLoadWork(c, kProfProgram, u"縦断観測", 0);
    if (ProfSaveWork(c, u"FUZZ") != 0)
        __builtin_trap();
    const int part = c.workNo;
    const JDbNodeLoc targets[4] = {c.runs[0].node, c.runs[1].node, c.resultNode, c.defNode};
    JDbNodeLoc tp[2] = {};
    int pieces = 0;
    for (size_t at = 0; at < size && pieces < 400; ++pieces) {
        const uint8_t op = data[at++];
        const int where = op & 3;
        const size_t natural = where < 2    ? sizeof(ProfObsRecord)
                               : where == 2 ? sizeof(ProfConnPoint)
                                            : sizeof(ProfDefStation);
        const size_t length = (op & 8) != 0 ? 1 + (op >> 4) * 7 : natural;
        std::vector<uint8_t> block(length, 0);
        std::memcpy(block.data(), data + at, std::min(length, size - at));
        at += std::min(length, size - at);
        JDbNodeLoc node = targets[where];
        if (where < 2) {
            JDbNodeLoc& current = tp[where];
            if ((op & 4) != 0 || current.part == 0)
                if (JDbNode0add(node.part, node.node, node.slot, &current) != 0)
                    break;
            node = current;
        }
        int index = -1;
        if (JDbData0add(node.part, node.node, node.slot, &index, static_cast<int>(length), block.data()) != 0)
            break;
    }
    ProfObsContext loaded;
    ProfLoadWork(loaded, kProfProgram, u"縦断観測", part);
    ReadEverything(loaded);
    return 0;
}
