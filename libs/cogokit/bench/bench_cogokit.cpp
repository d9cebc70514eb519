// Timing of the two calculations with stated budgets: the least-squares station from ten
// sightings (under 20 us) and the area of a 100,000-vertex polygon (under 1 ms).

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

#include "libs/cogokit/cogokit.h"

namespace {

constexpr double kPi = std::numbers::pi;

int32_t units(double rad) {
    long long u = std::llround(rad * 10368000.0 / kPi) % 20736000;
    return static_cast<int32_t>(u < 0 ? u + 20736000 : u);
}

// Ten known points round a station at grid coordinates, readings with a few arc-seconds of noise.
std::vector<NSTNObs> ten_sightings(bool distances) {
    const double sx = -35210.482;
    const double sy = 61877.915;
    const double omega = 1.234;
    std::vector<NSTNObs> obs;
    for (int i = 0; i < 10; ++i) {
        double az = 0.37 + i * 2 * kPi / 10 + 0.2 * std::sin(3.0 * i);
        double dist = 60.0 + 45.0 * ((i * 7) % 5);
        NSTNObs o{};
        o.point = NCogoPoint{sx + dist * std::cos(az), sy + dist * std::sin(az), 30.0 + i, NCOGO_XYZ};
        o.horiz_angle = units(az - omega + 1.0e-5 * std::sin(7.0 * i));
        o.zenith = 5184000;
        if (distances) {
            o.horiz_dist = dist + 0.002 * std::cos(5.0 * i);
            o.slope_dist = o.horiz_dist;
            o.height_diff = 30.0 + i - 12.0;
        }
        obs.push_back(o);
    }
    return obs;
}

void BM_MultiResectTenSightings(benchmark::State& state) {
    std::vector<NSTNObs> obs = ten_sightings(state.range(0) != 0);
    NSTNResult station{};
    NSTNResidual residuals[10];
    if (NSTNMultiResect(10, obs.data(), &station, residuals) != NCOGO_OK) {
        state.SkipWithError("the sightings give no station");
        return;
    }
    for (auto _ : state) {
        int32_t r = NSTNMultiResect(10, obs.data(), &station, residuals);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(station);
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_MultiResectTenSightings)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PolygonArea100k(benchmark::State& state) {
    const int n = 100000;
    std::vector<NCogoPoint> ring;
    ring.reserve(n);
    for (int i = 0; i < n; ++i)
        ring.push_back(NCogoPoint{5000 + 250 * std::cos(2 * kPi * i / n),
                                  -7000 + 250 * std::sin(2 * kPi * i / n), 0, NCOGO_XY});
    // The circle's area, to well within a square metre.
    if (std::abs(NCogoCalcArea(ring.data(), n) - kPi * 250 * 250) > 1.0) {
        state.SkipWithError("the ring's area is wrong");
        return;
    }
    for (auto _ : state) {
        double a = NCogoCalcArea(ring.data(), n);
        benchmark::DoNotOptimize(a);
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_PolygonArea100k)->Unit(benchmark::kMicrosecond);

} // namespace
