/*
 * Checks that each fixture test starts with an empty device and a manual clock, and that a
 * TempDevice takes its folder away when destroyed. Test A leaves a file that B must not find, so a
 * leak shows when A runs first.
 */
#include "platform/testkit/device_test.h"

#include "platform/files/file_api.h"
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

namespace {

class FreshDevice : public olza::testkit::DeviceTest {};

} // namespace

// Two tests that would see each other's file and time if the fixture leaked state.
TEST_F(FreshDevice, StartsEmptyWithTheManualClockA) {
    EXPECT_TRUE(std::filesystem::is_empty(root()));
    EXPECT_TRUE(olza::clock_is_manual());
    // Under the manual clock Sleep advances the tick count by exactly the time asked, so equality
    // holds.
    DWORD before = GetTickCount();
    Sleep(1000);
    EXPECT_EQ(GetTickCount() - before, 1000u);
    HANDLE h = CreateFile(u"\\left.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

TEST_F(FreshDevice, StartsEmptyWithTheManualClockB) {
    EXPECT_TRUE(std::filesystem::is_empty(root()));
    EXPECT_TRUE(olza::clock_is_manual());
    HANDLE h = CreateFile(u"\\left.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
}

TEST(TempDevice, RemovesItsFolderAndUsesTheBuildProgramFolder) {
    // Declared outside the block so the path outlives the device.
    std::filesystem::path where;
    {
        olza::testkit::TempDevice device;
        where = device.outside();
        EXPECT_TRUE(std::filesystem::exists(device.root()));
        EXPECT_TRUE(std::filesystem::exists(device.bin() / "libolza_core.so"));
    }
    EXPECT_FALSE(std::filesystem::exists(where));
}
