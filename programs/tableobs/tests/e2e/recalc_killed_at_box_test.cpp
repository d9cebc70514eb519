// 観測座標再計算 killed while its end box shows, as a flat battery or a crash would: the real olza,
// headless, played by recalc_killed_at_box.txt against the simulator program (olza-tssim) over
// TCP. On a site far off the plane's origin, points 3, 4 and 5 are sighted from station 1 on
// backsight 2 (7.6° east of north); both are then moved in 座標データ一覧, the field book is
// recomputed from the menu and olza is killed (SIGKILL) once "観測座標の再計算を\n終了しました。"
// shows. Read from the disk after the kill, and again after olza started on the same device root
// took the map over (recalc_killed_at_box_again.txt), every sighted point lies where the moved
// station and backsight put it, computed here from the field book's angles and distances.
// Screenshots in the build's screenshots/tableobs_recalc_killed_at_box/.

#include "programs/tableobs/tests/e2e/far_site.h"
#include "programs/tableobs/tests/e2e/map_shots.h"
#include "programs/tableobs/tests/e2e/scripted_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace olza::tableobs {
namespace {

using Mark = shell::test::WorldMark;

constexpr const Mark& kStation = test::kFarStation;
// The backsight and the three sighted points are the first four.
constexpr const auto& kTargets = test::kFarTargets;

// Where the script moves the station and the backsight in 座標データ一覧 before the
// recalculation: the backsight's bearing from the station turns by about 0.5°.
struct Plane {
    double x, y;
};
constexpr Plane kMovedStation{-35411.874, -7826.219};
constexpr Plane kMovedBacksight{-35263.105, -7804.882};

double Radians(double dms) {
    return shell::test::dms_degrees(dms) * std::numbers::pi / 180.0;
}
double Mm(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// A sighting reduced from a station and its backsight: the bearing to the backsight turned by
// the angle read from it to the sighting, the slope distance split by the zenith angle (each
// part to the millimetre, as the instrument's distances are kept), the heights added.
MapPntRec Reduced(const Plane& station, double stationZ, const Plane& backsight, const HvdRec& setUp,
                  const HvdRec& sighting) {
    const double bearing = std::atan2(backsight.y - station.y, backsight.x - station.x) +
                           Radians(sighting.horizontal) - Radians(setUp.horizontal);
    const double zenith = Radians(sighting.vertical);
    const double across = Mm(sighting.distance * std::sin(zenith));
    const double up = Mm(sighting.distance * std::cos(zenith));
    MapPntRec p{};
    p.number = sighting.targetPoint;
    p.x = station.x + across * std::cos(bearing);
    p.y = station.y + across * std::sin(bearing);
    p.z = stationZ + up + sighting.instrumentHeight - sighting.targetHeight;
    return p;
}

// To the millimetre the store keeps, with room for the rounding of the parts.
constexpr double kMillimetre = 0.001 + 1e-9;

// The map as the recalculation leaves it: the station and backsight where the list moved them,
// one station record and the three sightings in the field book, and each sighted point where
// the moved set-up puts it, away from where the world has it (where it was sighted).
void ExpectRecalculated(const test::StoredMap& map) {
    std::map<int32_t, MapPntRec> by_number;
    for (const MapPntRec& p : map.points)
        EXPECT_TRUE(by_number.emplace(p.number, p).second) << "point " << p.number << " stored twice";
    ASSERT_EQ(map.points.size(), 5u);
    ASSERT_EQ(by_number.count(1), 1u);
    ASSERT_EQ(by_number.count(2), 1u);
    EXPECT_EQ(by_number[1].x, kMovedStation.x);
    EXPECT_EQ(by_number[1].y, kMovedStation.y);
    EXPECT_EQ(by_number[2].x, kMovedBacksight.x);
    EXPECT_EQ(by_number[2].y, kMovedBacksight.y);
    const double stationZ = by_number[1].zKnown != 0 ? by_number[1].z : 0.0;

    ASSERT_EQ(map.observations.size(), 4u);
    const HvdRec& setUp = map.observations[0];
    EXPECT_EQ(setUp.kind, 0);
    EXPECT_EQ(setUp.instrumentPoint, 1);
    EXPECT_EQ(setUp.targetPoint, 2);
    for (size_t i = 1; i < 4; ++i) {
        const HvdRec& sighting = map.observations[i];
        const Mark& t = kTargets[i];
        SCOPED_TRACE("point " + std::to_string(t.no));
        ASSERT_EQ(sighting.kind, 1);
        ASSERT_EQ(sighting.targetPoint, t.no);
        EXPECT_EQ(sighting.instrumentHeight, 1.5);
        // The reduction checked on the set-up as sighted: it puts the point where the world has it
        // (within the whole second the instrument reads its angles in).
        const MapPntRec sighted =
            Reduced({kStation.x, kStation.y}, stationZ, {kTargets[0].x, kTargets[0].y}, setUp, sighting);
        EXPECT_NEAR(sighted.x, t.x, test::sighted_tolerance(t));
        EXPECT_NEAR(sighted.y, t.y, test::sighted_tolerance(t));

        const MapPntRec expected = Reduced(kMovedStation, stationZ, kMovedBacksight, setUp, sighting);
        ASSERT_EQ(by_number.count(t.no), 1u);
        const MapPntRec& stored = by_number[t.no];
        EXPECT_NEAR(stored.x, expected.x, kMillimetre);
        EXPECT_NEAR(stored.y, expected.y, kMillimetre);
        EXPECT_EQ(stored.zKnown, 1);
        EXPECT_NEAR(stored.z, expected.z, kMillimetre);
        EXPECT_GT(std::hypot(stored.x - t.x, stored.y - t.y), 0.3) << "not moved from where it was sighted";
    }
}

TEST(TableRecalcKilledAtBox, EveryRecalculatedPointIsOnTheDiskAtItsNewPlace) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = shell::test::prepare_day(device, 310, kStation, 1.5, kTargets, "site.world", 2);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_NO_FATAL_FAILURE(test::killed_then_again(
        device, sim, "programs/tableobs/tests/e2e", "recalc_killed_at_box.txt", "05-end-box.png",
        [] {
            SCOPED_TRACE("killed at the end box");
            ExpectRecalculated(test::read_map_store());
        },
        "recalc_killed_at_box_again.txt", "tableobs_recalc_killed_at_box"));
    SCOPED_TRACE("taken over at the next start, then olza ended");
    ExpectRecalculated(test::read_map_store());
}

} // namespace
} // namespace olza::tableobs
