#pragma once
// The benchmarks' store: one fresh device for the run with a full coordinate list (numbers 1 to
// 10,000 named "POINT", XYZ), made by the first benchmark that asks.

#include <benchmark/benchmark.h>

namespace filexfer_bench {

inline constexpr int kPoints = 10000;

// false (the benchmark skipped with the reason) after an error.
bool Ready(benchmark::State& state);

} // namespace filexfer_bench
