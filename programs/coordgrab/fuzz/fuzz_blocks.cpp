// libFuzzer harness for the observation blocks of a program-113 work record as the store hands
// them out: the input is a 48-byte header block (station X, Y, Z, backsight X, Y taken from its
// bytes 0 to 39) and then 48-byte observation blocks. Every block is reduced as the figure and
// the recalculation do. Nothing may crash, and a block whose values lie in the ranges the screens
// accept must give finite coordinates.

#include "programs/coordgrab/grab_reduce.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace olza::coordgrab;

namespace {

bool Within(double v, double limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 48)
        return 0;
    Calls() = {[] { return 0; }, [](double sd, double s1, double) { return std::fabs(sd * s1); },
               [](double sd, double, double c) { return sd * c; }};
    static GrabWork w;
    double station[5];
    std::memcpy(station, data, sizeof station);
    w.stationX = station[0];
    w.stationY = station[1];
    w.stationZ = station[2];
    w.backsightX = station[3];
    w.backsightY = station[4];
    w.instrumentHeight = 1.5;
    const bool known = Within(station[0], 1e6) && Within(station[1], 1e6) && Within(station[2], 1e4) &&
                       Within(station[3], 1e6) && Within(station[4], 1e6);
    for (size_t at = 48; at + 48 <= size && at < 48 * 200; at += 48) {
        GrabObservation o;
        std::memcpy(static_cast<void*>(&o), data + at, 48);
        const Reduced r =
            ReduceObservation(w, o.horizontalAngle, o.verticalAngle, o.slopeDistance, o.targetHeight);
        const bool sane = Within(o.horizontalAngle, 360) && Within(o.verticalAngle, 360) &&
                          o.slopeDistance >= 0 && o.slopeDistance <= 9999.999 &&
                          Within(o.targetHeight, 99.999);
        if (known && sane && !(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)))
            __builtin_trap();
    }
    return 0;
}
