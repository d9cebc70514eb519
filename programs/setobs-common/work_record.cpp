#include "programs/setobs-common/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include <algorithm>
#include <cstring>

namespace olza::setobs {

using records::kSetObsRecordSize;

namespace {

constexpr int kMaxPart = 999;

// The record at a position of the root's chain: its position and bytes.
struct Found {
    int at = -1;
    int next = -1;
    bool ok = false;
    StationRecord bytes; // any 104-byte record
};

Found RootRecord(const JDbNodeLoc& root, int index) {
    Found f;
    int pos = -1;
    if (JDbData0top(root.part, root.node, root.slot, &pos) != 0)
        return f;
    for (int i = 0; i <= index; ++i) {
        f.at = pos;
        if (pos < 0 || JDbData0get(root.part, root.node, root.slot, &pos, kSetObsRecordSize, &f.bytes) != 0)
            return Found{};
    }
    f.next = pos;
    f.ok = true;
    return f;
}

// The definition into the root's second place; false after the write-error box (once: a refused
// conditions write in front of it has shown its own).
bool StoreRouteDefinition(RouteDefinitionRecord& r) {
    JDbNodeLoc root{};
    if (!RootNode(&root)) {
        ShowWriteError();
        return false;
    }
    // The definition is the second record: a root without conditions gets them first.
    if (!RootRecord(root, 0).ok && !WriteRouteConditions(Ctx().conditions))
        return false;
    Found second = RootRecord(root, 1);
    int at = second.at;
    const bool written = second.ok && second.bytes.kind == records::kCtrlDefinition
                             ? JDbData0put(root.part, root.node, root.slot, &at, kSetObsRecordSize, &r) == 0
                             : JDbData0add(root.part, root.node, root.slot, &at, kSetObsRecordSize, &r) == 0;
    if (!written)
        ShowWriteError();
    return written;
}

} // namespace

bool RootNode(JDbNodeLoc* root) {
    const Context& c = Ctx();
    return c.workRecord != 0 && JDbNode0serch(0, root, 2, c.workRecord, u"") == 0;
}

int EnsureWorkRecord(const std::u16string& name) {
    Context& c = Ctx();
    std::u16string kept = name.substr(0, 13);
    JDbNodeLoc root{};
    if (RootNode(&root)) {
        WCHAR oldName[260] = {}, title[260] = {};
        int program = 0, value = 0;
        if (JDbPart0inf(c.workRecord, oldName, &program, title, &value) != 0 ||
            JDbPart0add(0, c.workRecord, kept.c_str(), program, title, value) != 0) {
            ShowWriteError();
            return 1;
        }
    } else {
        // Only a number that no work record uses: never another program's record.
        int free = 0;
        WCHAR probe[260] = {}, probeTitle[260] = {};
        int probeProgram = 0, probeValue = 0;
        if (JDbNext0partno(&free, 1) != 0 || free < 1 || free > kMaxPart ||
            JDbPart0inf(free, probe, &probeProgram, probeTitle, &probeValue) == 0 ||
            JDbPart0add(0, free, kept.c_str(), c.programNo, c.title.c_str(), records::kSetObsDataVersion) !=
                0) {
            ShowWriteError();
            return 1;
        }
        c.workRecord = free;
        if (!RootNode(&root)) {
            c.workRecord = 0;
            ShowWriteError();
            return 1;
        }
    }
    c.root = root;
    c.name = kept;
    return 0;
}

bool ReadRouteConditions(RouteConditionsRecord* out) {
    Context& c = Ctx();
    *out = RouteConditionsRecord{};
    JDbNodeLoc root{};
    bool found = false;
    if (RootNode(&root)) {
        Found f = RootRecord(root, 0);
        if (f.ok && f.bytes.kind == records::kCtrlConditions) {
            std::memcpy(static_cast<void*>(out), &f.bytes, kSetObsRecordSize);
            found = true;
        }
    }
    c.conditions = *out;
    return found;
}

bool WriteRouteConditions(const RouteConditionsRecord& record) {
    RouteConditionsRecord r = record;
    r.kind = records::kCtrlConditions;
    // The route goes on with what the surveyor chose, stored or not; the safety copy keeps it.
    Ctx().conditions = r;
    JDbNodeLoc root{};
    bool written = false;
    if (RootNode(&root)) {
        Found first = RootRecord(root, 0);
        int at = first.at;
        if (first.ok && first.bytes.kind == records::kCtrlConditions)
            written = JDbData0put(root.part, root.node, root.slot, &at, kSetObsRecordSize, &r) == 0;
        else if (first.ok) // something else in front: the conditions go before it
            written = JDbData0ins(root.part, root.node, root.slot, &at, kSetObsRecordSize, &r) == 0;
        else
            written = JDbData0add(root.part, root.node, root.slot, &at, kSetObsRecordSize, &r) == 0;
    }
    if (!written)
        ShowWriteError();
    SafetyCopy(&r);
    return written;
}

bool ReadRouteDefinition(RouteDefinitionRecord* out) {
    Context& c = Ctx();
    *out = RouteDefinitionRecord{};
    JDbNodeLoc root{};
    bool found = false;
    if (RootNode(&root)) {
        Found f = RootRecord(root, 1);
        if (f.ok && f.bytes.kind == records::kCtrlDefinition) {
            std::memcpy(static_cast<void*>(out), &f.bytes, kSetObsRecordSize);
            found = true;
        }
    }
    c.definition = *out;
    c.hasDefinition = found;
    return found;
}

bool WriteRouteDefinition(const RouteDefinitionRecord& record) {
    Context& c = Ctx();
    if (c.workRecord == 0 && EnsureWorkRecord(c.name) != 0)
        return false;
    RouteDefinitionRecord r = record;
    r.kind = records::kCtrlDefinition;
    // As with the conditions: the memory copy first, the safety copy whatever the store says.
    c.definition = r;
    c.hasDefinition = true;
    const bool written = StoreRouteDefinition(r);
    SafetyCopy(&r);
    return written;
}

void SafetyCopy(const void* record) {
    const Context& c = Ctx();
    if (c.control()) {
        records::ControlSafetyBlock block;
        block.workRecord = c.workRecord;
        std::copy_n(c.name.begin(), std::min<size_t>(c.name.size(), 13), block.name);
        std::memcpy(block.record, record, kSetObsRecordSize);
        VigilancyWrite(static_cast<uint16_t>(c.programNo), &block, sizeof block);
    } else {
        VigilancyWrite(static_cast<uint16_t>(c.programNo), record, kSetObsRecordSize);
    }
}

} // namespace olza::setobs
