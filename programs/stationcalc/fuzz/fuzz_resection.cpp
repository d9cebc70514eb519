// libFuzzer harness for the known-point blocks of a program-111 work record as the store hands
// them out: each 72-byte record of the input is a 48-byte observation block followed by its
// known point's X, Y and Z. Up to nine are resected as "計算" does. Nothing may crash, and a
// success must give a finite station.

#include "programs/stationcalc/resection.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace olza::stationcalc;

namespace {

std::vector<NCogoPoint> s_points;

NCogoPoint FromInput(const KnownPointObservation& o) {
    // pointNo indexes the input's points; out of range: not listed.
    if (o.pointNo < 0 || static_cast<size_t>(o.pointNo) >= s_points.size())
        return {};
    NCogoPoint p = s_points[static_cast<size_t>(o.pointNo)];
    p.flags = o.elevationPoint != 0 ? 3 : 1;
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Instrument() = {[](int s) { return s; }, [](double sd, double s1, double) { return std::fabs(sd * s1); },
                    [](double sd, double, double c) { return sd * c; }};
    std::vector<KnownPointObservation> list;
    s_points.clear();
    for (size_t at = 0; at + 72 <= size && list.size() < 9; at += 72) {
        KnownPointObservation o;
        std::memcpy(static_cast<void*>(&o), data + at, 48);
        double xyz[3];
        std::memcpy(xyz, data + at + 48, sizeof xyz);
        list.push_back(o);
        s_points.push_back({xyz[0], xyz[1], xyz[2], 0});
    }
    Resection r;
    std::u16string message;
    if (ComputeResection(olza::formkit::RoundingSettings(), list, FromInput, &r, &message) == 0 &&
        !(std::isfinite(r.station.station.X) && std::isfinite(r.station.station.Y)))
        __builtin_trap();
    return 0;
}
