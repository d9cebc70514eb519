#include "programs/restorer/same_profile.h"

#include "common/records/prof_records.h"
#include "libs/pointstore/pointstore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace olza::restorer {
namespace {

// Walks of their own, apart from the writers' slot 0 and from each other, so that the store's
// guard against looping chains follows each walk.
constexpr int kSlotA = 3, kSlotB = 4;
// Root, run lists, runs.
constexpr int kDeepest = 2;

enum class Same { yes, no, unknown };

// Byte 81 of a TP record counts for nothing: earlier versions of the profile program kept a mark
// there that the safety log does not carry.
void LeaveOutTheMark(std::vector<uint8_t>& record) {
    uint32_t kind = 0;
    std::memcpy(&kind, record.data(), sizeof kind);
    if (record.size() == sizeof(records::ProfObsRecord) && kind == records::kProfKindTp)
        record[offsetof(records::ProfObsRecord, zero)] = 0;
}

Same SameBlocks(const JDbNodeLoc& a, const JDbNodeLoc& b, int length) {
    int at_a = -1, at_b = -1;
    JDbData0top(a.part, a.node, a.slot, &at_a);
    JDbData0top(b.part, b.node, b.slot, &at_b);
    std::vector<uint8_t> x(static_cast<size_t>(length)), y(x.size());
    for (;;) {
        if (at_a == -1 || at_b == -1)
            return at_a == at_b ? Same::yes : Same::no;
        if (JDbData0get(a.part, a.node, a.slot, &at_a, length, x.data()) != 0 ||
            JDbData0get(b.part, b.node, b.slot, &at_b, length, y.data()) != 0)
            return Same::unknown;
        LeaveOutTheMark(x);
        LeaveOutTheMark(y);
        if (x != y)
            return Same::no;
    }
}

Same SameNodes(const JDbNodeLoc& a, const JDbNodeLoc& b, int depth) {
    const int length = depth == 0 ? sizeof(records::ProfHeaderRecord) : sizeof(records::ProfObsRecord);
    if (const Same s = SameBlocks(a, b, length); s != Same::yes)
        return s;
    JDbNodeLoc child_a{}, child_b{};
    int found_a = JDbNode0top(a.part, a.node, a.slot, &child_a);
    int found_b = JDbNode0top(b.part, b.node, b.slot, &child_b);
    for (; found_a == 0 && found_b == 0; found_a = JDbNode0next(&child_a), found_b = JDbNode0next(&child_b)) {
        if (depth == kDeepest)
            return Same::unknown;
        if (const Same s = SameNodes(child_a, child_b, depth + 1); s != Same::yes)
            return s;
    }
    return (found_a == 0) == (found_b == 0) ? Same::yes : Same::no;
}

} // namespace

std::optional<bool> SameProfile(int a, int b) {
    switch (SameNodes({a, 0, kSlotA}, {b, 0, kSlotB}, 0)) {
    case Same::yes:
        return true;
    case Same::no:
        return false;
    case Same::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace olza::restorer
