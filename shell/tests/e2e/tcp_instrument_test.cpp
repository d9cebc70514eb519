// olza with --instrument tcp:HOST:PORT reaches the simulator program (olza-tssim), not the
// instrument in its own process: a world of the simulator's own, where nothing lies where the
// built-in world has it, and the strip showing that world's readings of its target to the
// second, and its distance to the millimetre. The script steers the simulator over its control
// connection (sim lines).

#include "outside/linkhost/tests/sim_process.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace olza::shell::test {
namespace {

TEST(TcpInstrument, OlzaReadsTheSimulatorsWorld) {
    testkit::TempDevice device({.manual_clock = false});
    // Target 1 due north-east of the station, level with the instrument, 14.142 m away (near,
    // so that the air's few ppm, which the library may reckon a little differently, stay far
    // below the millimetre); no noise, so the readings are exact.
    const auto world = device.outside() / "far.world";
    std::ofstream(world) << "station 500 700 20 0\n"
                            "noise 0 0 0\n"
                            "target 1 NE 510 710 20 prism 0\n"
                            "aim 1\n";
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    ASSERT_FALSE(sim.control_address().empty()) << "olza-tssim has no control connection";

    const auto script = device.outside() / "tcp.txt";
    std::ofstream(script) << "wait-for コンペンセータ：範囲内 30000\n"
                             "tap-id 1\n"
                             "wait-for 距離補正設定 30000\n"
                             "key ESC\n"
                             "sim look 10 80\n"
                             "wait-for HA: 10-00-00 10000\n"
                             "sim aim 1\n"
                             "wait-for HA: 45-00-00 10000\n"
                             "wait-for VA: 90-00-00 10000\n"
                             "# the strip's measure key\n"
                             "tap 315 611\n"
                             "wait-for SD:  14.142m 30000\n"
                             "shot strip-on-tcp.png\n";
    const auto output = device.outside() / "olza.log";
    const pid_t pid = testkit::spawn_program(
        {testkit::bin_dir() + "/olza", "--headless", "--device-root", device.root().string(), "--instrument",
         "tcp:" + sim.address(), "--sim-control", sim.control_address(), "--layout-strict", "--script",
         script.string(), "--no-splash", "--shot", (device.outside() / "last.png").string()},
        output);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(testkit::wait_program_end(pid, std::chrono::seconds(120)), 0) << testkit::read_output(output);
    EXPECT_TRUE(std::filesystem::exists(device.outside() / "strip-on-tcp.png"))
        << testkit::read_output(output);
}

} // namespace
} // namespace olza::shell::test
