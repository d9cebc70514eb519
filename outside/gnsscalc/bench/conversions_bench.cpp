// The library's conversions against PROJ called straight in the same process, on the same 1,000
// points around zone IX: each pair does the same transformations, PROJ's built once beforehand as
// a caller that keeps its own would. The two take turns, a round of the library (timed) and a
// round of PROJ (timed apart, "x_proj" the ratio), so that a machine whose speed drifts slows
// both alike. Goal: the library within 1.1 times PROJ.

#include "outside/gnsscalc/gnsscalc.h"

#include "bench/support/reference.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Point {
    double lat, lon, h;
};

const std::vector<Point>& points() {
    static const std::vector<Point> all = [] {
        std::vector<Point> p;
        for (int i = 0; i < 1000; ++i)
            p.push_back({35.6 + 0.001 * i, 139.5 + 0.0007 * i, 40.0 + 0.01 * i});
        return p;
    }();
    return all;
}

struct ProjDeleter {
    void operator()(PJ* p) const { proj_destroy(p); }
};
using PjPtr = std::unique_ptr<PJ, ProjDeleter>;

PJ_CONTEXT* context() {
    static PJ_CONTEXT* c = [] {
        PJ_CONTEXT* made = proj_context_create();
        proj_log_level(made, PJ_LOG_NONE);
        return made;
    }();
    return c;
}

// Runs `convert` (the library) and `reference` (PROJ) on every point in turns, as many rounds as
// the benchmark asks; false from either fails the run.
template <typename Convert, typename Reference>
void each_point(benchmark::State& state, Convert convert, Reference reference) {
    olza::bench::Interleaved proj(state, olza::bench::Clock::thread_cpu);
    const auto round = [&](auto& one) {
        for (const Point& p : points())
            if (!one(p))
                return false;
        return true;
    };
    for (auto _ : state)
        if (!round(convert) || !proj.run([&] { return round(reference); })) {
            state.SkipWithError("a conversion failed");
            return;
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points().size()));
    proj.report("proj");
}

// PROJ's own answer, for the straight calls.
bool kept(const PJ_COORD& out) {
    benchmark::DoNotOptimize(out);
    return out.v[0] != HUGE_VAL;
}

// Tokyo datum plane coordinates of zone IX near the points.
double plane_x(const Point& p) {
    return -30000 + (p.lat - 35.6) * 1e5;
}
double plane_y(const Point& p) {
    return -20000 + (p.lon - 139.5) * 1e5;
}

// JGD2011 geographic to plane zone IX (EPSG:6677), as the library's datum 0.
void BM_GnssToPlane(benchmark::State& state) {
    PjPtr pj(proj_create_crs_to_crs(context(), "EPSG:6668", "EPSG:6677", nullptr));
    if (!pj) {
        state.SkipWithError("PROJ has no such transformation");
        return;
    }
    double x = 0, y = 0, h = 0;
    each_point(
        state, [&](const Point& p) { return gc_GnssToPlane(0, 9, p.lat, p.lon, p.h, &x, &y, &h) == 0; },
        [&](const Point& p) { return kept(proj_trans(pj.get(), PJ_FWD, proj_coord(p.lat, p.lon, 0, 0))); });
}
BENCHMARK(BM_GnssToPlane);

// The Tokyo datum's plane back to a GNSS position: the zone's inverse, then the datum shift.
void BM_TokyoPlaneToGnss(benchmark::State& state) {
    PjPtr plane(proj_create_crs_to_crs(context(), "EPSG:4301", "EPSG:30169", nullptr));
    PjPtr shift(
        proj_create_from_database(context(), "EPSG", "15483", PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr));
    if (!plane || !shift) {
        state.SkipWithError("PROJ has no such transformation");
        return;
    }
    double lat = 0, lon = 0, h = 0;
    each_point(
        state,
        [&](const Point& p) {
            return gc_PlaneToGnss(1, 9, plane_x(p), plane_y(p), p.h, &lat, &lon, &h) == 0;
        },
        [&](const Point& p) {
            PJ_COORD d = proj_trans(plane.get(), PJ_INV, proj_coord(plane_x(p), plane_y(p), 0, 0));
            return kept(proj_trans(shift.get(), PJ_FWD, proj_coord(d.v[0], d.v[1], 0, 0)));
        });
}
BENCHMARK(BM_TokyoPlaneToGnss);

// Geocentric coordinates (GRS80).
void BM_GnssToEcef(benchmark::State& state) {
    PjPtr pj(proj_create(context(), "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert "
                                    "+xy_in=deg +xy_out=rad +step +proj=cart +ellps=GRS80"));
    if (!pj) {
        state.SkipWithError("PROJ could not make the pipeline");
        return;
    }
    double x = 0, y = 0, z = 0;
    each_point(
        state, [&](const Point& p) { return gc_GnssToEcef(0, p.lat, p.lon, p.h, &x, &y, &z) == 0; },
        [&](const Point& p) { return kept(proj_trans(pj.get(), PJ_FWD, proj_coord(p.lat, p.lon, p.h, 0))); });
}
BENCHMARK(BM_GnssToEcef);

} // namespace
