#pragma once
// Every state a power cut can leave of a run recorded by a PowerCut, each read afresh as a
// restarted device reads the list: `fault` says what is wrong with a list (empty when it is sound),
// and a run that had ended must have left the list it left. The first three faults are told whole;
// no state is sampled.

#include "utilities/filexfer/tests/list_on_disk.h"

#include "platform/testkit/power_cut.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace olza::filexfer {

constexpr size_t kEveryState = 1u << 16;

template <class Fault>
void ExpectEveryCutSound(testkit::PowerCut& cut, const char* what, const HeldList& before,
                         const HeldList& after, Fault fault) {
    size_t bad = 0, sampled = 0;
    const size_t states = cut.each_state(
        [&](const testkit::PowerCut::Cut& at) {
            sampled += at.sampled ? 1 : 0;
            const HeldList now = ListAfresh();
            std::string why = fault(now);
            if (at.returned == 1 && now != after)
                why += "the run has ended but the list is not as it left it; ";
            if (why.empty())
                return;
            if (++bad <= 3)
                ADD_FAILURE() << "cut after " << at.changes << " changes (kept " << at.kept << "): " << why
                              << "\nreads\n"
                              << Describe(now) << "before\n"
                              << Describe(before) << "after\n"
                              << Describe(after);
        },
        kEveryState);
    EXPECT_EQ(bad, 0u) << "of " << states << " states";
    EXPECT_EQ(sampled, 0u) << "states laid out as a sample";
    std::printf("%s: %zu states\n", what, states);
    EXPECT_GT(states, 4u);
}

} // namespace olza::filexfer
