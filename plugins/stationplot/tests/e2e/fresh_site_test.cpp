// 平板観測's TS set-up on a fresh site as a person meets it: the real olza, headless, played by
// fresh_site.txt against the simulator program (olza-tssim) over TCP; killed once a point is
// sighted, then started again: the taken-over map shows its three points, 視準点観測 resumes the
// held set-up with its instrument height, the sighted point is in the point list, and olza ended
// with the map still open, unsaved. After each run the map store is read from this process, as
// another program reads it: the station, the backsight and the sighted point once each, the
// sighted point where the world puts it as seen from the station towards the backsight. The
// screenshots go to the build's screenshots/stationplot_fresh_site/.

#include "libs/geopane/geopane.h"
#include "outside/linkhost/tests/sim_process.h"
#include "outside/photonote/tests/png_files.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace olza::stationplot {
namespace {

using Mark = shell::test::WorldMark;

constexpr Mark kStation{1, 0.0, 0.0, 10.0};
constexpr Mark kTargets[] = {{2, 100.0, 0.0, 11.5}, {3, 40.0, 60.0, 10.0}};
// A millimetre, and the doubles' own rounding beyond it.
constexpr double kMm = 0.001 + 1e-9;

std::string Script(const char* name) {
    std::ifstream in(std::filesystem::path(testkit::source_dir()) / "plugins/stationplot/tests/e2e" / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The map store as olza left it, read as a program that did not write it reads it: the tables
// opened as they are, and kept when closed.
struct StoredMap {
    std::vector<MapPntRec> points;
    std::vector<HvdRec> observations;
};

StoredMap ReadMapStore() {
    StoredMap map;
    EXPECT_NE(MapWin_ChkDat(), 0) << "no map tables on the device";
    if (Mapdb_Opn(0) != 0) {
        ADD_FAILURE() << "the map store did not open";
        return map;
    }
    Mapdb_Lck();
    int32_t id = 0;
    MapPntRec p{};
    if (MapdbPnt_Top() == 0)
        while (MapdbPnt_Red(&id, &p) == 0)
            map.points.push_back(p);
    HvdRec r{};
    MapTimeRec at{};
    if (MapdbHvd_Top() == 0)
        while (MapdbHvd_Red(&r, &at) == 0)
            map.observations.push_back(r);
    Mapdb_Cls();
    return map;
}

// The stored map of this day: the tapped station 32000 "器械点" and backsight 32001 "後視点",
// and point 1, sighted on target 3, once each. Point 1 lies from the station where target 3 lies
// from the world's station, turned by the angle between the map's backsight direction and the
// world's; like the station, it has no height. One station record and one sighting.
void ExpectTheDaysMap(const StoredMap& map) {
    std::map<int32_t, MapPntRec> by_number;
    for (const MapPntRec& p : map.points)
        EXPECT_TRUE(by_number.emplace(p.number, p).second) << "point " << p.number << " stored twice";
    ASSERT_EQ(map.points.size(), 3u);
    ASSERT_EQ(by_number.count(32000), 1u);
    ASSERT_EQ(by_number.count(32001), 1u);
    ASSERT_EQ(by_number.count(1), 1u);
    const MapPntRec &station = by_number[32000], &backsight = by_number[32001], &sighted = by_number[1];
    EXPECT_EQ(std::u16string(station.name), u"器械点");
    EXPECT_EQ(std::u16string(backsight.name), u"後視点");
    const Mark& world_backsight = kTargets[0];
    const Mark& world_target = kTargets[1];
    const double turn = std::atan2(backsight.y - station.y, backsight.x - station.x) -
                        std::atan2(world_backsight.y - kStation.y, world_backsight.x - kStation.x);
    const double dx = world_target.x - kStation.x, dy = world_target.y - kStation.y;
    EXPECT_NEAR(sighted.x, station.x + dx * std::cos(turn) - dy * std::sin(turn), kMm);
    EXPECT_NEAR(sighted.y, station.y + dx * std::sin(turn) + dy * std::cos(turn), kMm);
    // The instrument height typed at the backsight gives the sighted point its height, that of
    // the station's mark, which has none of its own (0).
    EXPECT_EQ(station.zKnown, 0);
    EXPECT_EQ(sighted.zKnown, 1);
    EXPECT_NEAR(sighted.z, world_target.z - kStation.z, kMm);

    ASSERT_EQ(map.observations.size(), 2u);
    const HvdRec &set_up = map.observations[0], &sighting = map.observations[1];
    EXPECT_EQ(set_up.kind, 0);
    EXPECT_EQ(set_up.instrumentPoint, 32000);
    EXPECT_EQ(set_up.targetPoint, 32001);
    EXPECT_EQ(set_up.instrumentHeight, 1.5);
    EXPECT_EQ(sighting.instrumentHeight, 1.5);
    EXPECT_EQ(sighting.kind, 1);
    EXPECT_EQ(sighting.instrumentPoint, 32000);
    EXPECT_EQ(sighting.targetPoint, 1);
    // The slope distance from the instrument, 1.5 m above the world's station, to the prism.
    EXPECT_NEAR(sighting.distance, std::hypot(dx, dy, world_target.z - kStation.z - 1.5), kMm);
}

// The marks drawn on the map where the surveyor sees it (right of the host's button column, left
// of the map's own buttons, above the status strip) in a 480 x 640 screenshot: small blots of
// colour on the white map, a plus at most 12 pixels across (a picked-out one drawn thicker). Lines
// and the scale bar are larger and not counted.
int MarksInView(const std::filesystem::path& shot) {
    int w = 0, h = 0;
    const photonote_test::Pixels px = photonote_test::read_png(shot, &w, &h);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 640);
    if (w != 480 || h != 640)
        return -1;
    constexpr int kLeft = 142, kRight = 428, kTop = 2, kBottom = 552;
    constexpr uint32_t kWhite = 0xFFFFFF;
    std::vector<bool> seen(px.size());
    int marks = 0;
    for (int y = kTop; y <= kBottom; ++y)
        for (int x = kLeft; x <= kRight; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (px[i] == kWhite || seen[i])
                continue;
            int min_x = x, max_x = x, min_y = y, max_y = y;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[i] = true;
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                min_x = std::min(min_x, cx);
                max_x = std::max(max_x, cx);
                min_y = std::min(min_y, cy);
                max_y = std::max(max_y, cy);
                for (auto [nx, ny] : {std::pair{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}) {
                    if (nx < kLeft || nx > kRight || ny < kTop || ny > kBottom)
                        continue;
                    const size_t n = static_cast<size_t>(ny) * w + nx;
                    if (px[n] != kWhite && !seen[n]) {
                        seen[n] = true;
                        todo.push_back({nx, ny});
                    }
                }
            }
            const int across = std::max(max_x - min_x, max_y - min_y) + 1;
            marks += across >= 3 && across <= 12 ? 1 : 0;
        }
    return marks;
}

TEST(TableFreshSite, StationPlacedOnTheEmptyMapAndAPointSighted) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = shell::test::prepare_day(device, 310, kStation, 1.5, kTargets, "site.world", 2);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    const std::string script = Script("fresh_site.txt"), again = Script("fresh_site_again.txt");
    ASSERT_FALSE(script.empty());
    ASSERT_FALSE(again.empty());

    ASSERT_EQ(shell::test::run_killed_olza(device, sim, script, "03-sighted.png"), "");
    {
        SCOPED_TRACE("killed after the sighting");
        ExpectTheDaysMap(ReadMapStore());
    }

    // Started again: the killed run's map taken over, the sighted point in the point list; then
    // olza ends as its exit ends it, the map still unsaved: its tables stay, as after the kill.
    const auto again_file = device.outside() / "again.txt";
    std::ofstream(again_file) << again;
    const pid_t olza =
        shell::test::spawn_scripted_olza(device, sim, again_file, device.outside(), "again.log");
    ASSERT_GT(olza, 0);
    const int status = testkit::wait_program_end(olza, std::chrono::seconds(240));
    shell::test::keep_run_screenshots(device, "stationplot_fresh_site");
    ASSERT_EQ(status, 0) << testkit::read_output(device.outside() / "again.log");
    SCOPED_TRACE("taken over at the next start, then olza ended");
    // The station, the backsight and the sighted point drawn where the surveyor sees them.
    EXPECT_EQ(MarksInView(shell::test::screenshot_folder("stationplot_fresh_site") / "04-taken-over.png"), 3);
    ExpectTheDaysMap(ReadMapStore());
}

} // namespace
} // namespace olza::stationplot
