// A writer process killed at random moments: every step it acknowledged before the kill reads
// back whole when the store opens its files again.

#include "libs/pointstore/tests/store_test.h"
#include "platform/testkit/build_paths.h"

#include "platform/testkit/child_process.h"

#include <cstdio>
#include <random>
#include <set>

namespace pointstore_test {
namespace {

using KillTest = StoreTest;

// Runs the writer from `first` for about `run_ms`, kills it, and returns the steps it
// acknowledged.
std::vector<int> run_and_kill(const std::filesystem::path& root, int first, int run_ms) {
    const std::string program = olza::testkit::test_module_dir() + "/pointstore_kill_child";
    olza::testkit::ChildRun run = olza::testkit::run_child(program.c_str(), {std::to_string(first)},
                                                           root, std::chrono::milliseconds(run_ms));
    EXPECT_TRUE(WIFSIGNALED(run.status)) << "the writer stopped by itself with " << WEXITSTATUS(run.status);
    return run.numbers;
}

TEST_F(KillTest, AcknowledgedStepsSurviveAKill) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> wait_ms(30, 250);
    std::vector<int> acknowledged;
    int next = 1;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(kill);
        std::vector<int> steps = run_and_kill(root(), next, wait_ms(random));
        acknowledged.insert(acknowledged.end(), steps.begin(), steps.end());
        if (!acknowledged.empty())
            next = acknowledged.back() + 1;
        // The store of this process opens what the killed one left.
        olza::registry_reset_for_tests();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JYaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        if (acknowledged.empty())
            continue;
        int part = 0;
        ASSERT_EQ(JDbPart0first(&part, 31), 0);
        JDbNodeLoc h{};
        std::set<int> observed;
        if (JDbNode0serch(0, &h, 2, part, u"") == 0) {
            int data = 0;
            std::string buffer(96, '\0');
            if (JDbData0top(part, 0, 0, &data) == 0)
                while (JDbData0get(part, 0, 0, &data, 96, buffer.data()) == 0)
                    observed.insert(std::atoi(buffer.c_str() + 4));
        }
        for (int step : acknowledged) {
            SCOPED_TRACE(step);
            int record = JZaSearchNo(step);
            ASSERT_GE(record, 0);
            double x = 0, y = 0, z = 0;
            ASSERT_EQ(JZaGetXY(record, &x, &y), 0);
            EXPECT_EQ(x, step);
            // The last step's point may have been overwritten by the step the kill cut short.
            if (step != acknowledged.back())
                EXPECT_EQ(y, -1.0 * step);
            else
                EXPECT_TRUE(y == 2.0 * step || y == -1.0 * step) << y;
            ASSERT_EQ(JZaGetZ(record, &z), 0);
            EXPECT_EQ(z, 3.0 * step);
            int set = JYaSearchNo(step, step + 1, step + 2);
            ASSERT_GE(set, 0);
            double h1 = 0, v = 0, d = 0;
            ASSERT_EQ(JYaGetAVD(set, &h1, &v, &d), 0);
            EXPECT_EQ(d, step + 0.25);
            EXPECT_TRUE(observed.count(step));
        }
        if (HasFailure())
            return;
    }
    // Every run acknowledged at least its first step.
    EXPECT_GE(acknowledged.size(), 20u);
}

} // namespace
} // namespace pointstore_test
