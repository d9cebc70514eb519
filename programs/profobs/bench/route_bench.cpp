// Goal: a route file of 40,000 main and 40,000 intermediate points whose names never match
// merged within 100 ms (the merge runs on the GUI thread as the reading screen ends).

#include "programs/profobs/route_file.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using olza::profobs::ProfRouteReader;

void BM_RouteMergeWithoutMatches(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    ProfRouteReader reader;
    for (int type : {2, 3}) {
        reader.Line("F00,03,," + std::to_string(type) + ",");
        for (int i = 0; i < points; ++i) {
            reader.Line("B01,," + std::string(type == 2 ? "M" : "I") + std::to_string(i));
            reader.Line("B03," + std::to_string(i));
        }
        reader.Line("F99,");
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.Merged());
    olza::bench::memcpy_ratio(state);
    state.SetItemsProcessed(state.iterations() * 2 * points);
}
BENCHMARK(BM_RouteMergeWithoutMatches)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
