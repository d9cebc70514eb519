// libFuzzer harness for the figure elements drawn from stored route values: each record is a
// 48-byte MainPoint of a route work record and the 16 bytes of its X, Y, and consecutive records
// make the element from one point to the next as the confirmation figure draws it. Any value a
// damaged work record can hold must give a short polyline that starts and ends at the element's
// ends, finite wherever the ends are, and never hang.

#include "outside/resultwin/element_shapes.h"

#include "common/records/route_records.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void require(bool ok) {
    if (!ok)
        std::abort();
}

void check(const olza::resultwin::Polyline& line, double x1, double y1, double x2, double y2) {
    require(line.size() >= 2 && line.size() <= 200);
    require(line.front().v1 == x1 || (std::isnan(x1) && std::isnan(line.front().v1)));
    require(line.back().v2 == y2 || (std::isnan(y2) && std::isnan(line.back().v2)));
    if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))
        for (const olza::resultwin::ModelPoint& p : line)
            require(std::isfinite(p.v1) && std::isfinite(p.v2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kRecord = 64;
    double px = 0, py = 0;
    olza::records::MainPoint previous{};
    bool have = false;
    for (size_t at = 0; at + kRecord <= size && at < 64 * kRecord; at += kRecord) {
        olza::records::MainPoint m;
        double xy[2];
        std::memcpy(&m, data + at, sizeof m);
        std::memcpy(xy, data + at + 48, sizeof xy);
        if (have) {
            switch (previous.kind) {
            case 0:
                check(olza::resultwin::SegmentPolyline(px, py, xy[0], xy[1]), px, py, xy[0], xy[1]);
                break;
            case 1:
                check(olza::resultwin::ArcPolyline(px, py, xy[0], xy[1], previous.startRadius), px, py, xy[0],
                      xy[1]);
                break;
            case 2:
                check(olza::resultwin::ClothoidPolyline(px, py, xy[0], xy[1], previous.startRadius, previous.paramA,
                                                        previous.endRadius),
                      px, py, xy[0], xy[1]);
                break;
            default:
                break;
            }
        }
        have = true;
        previous = m;
        px = xy[0];
        py = xy[1];
    }
    return 0;
}
