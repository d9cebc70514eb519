#include "libs/gnsslink/protocol/line_probe.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace olza::gnss {
namespace {

std::tuple<int32_t, int, int, int> Fields(const LineSetting& l) {
    return {l.baud, l.parity, l.data_bits, l.stop_bits};
}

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
    // The tables themselves alternate as they advance.
    LineProbe p;
    std::vector<std::tuple<int32_t, int, int, int>> order;
    for (int i = 0; i < 6; ++i) {
        order.push_back(Fields(p.selector == 1 ? StandardLine(p.standard_index) : ProbeLine(p.probe_index)));
        p.advance(0);
    }
    std::vector<std::tuple<int32_t, int, int, int>> want = {{38400, 0, 8, 0}, {38400, 0, 8, 0},
                                                            {9600, 0, 8, 0},  {38400, 1, 8, 0},
                                                            {9600, 1, 8, 0},  {38400, 2, 8, 0}};
    EXPECT_EQ(order, want);

    // Other protocols stay on the four standard settings, round and round.
    LineProbe q;
    for (int i = 0; i < 5; ++i)
        q.advance(2);
    EXPECT_EQ(q.selector, 1);
    EXPECT_EQ(q.standard_index, 1);
    EXPECT_EQ(q.probe_index, 0);

    // Without a chosen standard setting the line stays.
    q.current = ProbeLine(5);
    q.take_chosen();
    EXPECT_EQ(Fields(q.current), Fields(ProbeLine(5)));
    q.chosen = 3;
    q.take_chosen();
    EXPECT_EQ(Fields(q.current), (std::tuple<int32_t, int, int, int>{38400, 1, 8, 0}));
}

// A search of the data-collector protocol: the line last found first, then the alternating order
// without a line twice; a round covers the 84 probe lines once, quick but for its first try,
// and the rounds after it are not quick. Another protocol takes the standard lines as they come.
TEST(LineProbe, ASearchTriesTheLineFoundFirstAndEachLineOnceARound) {
    LineProbe p;
    p.last_found = ProbeLine(9); // 115200 none 8 1
    p.choose_next(0);
    EXPECT_EQ(Fields(p.current), Fields(ProbeLine(9)));
    EXPECT_TRUE(p.quick());
    EXPECT_TRUE(p.first_of_search());
    std::set<int> seen = {9};
    std::vector<std::tuple<int32_t, int, int, int>> first;
    for (int i = 1; i < kProbeLines; ++i) {
        p.advance(0);
        p.choose_next(0);
        EXPECT_FALSE(p.first_of_search());
        EXPECT_TRUE(p.quick()) << i;
        const int index = ProbeIndexOf(p.current);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(seen.insert(index).second) << "tried twice: " << index;
        if (first.size() < 6)
            first.push_back(Fields(p.current));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kProbeLines));
    std::vector<std::tuple<int32_t, int, int, int>> want = {{38400, 0, 8, 0}, {9600, 0, 8, 0},
                                                            {38400, 1, 8, 0}, {9600, 1, 8, 0},
                                                            {38400, 2, 8, 0}, {19200, 0, 8, 0}};
    EXPECT_EQ(first, want);
    p.advance(0);
    p.choose_next(0);
    EXPECT_EQ(p.round(), 1);
    EXPECT_FALSE(p.quick());

    // Found: the next search starts at the line found.
    p.found();
    p.choose_next(0);
    EXPECT_EQ(p.round(), 0);
    EXPECT_TRUE(p.first_of_search());
    EXPECT_EQ(Fields(p.last_found), Fields(p.current));

    LineProbe z;
    z.last_found = ProbeLine(9);
    z.choose_next(1);
    EXPECT_EQ(Fields(z.current), Fields(StandardLine(0)));
    EXPECT_FALSE(z.quick());
}

} // namespace
} // namespace olza::gnss
