// The module's start and end: what exists in between, the status bar mode read at the start,
// and an end that follows a start without anything else.

#include "libs/tslinkT/driver/camera_object.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/module_start.h"
#include "libs/tslinkT/driver/power_monitor.h"
#include "libs/tslinkT/driver/serial_channel.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/tests/link_test_kit.h"

#include "platform/files/registry.h"

namespace {

class ModuleStart : public tslink_test::LinkLibraryTest {
protected:
    bool start_module() const override { return false; }
    static void set_mode(DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza", 0, nullptr, 0,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, u"StatusBarMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                      sizeof value);
        RegCloseKey(key);
    }
};

TEST_F(ModuleStart, WhatExistsBetweenStartAndEnd) {
    const std::set<std::string> threads = tslink_test::thread_ids();
    EXPECT_EQ(ImApplicationCallback(), nullptr);
    EXPECT_EQ(PassThroughPort(), nullptr);
    TsModuleStart();
    EXPECT_TRUE(TsModuleStarted());
    EXPECT_NE(ImApplicationCallback(), nullptr);
    ASSERT_NE(PassThroughPort(), nullptr);
    EXPECT_EQ(PassThroughPort()->PortValue(), 0);
    EXPECT_EQ(CurrentSlot(), 0);
    EXPECT_FALSE(OwnsLinkLock()); // given up at the end of the start
    EXPECT_EQ(ImServerPresent(), 0);
    EXPECT_EQ(CameraObject::GetImageSize(), 2);
    EXPECT_EQ(CameraObject::GetImageQuality(), 2);
    EXPECT_EQ(CameraFirmwareLevel(), 0);
    EXPECT_TRUE(CameraObject::TakeCapturedPicture().empty());
    // The power monitor runs; nothing else.
    EXPECT_TRUE(tslink_test::pump_until([&] { return tslink_test::threads_since(threads) == 1; }));
    TsModuleStop();
    EXPECT_FALSE(TsModuleStarted());
    EXPECT_EQ(ImApplicationCallback(), nullptr);
    StopPowerMonitor(); // the status bar's stop after the module's: nothing left to stop
    EXPECT_TRUE(tslink_test::pump_until([&] { return tslink_test::threads_since(threads) == 0; }));
}

TEST_F(ModuleStart, TheStatusBarModeIsReadOnce) {
    const struct Case {
        DWORD stored; // 99: nothing stored
        int mode;
    } cases[] = {{99, 0}, {0, 0}, {2, 2}, {3, 0}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        olza::registry_reset_for_tests();
        if (c.stored != 99)
            set_mode(c.stored);
        TsModuleStart();
        EXPECT_EQ(StatusBarMode(), c.mode);
        set_mode(1); // read at the start only
        EXPECT_EQ(StatusBarMode(), c.mode);
        TsModuleStop();
    }
}

TEST_F(ModuleStart, CameraSettingsKeepTheirRanges) {
    TsModuleStart();
    CameraObject::SetImageSize(4);
    CameraObject::SetImageSize(5);
    CameraObject::SetImageSize(0);
    EXPECT_EQ(CameraObject::GetImageSize(), 4);
    CameraObject::SetImageQuality(3);
    CameraObject::SetImageQuality(4);
    EXPECT_EQ(CameraObject::GetImageQuality(), 3);
    EXPECT_EQ(ZoomOut(), 0);
    EXPECT_EQ(ZoomIn(), 1);
    EXPECT_EQ(ZoomIn(), 2);
    EXPECT_EQ(ZoomIn(), 3);
    EXPECT_EQ(ZoomIn(), 3);
    EXPECT_EQ(SnapshotSizeCode(ZoomLevel(), StillSizeCode()), 4);
    TsModuleStop();
    TsModuleStart(); // a new start begins from the defaults
    EXPECT_EQ(CameraObject::GetImageSize(), 2);
    EXPECT_EQ(ZoomLevel(), 0);
    TsModuleStop();
}

} // namespace
