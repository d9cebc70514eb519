// A script's sim lines to the simulator's control over TCP: a simulator that takes the line and
// does not answer holds the line up to its step's limit, unless the program is asked to end.

#include "shell/sim_control.h"

#include "outside/linkhost/tests/tcp_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace olza::shell::test {
namespace {

// The stop comes once the simulator has the whole line, which it never answers: the line gives
// up waiting for its answer and says why, rather than running out its step's limit.
TEST(SimControl, AStopGivesUpALineThatWaitsForItsAnswer) {
    link_test::TcpPeer control;
    ASSERT_FALSE(control.address().empty());
    std::atomic<bool> line_taken{false};
    std::thread simulator([&] {
        if (!control.accept(30000))
            return;
        std::vector<uint8_t> line;
        while (std::find(line.begin(), line.end(), '\n') == line.end())
            if (control.read_some(line, 64, 30000) <= 0)
                return;
        line_taken = true;
    });
    SimControl sim(control.address(), [&line_taken] { return line_taken.load(); });
    EXPECT_EQ(sim.send("aim 1"), "error: the line given up, as the program was asked to end (control at " +
                                     control.address() + ")");
    simulator.join();
}

} // namespace
} // namespace olza::shell::test
