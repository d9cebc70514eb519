#include "outside/xsecserv/work_reader.h"

#include "libs/pointstore/data_run.h"
#include "libs/pointstore/pointstore.h"

#include <algorithm>

namespace xsecserv {

namespace {

using namespace olza::records;

// The program keeps its own work record in cache slot 0; the service reads through a slot of
// its own so that it never reloads the program's.
constexpr int kSlot = 4;

// The blocks of a node of one record type, at most `limit`.
template <typename Record>
std::vector<Record> ReadBlocks(const JDbNodeLoc& node, size_t limit) {
    std::vector<Record> out;
    int data = -1;
    if (JDbData0top(node.part, node.node, node.slot, &data) != 0)
        return out;
    out.resize(limit);
    int got = olza::pointstore::read_data_run(node.part, node.slot, &data, sizeof(Record),
                                              static_cast<int>(limit), out.data());
    out.resize(static_cast<size_t>(std::max(got, 0)));
    return out;
}

void ReadSetup(const JDbNodeLoc& node, WorkRecord* out) {
    // Set-up and observation records share their length and say which they are at offset 0.
    static_assert(sizeof(XsecObsRecord) == sizeof(XsecSetupRecord));
    int data = -1;
    Setup s;
    if (JDbData0top(node.part, node.node, node.slot, &data) != 0 ||
        JDbData0get(node.part, node.node, node.slot, &data, sizeof s.record, &s.record) != 0 ||
        s.record.kind != kXsecKindSetup)
        return;
    std::vector<XsecObsRecord> run(static_cast<size_t>(kXsecMaxPoints));
    int got = olza::pointstore::read_data_run(node.part, node.slot, &data, sizeof(XsecObsRecord),
                                              kXsecMaxPoints, run.data());
    s.observations.reserve(run.size());
    for (int i = 0; i < got; ++i)
        if (run[static_cast<size_t>(i)].kind == kXsecKindObs)
            s.observations.push_back(run[static_cast<size_t>(i)]);
    out->setups.push_back(std::move(s));
}

} // namespace

bool ReadWorkRecord(int workRecord, WorkRecord* out) {
    *out = WorkRecord{};
    WCHAR name[32] = {};
    WCHAR title[32] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(workRecord, name, &program, title, &value) != 0 || program != kXsecProgram)
        return false;
    JDbNodeLoc root{};
    if (JDbNode0serch(kSlot, &root, 2, workRecord, u"") != 0)
        return false;
    JDbNodeLoc known{};
    if (JDbNode0top(root.part, root.node, root.slot, &known) != 0)
        return true;
    out->known = ReadBlocks<XsecKnownPoint>(known, kXsecMaxKnown);
    JDbNodeLoc list = known;
    if (JDbNode0next(&list) != 0 || JDbNode0next(&list) != 0) // the connection node, then the set-ups
        return true;
    out->setups.reserve(static_cast<size_t>(kXsecMaxSetups));
    JDbNodeLoc setup{};
    if (JDbNode0top(list.part, list.node, list.slot, &setup) != 0)
        return true;
    do {
        ReadSetup(setup, out);
    } while (out->setups.size() < static_cast<size_t>(kXsecMaxSetups) && JDbNode0next(&setup) == 0);
    return true;
}

} // namespace xsecserv
