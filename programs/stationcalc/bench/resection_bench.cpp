// The resection of nine known points with distances, one an elevation point: the computation
// behind "計算" (goal: under 200 µs).

#include "programs/stationcalc/resection.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace olza::stationcalc {
namespace {

// Builds observations from a known station and times ComputeResection on them. The benchmark fills
// g_points, which Lookup reads during the computation, and sets the Instrument functions first;
// this preparation stays outside the timed loop.
constexpr double kX = 1000.0, kY = 2000.0, kAxis = 51.5, kTh = 1.3;

std::array<NCogoPoint, 9> g_points;

// The point number is used directly as an index, so it has to be 0 to 8.
NCogoPoint Lookup(const KnownPointObservation& o) {
    NCogoPoint p = g_points[size_t(o.pointNo)];
    p.flags = o.elevationPoint != 0 ? 3 : 1;
    return p;
}

double Dms(double degrees) {
    const long s = std::lround(degrees * 3600.0);
    return double(s / 3600) + double((s / 60) % 60) / 100.0 + (double(s % 60) + 0.2) / 10000.0;
}

void BM_Resection9(benchmark::State& state) {
    Instrument() = {[](int s) { return s; }, [](double sd, double s1, double) { return std::fabs(sd * s1); },
                    [](double sd, double, double c) { return sd * c; }};
    std::vector<KnownPointObservation> list;
    for (int i = 0; i < 9; ++i) {
        const double a = i * 40.0 * std::numbers::pi / 180.0, d = 50.0 + 10.0 * i;
        g_points[size_t(i)] = {kX + d * std::cos(a), kY + d * std::sin(a), 50.0 + i * 0.3, 0};
        // Target height above the instrument axis: 50.0 + 1.3 - 51.5 = -0.2 for point 0, hence a
        // zenith angle just over 90°.
        const double vd = g_points[size_t(i)].Z + kTh - kAxis;
        KnownPointObservation o;
        o.pointNo = i;
        o.horizontalAngle = Dms(std::fmod(i * 40.0 + 330.0, 360.0));
        o.verticalAngle = Dms(std::atan2(d, vd) * 180.0 / std::numbers::pi);
        o.slopeDistance = std::round(std::hypot(d, vd) * 1000.0) / 1000.0;
        o.targetHeight = kTh;
        o.distanceMeasured = 1;
        o.elevationPoint = i == 0;
        list.push_back(o);
    }
    Resection r;
    std::u16string message;
    const formkit::RoundingSettings k;
    for (auto _ : state) {
        if (ComputeResection(k, list, Lookup, &r, &message) != 0)
            state.SkipWithError("resection failed");
        benchmark::DoNotOptimize(r);
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_Resection9)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace olza::stationcalc
