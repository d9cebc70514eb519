#include "libs/gnsslink/engine/power_monitor.h"
#include "platform/device/power.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace olza::gnss {
namespace {

// Real time for the monitor's thread, bounded.
template <typename F>
bool eventually(F done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

class PowerMonitorTest : public testkit::DeviceTest {
protected:
    void TearDown() override {
        monitor.Stop();
        power_reset_for_tests();
        DeviceTest::TearDown();
    }
    PowerMonitor monitor;
    std::atomic<int> suspends{0};
};

TEST_F(PowerMonitorTest, SuspendTellsTheWindowOnceAndResumeRestoresTheFlag) {
    monitor.Start([this] { ++suspends; });
    ASSERT_TRUE(monitor.running());
    // A battery change is no transition: nothing happens.
    set_battery(50, false);
    power_suspend();
    ASSERT_TRUE(eventually([&] { return suspends.load() == 1; }));
    EXPECT_EQ(monitor.power_flag(), 0);
    power_resume();
    ASSERT_TRUE(eventually([&] { return monitor.power_flag() == 1; }));
    EXPECT_EQ(suspends.load(), 1);
    monitor.Stop();
    EXPECT_FALSE(monitor.running());
    // Stopped: a suspend reaches nobody, and a second stop is harmless.
    power_suspend();
    power_resume();
    monitor.Stop();
    EXPECT_EQ(suspends.load(), 1);
}

TEST_F(PowerMonitorTest, StartingAgainLeavesOneMonitor) {
    std::atomic<int> first{0};
    monitor.Start([&first] { ++first; });
    monitor.Start([this] { ++suspends; });
    power_suspend();
    ASSERT_TRUE(eventually([&] { return suspends.load() >= 1; }));
    // The monitor reads what its queue holds before it sees its stop: once Stop has returned,
    // every suspend it was told of has been counted.
    monitor.Stop();
    EXPECT_EQ(suspends.load(), 1);
    EXPECT_EQ(first.load(), 0) << "the first monitor was stopped by the second start";
}

} // namespace
} // namespace olza::gnss
