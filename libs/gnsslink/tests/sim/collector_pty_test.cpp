// The data-collector engine on the real receiver port, opened on the simulator's pseudo-terminal:
// the line is searched, the receiver switched to its standard line, and the rover fixes.
#include "libs/gnsslink/engine/port_line.h"
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "platform/testkit/device_test.h"
#include "sim/gnss/gnss_sim.h"
#include "sim/gnss/line_pace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace gnsssim::test {
namespace {

class CollectorPtyTest : public olza::testkit::DeviceTest {
protected:
    static Scenario Make() {
        Scenario s;
        s.collector = true;
        s.baud = 9600;
        s.collector_scenario.epochs = {{5, 1.0f}, {4, 1.0f}};
        return s;
    }
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(sim.ok());
        ::setenv("OLZA_COM9", sim.device_path().c_str(), 1);
        server = std::thread([this] {
            while (!stop)
                sim.serve(5);
        });
    }
    void TearDown() override {
        stop = true;
        if (server.joinable())
            server.join();
        port.close();
        ::unsetenv("OLZA_COM9");
        DeviceTest::TearDown();
    }

    GnssSim sim{Make()};
    std::atomic<bool> stop{false};
    std::thread server;
    ReceiverPort port;
};

TEST_F(CollectorPtyTest, RoverFindsTheReceiverAndFixes) {
    ASSERT_EQ(port.open(9), 0);
    PortLine line(port);
    SimWindow window;
    SimHost host;
    StepRunner runner(host, window);
    olza::gnss::test::RecordingFixEvents events;
    CollectorSettings settings;
    settings.limits = FixLimits{3, 5, 2};
    settings.packets.radio_port = 1;
    CollectorReceiver receiver(port, host, line, events, settings);
    host.runner = &runner;
    host.receiver = &receiver;
    runner.on_step_message(kAppendMain * 256 + 1);

    // Each tick is 50 ms of the manual clock, moved on once the receiver's answers have reached the
    // port, and a few real milliseconds for the pseudo-terminal.
    LinePace pace(sim);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto fixed = [&] { return std::count(events.log.begin(), events.log.end(), "N303") > 0; };
    while (!fixed() && std::chrono::steady_clock::now() < deadline) {
        host.fire_timers();
        runner.tick();
        pace.wait();
        olza::clock_advance(kTickMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ASSERT_TRUE(fixed());
    EXPECT_FALSE(receiver.link_down());
    EXPECT_EQ(receiver.identity()[0], u"SIM00001");
    EXPECT_EQ(events.line2, u"H=0.008m V=0.012m\nRTK=FIX");
    EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "S480"), 1);
    stop = true;
    server.join();
    // The receiver was switched to the first standard line, and the link followed.
    EXPECT_EQ(sim.responder()->line().baud, 38400);
    EXPECT_TRUE(sim.line_matches());
}

} // namespace
} // namespace gnsssim::test
