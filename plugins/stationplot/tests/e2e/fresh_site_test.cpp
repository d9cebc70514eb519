// 平板観測's TS set-up on a fresh site as a person meets it: the real olza, headless, played by
// fresh_site.txt against the simulator program (olza-tssim) over TCP; killed once a point is
// sighted, then started again and the sighted point found in the taken-over map. Its
// screenshots go to the build's screenshots/stationplot_fresh_site/.

#include "outside/linkhost/tests/sim_process.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace olza::stationplot {
namespace {

using Mark = shell::test::WorldMark;

constexpr Mark kStation{1, 0.0, 0.0, 10.0};
constexpr Mark kTargets[] = {{2, 100.0, 0.0, 11.5}, {3, 40.0, 60.0, 10.0}};

TEST(TableFreshSite, StationPlacedOnTheEmptyMapAndAPointSighted) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = shell::test::prepare_day(device, 310, kStation, 1.5, kTargets, "site.world", 2);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    std::ifstream in(std::filesystem::path(testkit::source_dir()) /
                     "plugins/stationplot/tests/e2e/fresh_site.txt");
    const std::string script(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(script.empty());

    ASSERT_EQ(shell::test::run_killed_olza(device, sim, script, "03-sighted.png"), "");

    const auto shots = shell::test::keep_run_screenshots(device, "stationplot_fresh_site");

    // Started again: the killed run's map taken over, the sighted point in the point list.
    const pid_t again = shell::test::spawn_scripted_olza(
        device, sim,
        std::filesystem::path(testkit::source_dir()) / "plugins/stationplot/tests/e2e/fresh_site_again.txt",
        shots, "again.log");
    ASSERT_GT(again, 0);
    ASSERT_EQ(testkit::wait_program_end(again, std::chrono::seconds(240)), 0)
        << testkit::read_output(device.outside() / "again.log");
}

} // namespace
} // namespace olza::stationplot
