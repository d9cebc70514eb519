// The rover's correction relay over a long run at the base's real rate: str2str as the NTRIP
// caster streams the GMSD7 recording live (about 1 KB a second, looping), the engine relays it
// through the NTRIP client to the simulated receiver on a clock that keeps pace with the real one.
// Every frame the receiver can take that the base sent in the measured span reaches it whole, and
// the process's memory does not grow. OLZA_SOAK_MINUTES sets the span (10 by default); CTest runs
// it only when asked for its label (ctest -L soak), never in ./test's run.
#include "libs/gnsslink/engine/ntrip_caster_link.h"
#include "libs/gnsslink/tests/sim/caster_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace gnsssim::test {
namespace {

using namespace olza::castlink::test;
using Clock = std::chrono::steady_clock;

// The process's resident memory, kB.
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class RelaySoak : public CasterWorldTest {
protected:
    // Ticks of 50 ms, each once as much real time has passed: the link's clock keeps pace with
    // the caster's. The fixture's own records of steps and writes are dropped as it goes.
    void run_for(CollectorWorld& w, Clock::duration span) {
        const auto end = Clock::now() + span;
        for (auto next = Clock::now(); next < end; next += std::chrono::milliseconds(50)) {
            std::this_thread::sleep_until(next);
            w.tick();
            w.host.steps.clear();
            w.port.writes.clear();
            w.events.log.clear();
        }
    }
    // The base pauses until the receiver's count has stood still for 3 s: every frame sent has
    // been relayed. Sent and received frames then.
    std::pair<uint64_t, int> settle(CollectorWorld& w) {
        m_feed->pause(true);
        int good = -1;
        for (auto still = Clock::now(); Clock::now() - still < std::chrono::seconds(3);) {
            if (w.sim.good_correction_frames() != good) {
                good = w.sim.good_correction_frames();
                still = Clock::now();
            }
            run_for(w, std::chrono::milliseconds(200));
        }
        const std::pair<uint64_t, int> counts{m_feed->frames_sent(kRelayedFrameLimit), good};
        m_feed->pause(false);
        return counts;
    }
};

TEST_F(RelaySoak, TheRelayAtTheBasesRateLosesNoFrameAndGrowsNoMemory) {
    const char* minutes_text = std::getenv("OLZA_SOAK_MINUTES");
    const int minutes = minutes_text != nullptr ? std::atoi(minutes_text) : 10;
    ASSERT_GT(minutes, 0) << "OLZA_SOAK_MINUTES";
    ASSERT_NO_FATAL_FAILURE(LogIn());
    m_feed = LiveFeed();

    CollectorScenario scenario;
    scenario.fix_after_frames = 10;
    CollectorWorld w(scenario, Line{38400, 0, 8, 1}, NetworkRoverSettings());
    NtripCasterLink caster;
    w.receiver.set_caster(&caster);
    w.start();
    const auto fix_by = Clock::now() + std::chrono::seconds(60);
    while (w.count("N303") == 0 && Clock::now() < fix_by) {
        w.tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    w.events.log.clear();
    run_for(w, std::chrono::seconds(20));
    ASSERT_GT(w.sim.good_correction_frames(), 10) << "the rover never fixed on the caster";

    const auto [sent_from, good_from] = settle(w);
    const long memory_from = ResidentKb();
    std::printf("relay soak: %d min; from %llu frames sent, %d relayed, %ld kB resident\n", minutes,
                static_cast<unsigned long long>(sent_from), good_from, memory_from);
    for (int minute = 1; minute <= minutes; ++minute) {
        run_for(w, std::chrono::minutes(1));
        std::printf("relay soak: minute %d: %llu frames sent, %d relayed, %llu bytes sent, %ld kB resident\n",
                    minute, static_cast<unsigned long long>(m_feed->frames_sent(kRelayedFrameLimit)),
                    w.sim.good_correction_frames(), static_cast<unsigned long long>(m_feed->bytes_sent()),
                    ResidentKb());
        std::fflush(stdout);
    }
    const auto [sent_to, good_to] = settle(w);
    const long memory_to = ResidentKb();
    std::printf("relay soak: to %llu frames sent, %d relayed, %ld kB resident\n",
                static_cast<unsigned long long>(sent_to), good_to, memory_to);

    const auto sent = static_cast<int>(sent_to - sent_from);
    EXPECT_GE(sent, minutes * 60 * 2) << "the base streamed at its rate (about 2.5 frames a second)";
    EXPECT_EQ(good_to - good_from, sent) << "every frame the base sent reached the receiver";
    EXPECT_EQ(w.sim.bad_correction_frames(), 0);
    EXPECT_TRUE(w.host.errors.empty());
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed blocks aside for a while: the resident size says nothing here (its
    // leak check at the end does).
    (void)memory_from;
    (void)memory_to;
#else
    EXPECT_LE(memory_to - memory_from, 256) << "kB more resident after " << minutes << " min";
#endif
}

} // namespace
} // namespace gnsssim::test
