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

// The blocks of a node of one record type, at most `limit`, into `out` (its storage reused).
template <typename Record>
void ReadBlocks(const JDbNodeLoc& node, size_t limit, std::vector<Record>* out) {
    out->clear();
    int data = -1;
    if (JDbData0top(node.part, node.node, node.slot, &data) != 0)
        return;
    out->resize(limit);
    int got = olza::pointstore::read_data_run(node.part, node.slot, &data, sizeof(Record),
                                              static_cast<int>(limit), out->data());
    out->resize(static_cast<size_t>(std::max(got, 0)));
}

// Into set-up `*used` of `out`, reusing the storage a read before left there.
void ReadSetup(const JDbNodeLoc& node, WorkRecord* out, size_t* used) {
    // Set-up and observation records share their length and say which they are at offset 0.
    static_assert(sizeof(XsecObsRecord) == sizeof(XsecSetupRecord));
    if (*used == out->setups.size())
        out->setups.emplace_back();
    Setup& s = out->setups[*used];
    int data = -1;
    if (JDbData0top(node.part, node.node, node.slot, &data) != 0 ||
        JDbData0get(node.part, node.node, node.slot, &data, sizeof s.record, &s.record) != 0 ||
        s.record.kind != kXsecKindSetup)
        return;
    std::vector<XsecObsRecord>& run = s.observations;
    run.assign(static_cast<size_t>(kXsecMaxPoints), XsecObsRecord{});
    int got = olza::pointstore::read_data_run(node.part, node.slot, &data, sizeof(XsecObsRecord),
                                              kXsecMaxPoints, run.data());
    run.resize(static_cast<size_t>(std::max(got, 0)));
    run.erase(
        std::remove_if(run.begin(), run.end(), [](const XsecObsRecord& o) { return o.kind != kXsecKindObs; }),
        run.end());
    ++*used;
}

bool Read(int workRecord, WorkRecord* out, size_t* used) {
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
    ReadBlocks<XsecKnownPoint>(known, kXsecMaxKnown, &out->known);
    JDbNodeLoc list = known;
    if (JDbNode0next(&list) != 0 || JDbNode0next(&list) != 0) // the connection node, then the set-ups
        return true;
    JDbNodeLoc setup{};
    if (JDbNode0top(list.part, list.node, list.slot, &setup) != 0)
        return true;
    do {
        ReadSetup(setup, out, used);
    } while (*used < static_cast<size_t>(kXsecMaxSetups) && JDbNode0next(&setup) == 0);
    return true;
}

} // namespace

bool ReadWorkRecord(int workRecord, WorkRecord* out) {
    out->known.clear();
    size_t used = 0;
    const bool found = Read(workRecord, out, &used);
    out->setups.resize(used);
    return found;
}

} // namespace xsecserv
