// libFuzzer harness for what alignkit makes of stored route values: the main points of a route
// work record (48-byte records and their coordinates, as Rsn_OpnRsn reads them) rebuilt into a
// centre line and queried, and the IP curve, element and ElementLength operations on the values
// of input records. Any value a damaged work record can hold must give an answer or a refusal,
// finite where it is an answer, and never hang.
//
// Input: one byte choosing the part, then the records. Part 0: main points, each 48 bytes of
// MainPoint and 16 bytes of X, Y. Part 1: IP curves, each 72 bytes of AlignIpElement and 8
// doubles (curve start, added distance, previous, next point). Part 2: elements and lengths,
// each 8 doubles.

#include "outside/alignkit/alignkit.h"
#include "outside/alignkit/alignment.h"
#include "outside/alignkit/element_length.h"
#include "outside/alignkit/ip_curve.h"

#include "common/records/route_records.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void require(bool ok) {
    if (!ok)
        std::abort();
}

bool finite(alignkit::Vec v) {
    return std::isfinite(v.real()) && std::isfinite(v.imag());
}

void main_points(const uint8_t* data, size_t size) {
    std::vector<alignkit::MainPointGeo> points;
    for (size_t at = 0; at + 64 <= size && points.size() < 600; at += 64) {
        olza::records::MainPoint m;
        double xy[2];
        std::memcpy(&m, data + at, sizeof m);
        std::memcpy(xy, data + at + 48, sizeof xy);
        alignkit::MainPointGeo g;
        g.p = {xy[0], xy[1]};
        g.addDist = m.addDist;
        g.kind = m.kind;
        g.startRadius = m.startRadius;
        g.paramA = m.paramA;
        g.endRadius = m.endRadius;
        points.push_back(g);
    }
    alignkit::Alignment a;
    if (!a.build(points))
        return;
    const double first = a.first_add(), last = a.last_add();
    require(std::isfinite(first) && std::isfinite(last));
    for (int i = 0; i <= 8; ++i) {
        alignkit::Pose pose;
        int element = -1;
        if (a.pose(first + (last - first) * i / 8, &pose, &element))
            require(finite(pose.p) && std::isfinite(pose.dir) && element >= 0);
    }
    for (const auto& f : a.feet(points.front().p + alignkit::Vec(3, 4)))
        require(std::isfinite(f.addDist) && finite(f.p));
}

void ip_curves(const uint8_t* data, size_t size) {
    for (size_t at = 0; at + 136 <= size; at += 136) {
        AlignIpElement e;
        double v[8];
        std::memcpy(&e, data + at, sizeof e);
        std::memcpy(v, data + at + 72, sizeof v);
        alignkit::IpCurveInput in;
        in.curveStart = {v[0], v[1]};
        in.addDist = v[2];
        in.prev = {v[3], v[4]};
        in.ip = {e.x, e.y};
        in.next = {v[5], v[6]};
        in.a1 = e.a1;
        in.r = e.r;
        in.a2 = e.a2;
        alignkit::IpCurve out;
        if (alignkit::lay_ip_curve(in, &out) == kAlignOk) {
            require(out.count >= 1 && out.count <= 6);
            for (int i = 0; i < out.count; ++i)
                require(finite(out.points[static_cast<size_t>(i)].p) &&
                        std::isfinite(out.points[static_cast<size_t>(i)].addDist));
        } else {
            require(out.count == 0);
        }
    }
}

void elements(const uint8_t* data, size_t size) {
    Kata_Server kata(nullptr);
    for (size_t at = 0; at + 64 <= size; at += 64) {
        double v[8];
        std::memcpy(v, data + at, sizeof v);
        double x = 0, y = 0, dir = 0, add = 0;
        int status = 0;
        if (kata.CompSen(v[0], v[1], v[2], v[3], v[4], x, y, dir, add) == 0)
            require(std::isfinite(x) && std::isfinite(y));
        if (kata.CompEnko(v[0], v[1], v[5], v[2], v[3], v[4], x, y, dir, add, nullptr) == 0)
            require(std::isfinite(x) && std::isfinite(y) && std::isfinite(dir));
        if (kata.CompCrs(v[0], v[1], v[5], v[6], v[7], v[3], v[4], x, y, dir, add, status, nullptr) == 0)
            require(std::isfinite(x) && std::isfinite(y) && std::isfinite(dir));
        for (int code = 1; code <= 3; ++code) {
            const double length = alignkit::element_length(v[0], v[1], v[2], v[3], code, v[5], v[6], v[7]);
            require(length == -1 || (std::isfinite(length) && length >= 0));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    switch (data[0] % 3) {
    case 0:
        main_points(data + 1, size - 1);
        break;
    case 1:
        ip_curves(data + 1, size - 1);
        break;
    default:
        elements(data + 1, size - 1);
        break;
    }
    return 0;
}
