// Whether the simulator has answered all a program wrote: a test on a manual clock waits for it
// before moving the clock on.
#include "sim/gnss/gnss_sim.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace gnsssim::test {
namespace {

TEST(GnssSimCaughtUp, UntilServeHasReadWhatWasWritten) {
    Scenario s;
    s.collector = true;
    GnssSim sim(s);
    ASSERT_TRUE(sim.ok());
    EXPECT_TRUE(sim.caught_up()) << "nothing asked yet";

    const int port = ::open(sim.device_path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(port, 0);
    const char request[] = "\x02\x00\x31\x00\xcf\x03";
    ASSERT_EQ(::write(port, request, sizeof request - 1), static_cast<ssize_t>(sizeof request - 1));
    // The pseudo-terminal hands the bytes over in its own time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sim.caught_up() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(sim.caught_up()) << "the request is waiting to be read";

    EXPECT_EQ(sim.bytes_read(), 0u);
    const int answered = sim.serve(1000);
    EXPECT_TRUE(sim.caught_up()) << "the request was read and answered";
    EXPECT_EQ(sim.bytes_read(), 6u); // read whatever the line, answered or not
    EXPECT_EQ(sim.bytes_written(), static_cast<uint64_t>(answered));
    ::close(port);
}

} // namespace
} // namespace gnsssim::test
