// How fast the UTF-16 formatter writes a typical coordinate export line. The goal is at least
// two million lines per second on one core in a Release build, and, on any machine, no slower than
// glibc's narrow snprintf writing the same line in the same run ("x_snprintf" at most 1).

#include "platform/core/format.h"

#include "bench/support/reference.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const char16_t* const names[] = {u"PT-1", u"STATION-0042", u"測点12", u"BM"};
const char* const narrow[] = {"PT-1", "STATION-0042", "ST12", "BM"};

// glibc's narrow snprintf on the same lines; a run writes 1,000 of them and gives the time of one.
class Snprintf : public olza::bench::Reference {
public:
    const char* name() const override { return "snprintf"; }
    double run(olza::bench::Clock clock) override {
        constexpr int kLines = 1000;
        return olza::bench::time_of(clock,
                                    [] {
                                        char buf[128];
                                        for (int i = 0; i < kLines; ++i) {
                                            double x = -12345.6785 + i * 0.731;
                                            int n = std::snprintf(buf, 128, "%05d,%-16s,%12.3f,%12.3f,%10.3f",
                                                                  i % 100000, narrow[i & 3], x,
                                                                  x * 1.7 + 50000.0, x * 0.01);
                                            benchmark::DoNotOptimize(n);
                                            benchmark::DoNotOptimize(buf);
                                        }
                                    }) /
               kLines;
    }
};

void snprintf_ratio(benchmark::State& state) {
    Snprintf reference;
    olza::bench::report_ratio(state, reference);
}

void BM_CoordinateLine(benchmark::State& state) {
    char16_t buf[128];
    if (swprintf(buf, 128, u"%05d,%-16s", 1, names[0]) != 22) {
        state.SkipWithError("the formatter wrote a wrong line");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        double x = -12345.6785 + i * 0.731;
        int n = swprintf(buf, 128, u"%05d,%-16s,%12.3f,%12.3f,%10.3f", i % 100000, names[i & 3], x,
                         x * 1.7 + 50000.0, x * 0.01);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    snprintf_ratio(state);
}
BENCHMARK(BM_CoordinateLine);

void BM_CoordinateLineString(benchmark::State& state) {
    if (olza::format(u"%05d,%-16s", 1, names[0]).size() != 22) {
        state.SkipWithError("the formatter wrote a wrong line");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        double x = -12345.6785 + i * 0.731;
        auto s = olza::format(u"%05d,%-16s,%12.3f,%12.3f,%10.3f", i % 100000, names[i & 3], x,
                              x * 1.7 + 50000.0, x * 0.01);
        benchmark::DoNotOptimize(s);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    snprintf_ratio(state);
}
BENCHMARK(BM_CoordinateLineString);

// glibc's narrow snprintf on the same line, for comparison.
void BM_CoordinateLineGlibc(benchmark::State& state) {
    char buf[128];
    int i = 0;
    for (auto _ : state) {
        double x = -12345.6785 + i * 0.731;
        int n = std::snprintf(buf, 128, "%05d,%-16s,%12.3f,%12.3f,%10.3f", i % 100000, narrow[i & 3], x,
                              x * 1.7 + 50000.0, x * 0.01);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CoordinateLineGlibc);

} // namespace
