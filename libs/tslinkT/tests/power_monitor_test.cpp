// Power: the suspend delay kept at 750 ms or more, the monitor's answers to suspend and resume,
// a stop that may come twice, the forced suspend the platform refuses, the battery state.

#include "libs/tslinkT/driver/power_monitor.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/tests/link_test_kit.h"

#include "platform/device/power.h"
#include "platform/files/registry.h"
#include "platform/kernel/wait.h"

namespace {

using tslink_test::kControl;
using tslink_test::pump_until;
using tslink_test::StatusBar;

constexpr const char16_t* k_power_key = u"ControlPanel\\PowerKey";

class Power : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        olza::power_reset_for_tests();
        InitRegistry();
        ReleaseLinkLock();
    }
    void TearDown() override {
        StopPowerMonitor();
        ShutdownRegistry();
        olza::user_reset_for_tests();
        DeviceTest::TearDown();
    }
    static void set_delay(DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, k_power_key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, u"SuspendDelay", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                sizeof value),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The monitor asks for notifications from its own thread: wait until it waits for them.
    static void start_and_wait() {
        StartPowerMonitor();
        ASSERT_TRUE(pump_until([] { return olza::waiting_thread_count() >= 1; }));
    }
    static DWORD delay() {
        RegistryKey key;
        DWORD value = 0;
        if (key.OpenKey(HKEY_CURRENT_USER, k_power_key, KEY_READ) != ERROR_SUCCESS ||
            key.QueryDword(&value, u"SuspendDelay") != ERROR_SUCCESS)
            return 0;
        return value;
    }
};

TEST_F(Power, TheSuspendDelayIsAtLeast750) {
    const struct Case {
        const char* name;
        DWORD before; // 0: no value
        DWORD after;
    } cases[] = {{"missing", 0, 750}, {"500", 500, 750}, {"750", 750, 750}, {"2000", 2000, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        olza::registry_reset_for_tests();
        if (c.before)
            set_delay(c.before);
        StartPowerMonitor();
        EXPECT_EQ(delay(), c.after);
        StopPowerMonitor();
    }
}

TEST_F(Power, SuspendTellsTheStatusBarAndResumeSetsTheFlag) {
    StatusBar bar;
    start_and_wait();
    EXPECT_EQ(DeviceResumed(), 0);
    // A resume before any suspend sets the flag; its transition to "on" changes nothing.
    olza::power_resume();
    ASSERT_TRUE(pump_until([] { return DeviceResumed() == 1; }));
    EXPECT_EQ(bar.count(kControl + 1), 0u);
    olza::power_suspend();
    ASSERT_TRUE(pump_until([&] { return bar.count(kControl + 1) == 1; }));
    EXPECT_EQ(ResumedSinceSuspend(), 0);
    olza::power_resume();
    ASSERT_TRUE(pump_until([] { return ResumedSinceSuspend() == 1; }));
    EXPECT_EQ(bar.count(kControl + 1), 1u);
}

TEST_F(Power, StoppingTwiceIsSafeAndLeavesNoThread) {
    const std::set<std::string> before = tslink_test::thread_ids();
    StartPowerMonitor();
    EXPECT_EQ(tslink_test::threads_since(before), 1u);
    StopPowerMonitor();
    StopPowerMonitor(); // the handle was forgotten: nothing to use
    EXPECT_TRUE(pump_until([&] { return tslink_test::threads_since(before) == 0; }));
    // Started again after a stop.
    start_and_wait();
    olza::power_resume();
    EXPECT_TRUE(pump_until([] { return DeviceResumed() == 1; }));
}

TEST_F(Power, TheDeviceRefusesAForcedSuspend) {
    EXPECT_EQ(DeviceSuspendNow(), 0);
    const auto requests = olza::power_state_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].flags, static_cast<DWORD>(POWER_STATE_SUSPEND));
    EXPECT_EQ(requests[0].options, static_cast<DWORD>(POWER_FORCE));
}

TEST_F(Power, BatteryState) {
    BatteryState s = ReadBatteryState();
    EXPECT_EQ(s.percent, 100);
    EXPECT_EQ(s.not_charging, 1);
    EXPECT_EQ(s.ac_power, 0);
    olza::set_battery(40, true);
    s = ReadBatteryState();
    EXPECT_EQ(s.percent, 40);
    EXPECT_EQ(s.not_charging, 0);
    EXPECT_EQ(s.ac_power, 1);
    // No reading: the battery flag is 255, whose charging bit means nothing.
    olza::set_battery(BATTERY_PERCENTAGE_UNKNOWN, true);
    s = ReadBatteryState();
    EXPECT_EQ(s.percent, 255);
    EXPECT_EQ(s.not_charging, 1);
}

} // namespace
