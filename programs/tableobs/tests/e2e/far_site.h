#pragma once
// The site far off the plane's origin (zone 9) that the plane table's end-to-end scripts key in
// and sight against the simulator: station 1, its backsight 2 (7.6° east of north, 151 m away)
// and points 3 to 6 about 100 m around it, as the simulator's world holds them.

#include "shell/tests/e2e/scripted_olza.h"

#include <cmath>
#include <numbers>

namespace olza::tableobs::test {

inline constexpr shell::test::WorldMark kFarStation{1, -35412.3, -7825.6, 25.0};

// A target at a bearing (degrees east of north) and horizontal distance from the station, to the
// millimetre, as coordinates are keyed in.
inline shell::test::WorldMark far_target(int no, double bearing, double distance, double z) {
    const double r = bearing * std::numbers::pi / 180.0;
    const auto mm = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    return {no, mm(kFarStation.x + distance * std::cos(r)), mm(kFarStation.y + distance * std::sin(r)), z};
}

// The backsight (the map's point 2, keyed in at the same place), then the points in the order the
// scripts sight them.
inline const shell::test::WorldMark kFarTargets[] = {
    far_target(2, 7.6, 151.0, 25.5), far_target(3, 62.0, 100.0, 26.0), far_target(4, 201.0, 98.0, 24.0),
    far_target(5, 300.0, 103.0, 25.2), far_target(6, 120.0, 60.0, 25.0)};

// What a sighted point may be off by: the millimetre of the distance and of the coordinates, and
// the whole second in which the instrument reads its angles, at the point's distance.
inline double sighted_tolerance(const shell::test::WorldMark& t) {
    return 0.001 + std::hypot(t.x - kFarStation.x, t.y - kFarStation.y) * std::numbers::pi / 648000.0 + 1e-9;
}

} // namespace olza::tableobs::test
