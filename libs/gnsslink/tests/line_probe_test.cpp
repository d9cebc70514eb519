/*
 * Checks the serial line settings that are tried in turn when looking for a receiver. One part
 * pins entries of the two setting tables; the other drives a LineProbe through choose_next and
 * advance, then through take_chosen, and compares the line it holds. Settings are compared as
 * whole tuples.
 */
#include "libs/gnsslink/protocol/line_probe.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace olza::gnss {
namespace {

std::tuple<int32_t, int, int, int> Fields(const LineSetting& l) {
    return {l.baud, l.parity, l.data_bits, l.stop_bits};
}

// Parity moves fastest, then baud, then stop bits, then data bits. Index 83 is 42 + 21 + 6 * 3 +
// 2: 7 data bits, stop code 2, the seventh baud (2400) and parity 2. Index 84 wraps round to entry
// 0.
TEST(LineProbe, ProbeTableEntries) {
    struct Case {
        int index;
        std::tuple<int32_t, int, int, int> line;
    } cases[] = {
        {0, {38400, 0, 8, 0}},  {1, {38400, 1, 8, 0}},  {3, {19200, 0, 8, 0}}, {11, {115200, 2, 8, 0}},
        {21, {38400, 0, 8, 2}}, {42, {38400, 0, 7, 0}}, {83, {2400, 2, 7, 2}}, {84, {38400, 0, 8, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fields(ProbeLine(c.index)), c.line) << c.index;
    EXPECT_EQ(Fields(StandardLine(2)), (std::tuple<int32_t, int, int, int>{9600, 1, 8, 0}));
}

TEST(LineProbe, StandardAndProbeSettingsAlternateOnlyForTheCollectorProtocol) {
    LineProbe p;
    std::vector<std::tuple<int32_t, int, int, int>> tried;
    for (int i = 0; i < 6; ++i) {
        p.choose_next();
        tried.push_back(Fields(p.current));
        p.advance(0);
    }
    std::vector<std::tuple<int32_t, int, int, int>> want = {{38400, 0, 8, 0}, {38400, 0, 8, 0},
                                                            {9600, 0, 8, 0},  {38400, 1, 8, 0},
                                                            {9600, 1, 8, 0},  {38400, 2, 8, 0}};
    EXPECT_EQ(tried, want);

    // Other protocols stay on the four standard settings, round and round.
    LineProbe q;
    // Five advances over four settings leave standard_index at 5 mod 4 = 1, and probe_index does
    // not move.
    for (int i = 0; i < 5; ++i)
        q.advance(2);
    EXPECT_EQ(q.selector, 1);
    EXPECT_EQ(q.standard_index, 1);
    EXPECT_EQ(q.probe_index, 0);

    // Without a chosen standard setting the line stays.
    q.current = ProbeLine(5);
    q.take_chosen();
    EXPECT_EQ(Fields(q.current), Fields(ProbeLine(5)));
    // The choice counts from 0: 3 is 38400 with parity 1, while index 2 is the 9600 line pinned
    // above.
    q.chosen = 3;
    q.take_chosen();
    EXPECT_EQ(Fields(q.current), (std::tuple<int32_t, int, int, int>{38400, 1, 8, 0}));
}

} // namespace
} // namespace olza::gnss
