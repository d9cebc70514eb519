#pragma once
// Every state a power cut can leave of a run recorded by a PowerCut, each read afresh as a
// restarted device reads the list (by `read`): `fault` says what is wrong with a list (empty when
// it is sound), and a run that had ended must have left the list it left. The first three faults
// are told whole; no state is sampled.

#include "utilities/filexfer/tests/list_on_disk.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/point_put.h"
#include "platform/testkit/power_cut.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace olza::filexfer {

constexpr size_t kEveryState = 1u << 16;

// The numbers of `now` that read neither as before nor as after (nor as `also`, where given).
inline std::string NeitherBeforeNorAfter(const HeldList& before, const HeldList& after, const HeldList& now,
                                         const HeldList* also = nullptr) {
    std::string why;
    for (int no : NumbersIn({&before, &after, &now})) {
        const auto& is = RecordsAt(now, no);
        if (is != RecordsAt(before, no) && is != RecordsAt(after, no) &&
            !(also && is == RecordsAt(*also, no)))
            why += "number " + std::to_string(no) + " is neither as before nor as after; ";
    }
    return why;
}

// A program's store over `number` once a cut has been read: empty when it went in whole without a
// box (a list whose records a cut left sharing a ZXYZ record would be refused as damaged).
inline std::string LaterStoreGoesIn(int number) {
    pointstore_bench::shown_boxes().clear();
    const HeldPoint later{u"LATER", std::pair(-16000.5, 27000.25), 88.75};
    if (pointstore::put_point(number, later.name.c_str(),
                              {std::array{later.xy->first, later.xy->second}, later.z}) < 0)
        return "a later store failed; ";
    if (!pointstore_bench::shown_boxes().empty())
        return "a later store said " + to_utf8(pointstore_bench::shown_boxes().front()) + "; ";
    const int record = JZaSearchNo(number);
    WCHAR name[17] = {};
    double x = 0, y = 0, z = 0;
    if (JZaGetName(record, name) != 0 || Unpadded(name) != later.name || JZaGetXY(record, &x, &y) != 0 ||
        std::pair(x, y) != later.xy || JZaGetZ(record, &z) != 0 || z != later.z)
        return "a later store does not read back whole; ";
    return {};
}

template <class Fault>
void ExpectEveryCutSound(testkit::PowerCut& cut, const char* what, const HeldList& before,
                         const HeldList& after, Fault fault,
                         const std::function<HeldList()>& read = ListAfresh) {
    size_t bad = 0, sampled = 0;
    const size_t states = cut.each_state(
        [&](const testkit::PowerCut::Cut& at) {
            sampled += at.sampled ? 1 : 0;
            const HeldList now = read();
            std::string why = fault(now);
            if (at.returned == 1 && now != after)
                why += "the run has ended but the list is not as it left it; ";
            if (why.empty())
                return;
            if (++bad <= 3)
                ADD_FAILURE() << "cut after " << at.changes << " changes (kept " << at.kept << "): " << why
                              << "\n"
                              << DescribeAgainst(now, before, after);
        },
        kEveryState);
    EXPECT_EQ(bad, 0u) << "of " << states << " states";
    EXPECT_EQ(sampled, 0u) << "states laid out as a sample";
    std::printf("%s: %zu states\n", what, states);
    EXPECT_GT(states, 4u);
}

} // namespace olza::filexfer
