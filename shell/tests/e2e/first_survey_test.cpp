// The first survey the README offers a newcomer (scripts/first-survey.txt), played as ./run plays
// it: the real olza, headless, the simulated instrument in process in its built-in world.

#include "libs/pointstore/pointstore.h"
#include "sim/instrument/world.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::shell::test {
namespace {

// The screenshots the script saves, one a step.
constexpr const char* kSteps[] = {
    "01-instrument-level.png",    "02-program-menu.png",
    "03-program-menu-page-2.png", "04-set-up.png",
    "05-station-coordinates.png", "06-backsight-coordinates.png",
    "07-set-up-filled.png",       "08-zero-on-the-backsight.png",
    "09-observation.png",         "10-point-3-the-backsight-again.png",
    "11-point-6-stored.png",      "12-figure.png",
    "13-program-ended.png",       "13-work-records.png",
    "14-coordinate-list.png",     "15-coordinate-list-end.png",
};

struct StoredPoint {
    int no;
    double x, y, z;
};

// Point 3 is the backsight P1 measured again; 4 to 6 the spots the script carries the rod to.
std::vector<StoredPoint> ExpectedPoints() {
    const tssim::World world = tssim::DefaultWorld();
    const tssim::Target* p1 = world.target(1);
    return {{3, p1->x, p1->y, p1->z}, {4, 1060, 2075, 51.0}, {5, 1040, 2030, 50.8}, {6, 980, 2060, 49.7}};
}

// olza plays the script on the device, each shot failing on what its screens cut; its output,
// empty when it did not end with status 0.
std::string PlayFirstSurvey(const testkit::TempDevice& device, const std::filesystem::path& shots) {
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);
    const auto output = device.outside() / "olza.log";
    const pid_t pid = testkit::spawn_program({testkit::bin_dir() + "/olza", "--headless", "--device-root",
                                              device.root().string(), "--layout-strict", "--script",
                                              testkit::source_dir() + "/scripts/first-survey.txt", "--shot",
                                              (shots / "last.png").string(), "--no-splash"},
                                             output);
    const int status = pid > 0 ? testkit::wait_program_end(pid, std::chrono::seconds(300)) : -1;
    const std::string said = testkit::read_output(output);
    EXPECT_EQ(status, 0) << said;
    return status == 0 ? said : std::string();
}

// Played on a fresh device and again on the same one (./run's default device root keeps what the
// first run stored): each run stores the points where the world has them, to the millimetre,
// says where they went and leaves a screenshot of each step.
TEST(FirstSurvey, TheReadmesScriptStoresThePointsWhereTheWorldHasThem) {
    testkit::TempDevice device({.manual_clock = false});
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto shots = device.outside() / ("shots" + std::to_string(run));
        const std::string said = PlayFirstSurvey(device, shots);
        ASSERT_FALSE(said.empty());
        const std::string site = (device.root() / "Disk/olzadata/00").string();
        EXPECT_NE(said.find("survey data and settings are in " + device.root().string()), std::string::npos)
            << said;
        EXPECT_NE(said.find("coordinate list is in " + site + "/MAN, its work records in " + site + "/INP"),
                  std::string::npos)
            << said;
        for (const char* step : kSteps)
            EXPECT_TRUE(std::filesystem::exists(shots / step)) << step;

        ASSERT_EQ(JZaInit(), 0);
        for (const StoredPoint& p : ExpectedPoints()) {
            SCOPED_TRACE(p.no);
            const int i = JZaSearchNo(p.no);
            ASSERT_GE(i, 0) << "not in the coordinate list";
            double x = 0, y = 0, z = 0;
            ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
            ASSERT_EQ(JZaGetZ(i, &z), 0);
            // Whole seconds of angle and millimetres of distance on the way.
            EXPECT_NEAR(x, p.x, 0.0015);
            EXPECT_NEAR(y, p.y, 0.0015);
            EXPECT_NEAR(z, p.z, 0.0015);
        }
    }
}

} // namespace
} // namespace olza::shell::test
