// Paired Bluetooth devices from the registry and the rules of the receiver port.

#include "libs/gnssprefs/bluetooth_devices.h"
#include "libs/gnssprefs/port_choice.h"
#include "libs/gnssprefs/tests/gnssprefs_test_env.h"

namespace olza::gnssprefs::test {
namespace {

using BluetoothDevices = GnssPrefsTest;

// Checks how paired devices are read from the registry, how their names are cut for the list, and
// when the receiver port has to be asked for. The registry tests write device keys with pair() or
// by hand and then compare the whole returned list, so order, duplicates and skipped keys all
// count. The port rules are tested on plain values, apart from the last test, which stores a
// setting and loads it back.
TEST_F(BluetoothDevices, NoneOnThisMachine) {
    EXPECT_TRUE(paired_bluetooth_devices().empty());
}

// The keys are written in another order than expected: modem devices come first, then printer,
// Headset and UNKNOWN. A device in two classes is listed twice, and one with an empty name stays
// in the list.
TEST_F(BluetoothDevices, ClassByClassInTheStacksOrder) {
    pair(u"UNKNOWN", u"00:11:22:33:44:55", u"Rover(1)");
    pair(u"modem", u"AA:BB", u"Receiver (2)");
    pair(u"modem", u"CC:DD", u"Phone");
    pair(u"Headset", u"AA:BB", u"Receiver (2)"); // one device in two classes
    pair(u"printer", u"EE:FF", u"");
    std::vector<PairedDevice> expected = {
        {u"Receiver (2)", u"AA:BB"},
        {u"Phone", u"CC:DD"},
        {u"", u"EE:FF"},
        {u"Receiver (2)", u"AA:BB"},
        {u"Rover(1)", u"00:11:22:33:44:55"},
    };
    EXPECT_EQ(paired_bluetooth_devices(), expected);
}

TEST_F(BluetoothDevices, SkipsWhatIsNotADevice) {
    pair(u"modem", u"AA", u"Good");
    HKEY key = nullptr;
    // Leaves the new key open in key, so that the caller can give it a value before closing it.
    auto make = [&](const char16_t* path) {
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
    };
    make(u"SOFTWARE\\Microsoft\\Bluetooth\\Device\\modem\\NONAME");
    RegCloseKey(key);
    make(u"SOFTWARE\\Microsoft\\Bluetooth\\Device\\modem\\NUMBER");
    // A name stored as a number instead of text disqualifies the device.
    DWORD number = 5;
    RegSetValueEx(key, u"name", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    RegCloseKey(key);
    make(u"SOFTWARE\\Microsoft\\Bluetooth\\Device\\modem\\HUGE");
    std::u16string huge(5000, u'x'); // over 8192 bytes
    RegSetValueEx(key, u"name", 0, REG_SZ, reinterpret_cast<const BYTE*>(huge.c_str()),
                  static_cast<DWORD>((huge.size() + 1) * 2));
    RegCloseKey(key);
    pair(u"modem", std::u16string(130, u'A'), u"Too long a key name"); // passed over, not the end
    // Written after the unusable keys, to show that reading goes on past them.
    pair(u"modem", u"BB", u"After");
    std::vector<PairedDevice> expected = {{u"Good", u"AA"}, {u"After", u"BB"}};
    EXPECT_EQ(paired_bluetooth_devices(), expected);
}

TEST(BluetoothDeviceText, NameUpToTheFirstParenthesis) {
    // The cut leaves the blank before the parenthesis in place, as the second case shows.
    EXPECT_EQ(device_list_text(u"Velmar(12)"), u"Velmar");
    EXPECT_EQ(device_list_text(u"Velmar 70 (3) (x)"), u"Velmar 70 ");
    EXPECT_EQ(device_list_text(u"Plain"), u"Plain");
    EXPECT_EQ(device_list_text(u"(x)"), u"");
}

TEST(PortRules, NeededWhenAskedNoneOrNoLongerPaired) {
    // Only port 4 is compared with this list; ports 1 and 2 pass without a device.
    std::vector<PairedDevice> devices = {{u"R", u"AA:BB"}};
    struct Case {
        const char* what;
        PortSetting setting;
        bool needed;
    } cases[] = {
        {"9-pin cable, no asking", {2, u"", 0}, false},
        {"LEMO cable, no asking", {1, u"", 0}, false},
        {"asked every time", {2, u"", 1}, true},
        {"none chosen", {0, u"", 0}, true},
        {"paired device", {4, u"AA:BB", 0}, false},
        {"device no longer paired", {4, u"CC:DD", 0}, true},
        {"address compared exactly", {4, u"aa:bb", 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(port_screen_needed(c.setting, devices), c.needed);
    }
}

TEST(PortRules, CableListAndChoices) {
    EXPECT_EQ(cable_index(1), 0);
    EXPECT_EQ(cable_index(2), 1);
    EXPECT_EQ(cable_index(4), std::nullopt);
    EXPECT_EQ(cable_port(0), 1);
    EXPECT_EQ(cable_port(1), 2);
    EXPECT_EQ(cable_port(-1), std::nullopt);
    // The address has 22 characters and the setting keeps the first 20, so the final K and L are
    // dropped.
    EXPECT_EQ(bluetooth_choice(u"0123456789ABCDEFGHIJKL", true),
              (PortSetting{4, u"0123456789ABCDEFGHIJ", 1}));
    EXPECT_EQ(cable_choice(2, false), (PortSetting{2, u"", 0}));
}

TEST_F(GnssPrefsTest, PortSettingInTheGnssSettingsFile) {
    EXPECT_EQ(load_port_setting(), (PortSetting{4, u"", 1})); // the file's defaults
    store_port_setting({4, u"AA:BB", 0});
    EXPECT_EQ(load_port_setting(), (PortSetting{4, u"AA:BB", 0}));
    // The empty address must replace the stored AA:BB, not leave it behind.
    store_port_setting({2, u"", 1});
    EXPECT_EQ(load_port_setting(), (PortSetting{2, u"", 1}));
}

} // namespace
} // namespace olza::gnssprefs::test
