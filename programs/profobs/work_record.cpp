// The work record as a whole: loading it at the start of a run, creating and renaming it, and
// its header.

#include "programs/profobs/work_record.h"

#include "programs/profobs/settings.h"
#include "programs/profobs/store_io.h"

#include <algorithm>
#include <cstring>

namespace olza::profobs {

using records::ProfHeaderRecord;
using records::ProfObsRecord;

namespace {

// One run's TP nodes: a node counts as a TP from its TP record on; at most 100.
void LoadRun(ProfObsContext& c, int run, const JDbNodeLoc& runNode) {
    ProfRunLists& lists = c.RunOf(run);
    lists.node = runNode;
    const int saved = c.run;
    c.run = run;
    for (const JDbNodeLoc& tp : detail::Children(runNode)) {
        if (static_cast<int>(lists.tps.size()) >= records::kProfMaxTps)
            break;
        int index = -1;
        detail::ForEachBlock(tp, sizeof(ProfObsRecord), [&](int at, const void* bytes) {
            ProfObsRecord r;
            std::memcpy(&r, bytes, sizeof r);
            if (index < 0) {
                if (r.kind != records::kProfKindTp)
                    return false;
                lists.tps.push_back(detail::TpEntryOf(r, tp));
                index = static_cast<int>(lists.tps.size()) - 1;
            } else if (r.kind == records::kProfKindObs && r.tpList == 1) {
                ProfInsertPoint(c, detail::PointOf(r, index, at));
            }
            return true;
        });
    }
    // A new TP after the last (the last itself once the run holds 100); a TP whose observation
    // was cut short is reached again by 検索.
    lists.tpIndex = std::min(static_cast<int>(lists.tps.size()), records::kProfMaxTps - 1);
    c.run = saved;
}

void LoadIndex(const JDbNodeLoc& node, int length, std::vector<ProfRecSlot>* out) {
    detail::ForEachBlock(node, length, [&](int at, const void*) {
        out->push_back({kSlotIndex, at});
        return true;
    });
}

bool FindRoot(ProfObsContext& c) {
    return JDbNode0serch(0, &c.root, 2, c.workNo, u"") == 0;
}

// The part, its header block and the four child nodes; on any failure the part goes again.
bool Create(ProfObsContext& c, const std::u16string& name) {
    int number = 0;
    if (JDbNext0partno(&number, 1) != 0 || number < 1 || number > 999)
        return false;
    if (JDbPart0add(0, number, name.c_str(), c.programNo, c.title.c_str(), 1) != 0)
        return false;
    c.workNo = number;
    int at = -1;
    JDbNodeLoc nodes[4]{};
    bool ok = FindRoot(c) &&
              JDbData0add(c.root.part, c.root.node, c.root.slot, &at, sizeof c.header, &c.header) == 0;
    for (JDbNodeLoc& n : nodes)
        ok = ok && JDbNode0add(c.root.part, c.root.node, c.root.slot, &n) == 0;
    if (!ok) {
        JDbPart0del(number);
        c.workNo = 0;
        c.root = JDbNodeLoc{};
        return false;
    }
    c.runs[0].node = nodes[0];
    c.runs[1].node = nodes[1];
    c.resultNode = nodes[2];
    c.defNode = nodes[3];
    return true;
}

} // namespace

int ProfLoadWork(ProfObsContext& c, int programNo, const std::u16string& title, int workNo) {
    c.title = title;
    c.programNo = programNo;
    c.workNo = workNo;
    c.profileName.clear();
    c.pitches = section::ReadPitches();
    c.targetHeight = ProfReadTargetHeight();
    ProfResetContext(c);
    if (workNo == 0)
        return 0;
    detail::ReportsHeld held;
    WCHAR name[64] = {}, partTitle[64] = {};
    int owner = 0, value = 0;
    if (JDbPart0inf(workNo, name, &owner, partTitle, &value) == 0)
        c.profileName = name;
    if (!FindRoot(c)) {
        // Without its root the number names nothing: the first save makes a new work record.
        c.workNo = 0;
        c.root = JDbNodeLoc{};
        return 1;
    }
    detail::ReadBlock(
        c.root,
        [&] {
            int at = -1;
            return JDbData0top(c.root.part, c.root.node, c.root.slot, &at) == 0 ? at : -1;
        }(),
        sizeof c.header, &c.header);
    const std::vector<JDbNodeLoc> children = detail::Children(c.root);
    auto child = [&](size_t i) { return i < children.size() ? children[i] : JDbNodeLoc{}; };
    LoadRun(c, kOutbound, child(0));
    LoadRun(c, kReturn, child(1));
    c.resultNode = child(2);
    c.defNode = child(3);
    LoadIndex(c.resultNode, sizeof(records::ProfConnPoint), &c.results);
    LoadIndex(c.defNode, sizeof(records::ProfDefStation), &c.defs);
    return 0;
}

int ProfSaveWork(ProfObsContext& c, const std::u16string& name) {
    const std::u16string cut = name.substr(0, 12);
    bool ok = false;
    if (c.workNo == 0) {
        ok = Create(c, cut);
    } else {
        WCHAR old[64] = {}, partTitle[64] = {};
        int owner = 0, value = 0;
        ok = JDbPart0inf(c.workNo, old, &owner, partTitle, &value) == 0 &&
             JDbPart0add(0, c.workNo, cut.c_str(), owner, partTitle, value) == 0;
    }
    if (!ok) {
        detail::WriteError(c);
        return -1;
    }
    c.profileName = cut;
    return 0;
}

int ProfWriteHeader(ProfObsContext& c, const ProfHeaderRecord& header) {
    int at = -1;
    if (c.workNo == 0 || JDbData0top(c.root.part, c.root.node, c.root.slot, &at) != 0 ||
        JDbData0put(c.root.part, c.root.node, c.root.slot, &at, sizeof header, &header) != 0) {
        detail::WriteError(c);
        return -1;
    }
    c.header = header;
    detail::SafetyHeader(c);
    return 0;
}

} // namespace olza::profobs
