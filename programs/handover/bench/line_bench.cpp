// Goal: one output line of all 24 items, with both coordinate computations from the station,
// under 20 µs.

#include "programs/handover/output_items.h"
#include "programs/handover/station_math.h"

#include "outside/mathkit/mathkit.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace {

using namespace olza::handover;

void BM_LineOfAllItems(benchmark::State& state) {
    std::vector<int> form;
    // Item codes run from 0 without gaps, so this form asks for each item once, in code order.
    for (int i = 0; i < kItemCount; ++i)
        form.push_back(i);
    const Conditions conditions;
    const Station station{-12345.678, 54321.123, 101.25, 1.456, 1.3};
    LineValues v;
    v.year = 2026, v.month = 12, v.day = 14, v.hour = 18, v.minute = 7, v.second = 30;
    v.hAngleSeconds = 456789;
    v.vAngleSeconds = 324754;
    v.hAngleRadians = 2.2145;
    v.vAngleRadians = 1.5741;
    v.distances = {123.456, 123.401, -3.712, 123.4561, 123.4012, -3.7123};
    v.local = v.localRaw = {1, 2, 3};
    v.tiltX = 3, v.tiltY = -2;
    // The fixture is a real line: every field present.
    const std::string check = BuildLine(form, v, "abc");
    // A field without a value would show as a run of blanks before its comma. Such a line, or one
    // under 250 characters, is cheaper to build and would make the timing look too good, so the
    // benchmark stops before its loop.
    if (check.size() < 250 || check.find("        ,") != std::string::npos) {
        state.SkipWithError("the line is not the one measured");
        return;
    }
    for (auto _ : state) {
        // The conversion works in place through the pointer, so each round takes a new copy and
        // v.hAngleSeconds stays 456789 for the next.
        double angle = v.hAngleSeconds;
        Calc_secdms(&angle);
        v.computed = TargetCoordinates(conditions, station, angle, v.distances.hd, v.distances.vd);
        v.computedRaw = TargetCoordinates(conditions, station, angle, v.distances.hdRaw, v.distances.vdRaw);
        std::string line = BuildLine(form, v, "abc");
        // Keeps the otherwise unused line from being optimised away.
        benchmark::DoNotOptimize(line);
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_LineOfAllItems);

} // namespace
