// A kill test's child half (a case named CHILD_...) runs only when its parent starts it: a run or
// a listing of the program leaves it out, and GoogleTest counts no disabled test for it.

#include "platform/testkit/child_process.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/self_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace olza::test {
namespace {

// Read until the child's output ends.
constexpr const char* kToTheEnd = "\x01 never printed";

TEST(ChildHalf, CHILD_SaysItRan) {
    std::printf("child half ran\n");
    std::fflush(stdout);
}

// Killed while its device lives: the device's folder cannot be removed by its destructor.
TEST(ChildHalf, CHILD_MakesADeviceAndWaitsToBeKilled) {
    testkit::TempDevice device;
    std::printf("device %s made\n", device.outside().c_str());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

TEST(ChildHalf, AKilledChildLeavesNoTemporaryFolder) {
    const std::string said =
        testkit::run_self_until("ChildHalf.CHILD_MakesADeviceAndWaitsToBeKilled", " made\n");
    const size_t from = said.find("device ");
    const size_t to = said.find(" made\n");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << said;
    const std::filesystem::path folder = said.substr(from + 7, to - from - 7);
    EXPECT_NE(folder.filename().string().find("olza-device-"), std::string::npos) << folder;
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(ChildHalf, RunsOnlyWhenItsParentStartsIt) {
    EXPECT_NE(
        testkit::run_self_until("ChildHalf.CHILD_SaysItRan", "child half ran\n").find("child half ran\n"),
        std::string::npos);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string listing = testkit::run_child_until(self.c_str(), {"--gtest_list_tests"}, "", kToTheEnd,
                                                         std::chrono::seconds(60));
    EXPECT_NE(listing.find("RunsOnlyWhenItsParentStartsIt"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("CHILD_"), std::string::npos) << listing;

    const std::string run = testkit::run_child_until(self.c_str(), {"--gtest_filter=ChildHalf.*:-*.Runs*"},
                                                     "", kToTheEnd, std::chrono::seconds(60));
    EXPECT_EQ(run.find("child half ran"), std::string::npos) << run;
    EXPECT_EQ(run.find("DISABLED"), std::string::npos) << run;
}

} // namespace
} // namespace olza::test
