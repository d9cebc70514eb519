// The conditions of 境界点間観測 keyed in by a script in the real olza, as a surveyor keys them on
// the device: ENTER in the scale factor goes on to the precision page with the focus in its S/
// divisor, as the key does in the window.

#include "programs/boundobs/boundobs_resource.h"

#include "shell/resource.h"
#include "shell/tests/e2e/scripted_olza.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace olza::boundobs {
namespace {

TEST(BoundScriptKeys, EnterInTheScaleFactorGoesOnToThePrecisionPage) {
    testkit::TempDevice device(testkit::DeviceOptions{.manual_clock = false});
    const auto ini = device.root() / "Disk/olzadata/olza.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=32\r\n";
    const std::string scale = std::to_string(IDC_BOUND_SCALE), divisor = std::to_string(IDC_BOUND_DIVISOR);
    const std::string script = shell::test::olza_start_up("境界点間観測") + "tap-id " +
                               std::to_string(IDC_PRG_BUTTON1) + "\nwait-for-id " + scale + " 30000\n" +
                               "tap-id " + scale + "\nkey ENTER\n" + "wait-for-id " + divisor + " 10000\n" +
                               "type 5000\nexpect-text " + divisor + " 5000\n";
    const auto file = device.outside() / "keys.txt";
    std::ofstream(file) << script;
    const auto log = device.outside() / "keys.log";
    const pid_t pid = testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--device-root",
                                              device.root().string(), "--script", file.string(), "--shot",
                                              (device.outside() / "last.png").string(), "--no-splash"},
                                             log);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(180)), 0) << testkit::read_output(log);
}

} // namespace
} // namespace olza::boundobs
