// 平板観測's TS set-up on a fresh site as a person meets it: the real olza, headless, played by
// fresh_site.txt against the simulator program (olza-tssim) over TCP; killed once a point is
// sighted, then started again: the taken-over map shows its three points, 視準点観測 resumes the
// held set-up with its instrument height and the map fitted below its panel, the three points
// there, the sighted point is in the point list, and olza ended with the map still open, unsaved.
// After each run the map store is read from this process, as another program reads it: the
// station, the backsight and the sighted point once each, the sighted point where the world puts
// it as seen from the station towards the backsight. The screenshots go to the build's
// screenshots/stationplot_fresh_site/.

#include "programs/tableobs/tests/e2e/map_shots.h"
#include "programs/tableobs/tests/e2e/scripted_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace olza::stationplot {
namespace {

using Mark = shell::test::WorldMark;

constexpr Mark kStation{1, 0.0, 0.0, 10.0};
// The backsight 151 m away 7.6° east of north, as on the map; target 3 100 m away.
constexpr Mark kTargets[] = {{2, 149.674, 19.971, 11.5}, {3, 60.0, 80.0, 10.0}};
// A millimetre, and the doubles' own rounding beyond it.
constexpr double kMm = 0.001 + 1e-9;

// The stored map of this day: the tapped station 32000 "器械点" and backsight 32001 "後視点",
// and point 1, sighted on target 3, once each. Point 1 lies from the station where target 3 lies
// from the world's station, turned by the angle between the map's backsight direction and the
// world's; like the station, it has no height. One station record and one sighting.
void ExpectTheDaysMap(const tableobs::test::StoredMap& map) {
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

TEST(TableFreshSite, StationPlacedOnTheEmptyMapAndAPointSighted) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = shell::test::prepare_day(device, 310, kStation, 1.5, kTargets, "site.world", 2);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    // Started again after the kill: the killed run's map taken over, the sighted point in the
    // point list; then olza ends as its exit ends it, the map still unsaved: its tables stay, as
    // after the kill.
    ASSERT_NO_FATAL_FAILURE(tableobs::test::killed_then_again(
        device, sim, "plugins/stationplot/tests/e2e", "fresh_site.txt", "03-sighted.png",
        [] {
            SCOPED_TRACE("killed after the sighting");
            ExpectTheDaysMap(tableobs::test::read_map_store());
        },
        "fresh_site_again.txt", "stationplot_fresh_site"));
    SCOPED_TRACE("taken over at the next start, then olza ended");
    // The station, the backsight and the sighted point drawn where the surveyor sees them; with
    // 視準点観測 resumed, below its panel, the station and the backsight picked out in red as
    // they were before the kill.
    const auto shots = shell::test::screenshot_folder("stationplot_fresh_site");
    EXPECT_EQ(tableobs::test::marks_in_view(shots / "04-taken-over.png").size(), 3u);
    const int below = tableobs::test::map_shows_from(shots / "05-resumed.png");
    EXPECT_GT(below, 150) << "no panel over the map";
    const std::vector<tableobs::test::MarkBox> resumed =
        tableobs::test::marks_in_view(shots / "05-resumed.png", below);
    EXPECT_EQ(resumed.size(), 3u);
    EXPECT_EQ(std::count_if(resumed.begin(), resumed.end(), [](const auto& m) { return m.red; }), 2);
    ExpectTheDaysMap(tableobs::test::read_map_store());
}

} // namespace
} // namespace olza::stationplot
