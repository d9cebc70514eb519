// 座標点検計測 on a fresh site as a person meets it: the real olza, headless, played by
// fresh_site.txt against the simulator program (olza-tssim) over TCP. The coordinate list starts
// empty; the station, the backsight and three check points are keyed with the command bar's
// 座標入力, the points registered by number from the set-up's 次へ>, olza killed at the run
// screen; the work record is then read from the device as the next run finds it.

#include "programs/coordcheck/check_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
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

namespace olza::coordcheck {
namespace {

using Mark = shell::test::WorldMark;

constexpr Mark kStation{1, 0.0, 0.0, 10.0};
constexpr Mark kTargets[] = {
    {2, 100.0, 0.0, 11.5}, {3, 0.0, 80.0, 12.0}, {4, -50.0, 60.0, 9.0}, {5, 30.0, -40.0, 10.5}};

std::filesystem::path ScriptFile(const char* name) {
    return std::filesystem::path(testkit::source_dir()) / "programs/coordcheck/tests/e2e" / name;
}

std::string Script() {
    std::ifstream in(ScriptFile("fresh_site.txt"));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CheckFreshSite, PointsKeyedInTheCoordinateListAreRegisteredFromTheSetUp) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = shell::test::prepare_day(device, 35, kStation, 1.5, kTargets, "site.world", 2);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    const std::string script = Script();
    ASSERT_FALSE(script.empty());

    ASSERT_EQ(shell::test::run_killed_olza(device, sim, script, "05-run.png"), "");
    // The screenshots of both runs go to the build's screenshots/coordcheck_fresh_site/.
    const auto shots = shell::test::keep_run_screenshots(device, "coordcheck_fresh_site");

    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    for (const Mark& m : kTargets) {
        const int r = JZaSearchNo(m.no);
        ASSERT_GE(r, 0) << m.no;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(r, &x, &y), 0) << m.no;
        ASSERT_EQ(JZaGetZ(r, &z), 0) << m.no;
        EXPECT_EQ(x, m.x) << m.no;
        EXPECT_EQ(y, m.y) << m.no;
        EXPECT_EQ(z, m.z) << m.no;
    }
    CheckWork work;
    work.Load(35, u"", 1);
    EXPECT_EQ(work.setup().instrumentHeight, 1.5);
    EXPECT_EQ(work.setup().stationNo, 1);
    EXPECT_EQ(work.setup().backsightNo, 2);
    ASSERT_EQ(work.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(work.point(i).pointNo, 3 + i) << i;
        EXPECT_EQ(work.point(i).state, records::kCheckOpen) << i;
    }

    // Started again: the work record opened from 作業記録 shows the same set-up and points.
    const pid_t again =
        shell::test::spawn_scripted_olza(device, sim, ScriptFile("fresh_site_again.txt"), shots, "again.log");
    ASSERT_GT(again, 0);
    ASSERT_EQ(testkit::wait_program_end(again, std::chrono::seconds(240)), 0)
        << testkit::read_output(device.outside() / "again.log");
}

} // namespace
} // namespace olza::coordcheck
