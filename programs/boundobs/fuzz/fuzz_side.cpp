// libFuzzer harness for the blocks of a program-32 work record as the store hands them out: a
// 120-byte root block (its conditions) followed by 120-byte side records, each with the X and Y
// of its points A and B. Every side is reduced and judged as the result screen does, in both
// vertical-angle conventions. Nothing may crash; the judgement must agree with its numbers.

#include "programs/boundobs/side_reduction.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace olza::boundobs;
using olza::records::BoundRootBlock;
using olza::records::SideRecord;

namespace {

double s_xy[4];

int FromInput(int number, double* x, double* y) {
    // Point 0 is not listed; otherwise A's coordinates for an odd number, B's for an even one.
    *x = *y = 0;
    if (number == 0 || !std::isfinite(s_xy[0] + s_xy[1] + s_xy[2] + s_xy[3]))
        return 1;
    *x = s_xy[(number & 1) != 0 ? 0 : 2];
    *y = s_xy[(number & 1) != 0 ? 1 : 3];
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(BoundRootBlock))
        return 0;
    BoundRootBlock root;
    std::memcpy(static_cast<void*>(&root), data, sizeof root);
    for (size_t at = sizeof root; at + sizeof(SideRecord) + sizeof s_xy <= size;
         at += sizeof(SideRecord) + sizeof s_xy) {
        SideRecord side;
        std::memcpy(static_cast<void*>(&side), data + at, sizeof side);
        std::memcpy(s_xy, data + at + sizeof side, sizeof s_xy);
        for (bool horizon : {false, true}) {
            const Judgement j = JudgeSide({root.conditions, horizon}, side, FromInput);
            if (j.coordinates && j.ok && std::fabs(j.difference) > j.tolerance)
                __builtin_trap();
            if (j.verdict.empty() || j.observedText.empty())
                __builtin_trap();
        }
    }
    return 0;
}
