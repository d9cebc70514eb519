#pragma once
// Route accuracy: each station's observations of its forward traverse point averaged into a leg
// (angle from the backsight, horizontal distance), and the legs carried from the start point to
// the arrival point for the angular, coordinate and distance closures.

#include "programs/planeobs/accuracy_check.h"

#include <array>
#include <optional>
#include <vector>

namespace olza::planeobs {

struct Leg {
    double angle = 0;    // radians, 0..2π, from the backsight
    double distance = 0; // horizontal, metres
};

struct LegInput {
    // The backsight's and the forward point's records of face steps 0..5 (null when missing).
    std::array<const CheckEntry*, 6> backsight{};
    std::array<const CheckEntry*, 6> forward{};
    int verticalCount = 0; // of the forward point's type
    int verticalZeroMode = 0;
    int angleRounding = 1;    // "AngHoho"
    int distanceRounding = 1; // "DisHoho"
    double scale = 0, elevation = 0;
};

// The leg, or nothing when its faces do not pair up (fewer backsight faces than forward ones, an
// odd count above one, or a gap).
std::optional<Leg> AverageLeg(const LegInput& in);

struct XY {
    double x = 0, y = 0;
};

struct RouteClosure {
    std::optional<double> angular; // α(last) − αc within −π..π, with an attachment point
    double dx = 0, dy = 0, distance = 0, total = 0;
    std::vector<XY> points; // the end of each leg
};

RouteClosure ComputeClosure(XY start, XY backsight, XY arrival, std::optional<XY> attachment,
                            const std::vector<Leg>& legs);

// A station of the work record as the chain sees it.
struct RouteStation {
    int stationPoint = 0, backsightPoint = 0;
    int forwardPoint = 0; // its first face-step-0 多角点 target, 0 when none
};

// The station indexes from the start to the arrival (or to the arrival's leg to the attachment
// point), each station taken once, the first untaken match first.
std::vector<int> ChainStations(const std::vector<RouteStation>& stations, int start, int backsight,
                               int arrival, int attachment);

} // namespace olza::planeobs
