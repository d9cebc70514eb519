#pragma once
// The main points of one intersection point: a plain bend, an arc, or clothoid-arc-clothoid
// with A1 and A2 free, laid between the straight into the IP and the straight out of it.

#include "outside/alignkit/geometry.h"

#include <array>
#include <cstdint>

namespace alignkit {

struct IpCurveInput {
    Vec curveStart;     // the last main point before this IP, on the straight into it
    double addDist = 0; // added distance at curveStart
    Vec prev, ip, next;
    double a1 = 0, r = 0, a2 = 0;
};

struct IpMainPoint {
    Vec p;
    int16_t code = 0;
    double addDist = 0;
    // The element that begins here (signed radii, 0 = infinite).
    double startRadius = 0, paramA = 0, endRadius = 0;
};

struct IpCurve {
    std::array<IpMainPoint, 6> points{};
    int count = 0;
};

// 0, or kAlignBadInput / kAlignNoFit with no points.
int lay_ip_curve(const IpCurveInput& in, IpCurve* out);

} // namespace alignkit
