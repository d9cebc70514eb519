// The Bluetooth stand-ins answer as the device's runtime, stack driver and port registration do,
// by the radio's state: the setting $OLZA_BLUETOOTH or the test's call.

#include "platform/device/bluetooth.h"

#include "platform/core/errors.h"
#include "platform/core/handles.h"
#include "platform/device/standins.h"
#include "platform/kernel/module.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace olza::test {
namespace {

// Clears the radio's state and the request log on both sides of each test, so that a test can
// count log entries from zero.
class BluetoothTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        bluetooth_reset_for_tests();
        device_requests_reset_for_tests();
    }
    // The environment belongs to the whole process, so a setting left behind would reach later
    // tests.
    void TearDown() override {
        ::unsetenv("OLZA_BLUETOOTH");
        bluetooth_reset_for_tests();
        device_requests_reset_for_tests();
        DeviceTest::TearDown();
    }
    // Goes through LoadLibrary and GetProcAddress, as a program that binds to the runtime at run
    // time does. The EXPECT checks do not stop the function, so a missing export gives -1, which
    // reads as a failure, instead of a call through null.
    static int read_local(BT_ADDR* address) {
        HMODULE runtime = LoadLibrary(u"btdrt.dll");
        EXPECT_NE(runtime, nullptr);
        using Read = int (*)(BT_ADDR*);
        auto read = reinterpret_cast<Read>(GetProcAddress(runtime, "BthReadLocalAddr"));
        EXPECT_NE(read, nullptr);
        const int result = read != nullptr ? read(address) : -1;
        FreeLibrary(runtime);
        return result;
    }
    // The fields hold mostly different values, so the later checks on device and imaxmtu would
    // show a mixed-up copy.
    static PORTEMUPortParams receiver_params() {
        PORTEMUPortParams p{};
        p.channel = 1;
        p.device = 0x0006'6601'2345ULL;
        p.imtu = 1023;
        p.iminmtu = 23;
        p.imaxmtu = 32767;
        p.isendquota = 512;
        p.irecvquota = 512;
        return p;
    }
};

TEST_F(BluetoothTest, TheSettingOrTheCallSaysWhetherTheRadioIsUp) {
    const struct {
        const char* setting; // nullptr: unset
        BluetoothState state;
    } cases[] = {{nullptr, BluetoothState::Up},
                 {"on", BluetoothState::Up},
                 {"off", BluetoothState::Off},
                 {"broken", BluetoothState::Broken}};
    // The variable changes with no reset between the rows, so the state has to follow it on every
    // pass; a value remembered from the first row would fail at "off".
    for (const auto& c : cases) {
        if (c.setting != nullptr)
            ::setenv("OLZA_BLUETOOTH", c.setting, 1);
        else
            ::unsetenv("OLZA_BLUETOOTH");
        EXPECT_EQ(bluetooth_state(), c.state) << (c.setting ? c.setting : "unset");
        BT_ADDR local = 0;
        const int read = read_local(&local);
        // Only Off makes the read fail: a Broken radio still gives its address, although it
        // refuses to register a port.
        EXPECT_EQ(read == 0, c.state != BluetoothState::Off) << (c.setting ? c.setting : "unset");
        // The address must be filled in on success and stay at its initial 0 on failure.
        EXPECT_EQ(local != 0, read == 0);
    }
    bluetooth_set_state(BluetoothState::Off);
    EXPECT_EQ(bluetooth_state(), BluetoothState::Off) << "the call overrides the setting";
}

TEST_F(BluetoothTest, TheStackDriverTakesOnlyTheStartRequest) {
    HANDLE driver = CreateFile(u"BTD0:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(driver, INVALID_HANDLE_VALUE);
    char16_t card[] = u"card";
    // Starts at 99 so that the 0 expected below can only have been written by the call.
    DWORD returned = 99;
    // sizeof card counts the terminator: five characters of two bytes, 10 in all.
    EXPECT_TRUE(DeviceIoControl(driver, kBthStartRequest, card, sizeof card, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(returned, 0u);
    char16_t other[] = u"disk";
    EXPECT_FALSE(
        DeviceIoControl(driver, kBthStartRequest, other, sizeof other, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The right text under a different control code is refused too.
    EXPECT_FALSE(DeviceIoControl(driver, 0x01040008u, card, sizeof card, nullptr, 0, &returned, nullptr));
    CloseHandle(driver);
    EXPECT_FALSE(
        DeviceIoControl(driver, kBthStartRequest, card, sizeof card, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(CreateFile(u"BTD1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // Four requests were sent: one accepted, one with the wrong text, one with the wrong code and
    // one on a closed handle. The single entry shows that refused requests are not logged.
    const std::vector<DeviceRequest> log = device_request_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].kind, DeviceRequest::Kind::BluetoothStart);
}

TEST_F(BluetoothTest, APortIsRegisteredWhileTheStackIsUpAndLivesUntilDeregistered) {
    const PORTEMUPortParams params = receiver_params();
    const auto info = reinterpret_cast<DWORD_PTR>(&params);
    // Taken before the first attempt, so the comparison at the end covers refused registrations as
    // well as the one that succeeds.
    const size_t handles = handle_count();
    // Wrong arguments, then a stack that is off or refuses.
    EXPECT_EQ(RegisterDevice(u"LPT", 4, u"btd.dll", info), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(RegisterDevice(u"COM", 4, u"other.dll", info), nullptr);
    EXPECT_EQ(RegisterDevice(u"COM", 4, u"btd.dll", 0), nullptr);
    // The arguments are valid here, so the refusal comes from the radio's state alone, with the
    // same error for both states.
    for (BluetoothState state : {BluetoothState::Off, BluetoothState::Broken}) {
        bluetooth_set_state(state);
        EXPECT_EQ(RegisterDevice(u"COM", 4, u"btd.dll", info), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEV_NOT_EXIST));
    }
    EXPECT_TRUE(bluetooth_registrations().empty());

    bluetooth_set_state(BluetoothState::Up);
    // The different letter case is deliberate: both the port prefix and the library name must
    // match regardless of case.
    HANDLE port = RegisterDevice(u"com", 4, u"BTD.DLL", info);
    ASSERT_NE(port, nullptr);
    const std::vector<BluetoothRegistration> live = bluetooth_registrations();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].index, 4u);
    EXPECT_EQ(live[0].params.device, 0x0006'6601'2345ULL);
    EXPECT_EQ(live[0].params.imaxmtu, 32767);
    EXPECT_TRUE(DeregisterDevice(port));
    EXPECT_TRUE(bluetooth_registrations().empty());
    // A second deregistration has to fail cleanly, since the first one ended the handle.
    EXPECT_FALSE(DeregisterDevice(port));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(handle_count(), handles);
}

} // namespace
} // namespace olza::test
