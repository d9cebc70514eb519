// 平板観測 on a site far off the plane's origin, as a surveyor meets it: the real olza, headless,
// played by site_take_over.txt against the simulator program (olza-tssim) over TCP. The station
// and its backsight, 7.6° east of north and 151 m away, keyed in from their known coordinates,
// three points about 100 m away sighted, olza killed; started again by site_take_over_again.txt:
// the map taken over shows every point inside the map the surveyor sees, fitted there with the
// fit's border; when 視準点観測 resumes, its panel over the map's top, the map is fitted below
// the panel, where the station, its backsight and the sighted points show at their places, and
// after a new point is sighted, the new one too. After each run the map store is read from this
// process: every point once, the sighted ones where the world puts them. The screenshots go to
// the build's screenshots/tableobs_site_take_over/.

#include "programs/tableobs/tests/e2e/far_site.h"
#include "programs/tableobs/tests/e2e/map_shots.h"
#include "programs/tableobs/tests/e2e/scripted_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace olza::tableobs {
namespace {

using Mark = shell::test::WorldMark;
using test::MarkBox;

constexpr const Mark& kStation = test::kFarStation;
// The backsight, the three points sighted before the kill and the one after it.
constexpr const auto& kTargets = test::kFarTargets;

// The map of this site: points 1 "ST1" and 2 "BS2" keyed in where the world has the station and
// target 2, and the sighted points 3 onwards, numbered on from them, each where the world has its
// target (the map's backsight direction being the world's). One station record, then the
// sightings.
void ExpectTheSite(const test::StoredMap& map, size_t sighted) {
    std::map<int32_t, MapPntRec> by_number;
    for (const MapPntRec& p : map.points)
        EXPECT_TRUE(by_number.emplace(p.number, p).second) << "point " << p.number << " stored twice";
    ASSERT_EQ(map.points.size(), 2 + sighted);
    ASSERT_EQ(by_number.count(1), 1u);
    EXPECT_EQ(by_number[1].x, kStation.x);
    EXPECT_EQ(by_number[1].y, kStation.y);
    for (size_t i = 0; i < 1 + sighted; ++i) {
        const Mark& t = kTargets[i];
        SCOPED_TRACE("target " + std::to_string(t.no));
        ASSERT_EQ(by_number.count(t.no), 1u);
        EXPECT_NEAR(by_number[t.no].x, t.x, test::sighted_tolerance(t));
        EXPECT_NEAR(by_number[t.no].y, t.y, test::sighted_tolerance(t));
    }
    // The names as typed: the station's, and the backsight's typed over the one offered after it.
    EXPECT_EQ(std::u16string(by_number[1].name), u"ST1");
    EXPECT_EQ(std::u16string(by_number[2].name), u"BS2");
    ASSERT_EQ(map.observations.size(), 1 + sighted);
    EXPECT_EQ(map.observations[0].kind, 0);
    EXPECT_EQ(map.observations[0].targetPoint, 2);
    for (size_t i = 1; i <= sighted; ++i) {
        EXPECT_EQ(map.observations[i].kind, 1);
        EXPECT_EQ(map.observations[i].targetPoint, kTargets[i].no);
    }
}

// `count` marks in the map the surveyor sees from row `top` down (below a panel over its top),
// none cut by its edges, spread over it as a fit to all the map's data spreads them: their extent
// centred across and up and down, with the fit's 10-pixel border on the side it fills.
void ExpectFitted(const std::filesystem::path& shot, size_t count, int top = test::kSeenTop) {
    SCOPED_TRACE(shot.filename().string());
    const std::vector<MarkBox> marks = test::marks_in_view(shot, top);
    ASSERT_EQ(marks.size(), count);
    int left = test::kSeenRight, right = test::kSeenLeft, upper = test::kSeenBottom, lower = top;
    for (const MarkBox& m : marks) {
        EXPECT_TRUE(m.left > test::kSeenLeft && m.right < test::kSeenRight - 1 && m.top > top &&
                    m.bottom < test::kSeenBottom - 1)
            << "a mark at " << m.centre_x() << ", " << m.centre_y() << " on the edge of the map seen";
        left = std::min(left, m.centre_x());
        right = std::max(right, m.centre_x());
        upper = std::min(upper, m.centre_y());
        lower = std::max(lower, m.centre_y());
    }
    EXPECT_NEAR(left - test::kSeenLeft, test::kSeenRight - 1 - right, 3) << "not centred across";
    EXPECT_NEAR(upper - top, test::kSeenBottom - 1 - lower, 3) << "not centred up and down";
    EXPECT_TRUE(std::abs(left - test::kSeenLeft - 10) <= 3 || std::abs(upper - top - 10) <= 3)
        << "the marks span " << left << ", " << upper << " to " << right << ", " << lower
        << " without the fit's border on either side";
}

// With the sighting panel over the top of the map: the station and its backsight picked out in
// red and every point sighted from the station, each drawn where the world puts it as seen on
// the map's own scale (from the station's mark towards the backsight's, north up), in the part
// of the map below the panel.
void ExpectTheSetUpBelowThePanel(const std::filesystem::path& shot, size_t sighted) {
    SCOPED_TRACE(shot.filename().string());
    const int top = test::map_shows_from(shot);
    EXPECT_GT(top, 150) << "no panel over the map";
    const std::vector<MarkBox> marks = test::marks_in_view(shot, top);
    std::vector<MarkBox> red;
    for (const MarkBox& m : marks)
        if (m.red)
            red.push_back(m);
    ASSERT_EQ(red.size(), 2u) << "the station and the backsight are not both in view below the panel";
    // The backsight lies north of the station: the upper of the two.
    const MarkBox& station = red[0].centre_y() > red[1].centre_y() ? red[0] : red[1];
    const MarkBox& backsight = red[0].centre_y() > red[1].centre_y() ? red[1] : red[0];
    const Mark& b = kTargets[0];
    const double pixels_per_metre =
        std::hypot(backsight.centre_x() - station.centre_x(), backsight.centre_y() - station.centre_y()) /
        std::hypot(b.x - kStation.x, b.y - kStation.y);
    for (size_t i = 0; i <= sighted; ++i) {
        const Mark& t = kTargets[i];
        const double x = station.centre_x() + (t.y - kStation.y) * pixels_per_metre;
        const double y = station.centre_y() - (t.x - kStation.x) * pixels_per_metre;
        const bool drawn = std::any_of(marks.begin(), marks.end(), [&](const MarkBox& m) {
            return std::abs(m.centre_x() - x) <= 3 && std::abs(m.centre_y() - y) <= 3;
        });
        EXPECT_TRUE(drawn) << "point " << t.no << " not drawn at " << x << ", " << y << " below the panel";
    }
}

TEST(TableSiteTakeOver, EveryPointShowsAfterTheKilledRunIsTakenOver) {
    testkit::TempDevice device({.manual_clock = false});
    const auto world = shell::test::prepare_day(device, 310, kStation, 1.5, kTargets, "site.world", 2);
    link_test::SimProcess sim({"--world", world.string(), "--control", "127.0.0.1:0"});
    ASSERT_NO_FATAL_FAILURE(test::killed_then_again(
        device, sim, "programs/tableobs/tests/e2e", "site_take_over.txt", "02-sighted.png",
        [] {
            SCOPED_TRACE("killed after the third sighting");
            ExpectTheSite(test::read_map_store(), 3);
        },
        "site_take_over_again.txt", "tableobs_site_take_over"));
    SCOPED_TRACE("taken over at the next start, a point sighted, then olza ended");
    const auto shots = shell::test::screenshot_folder("tableobs_site_take_over");
    ExpectFitted(shots / "03-taken-over.png", 5);
    // 視準点観測 resumed: its panel over the top of the map, the map fitted below it.
    const int below = test::map_shows_from(shots / "04-resumed.png");
    ExpectFitted(shots / "04-resumed.png", 5, below);
    ExpectTheSetUpBelowThePanel(shots / "04-resumed.png", 3);
    ExpectTheSetUpBelowThePanel(shots / "05-sighted-again.png", 4);
    // Closed, the panel leaves the map as it was fitted below it, the new point among the others.
    ExpectFitted(shots / "06-panel-closed.png", 6, below);
    ExpectTheSite(test::read_map_store(), 4);
}

} // namespace
} // namespace olza::tableobs
