// The store's budgets: 10,000 points appended one call at a time within 2 s, a point found by
// number among 10,000 under 10 µs, a work record of 5,000 observations read under 50 ms.
// Every call opens and closes its files, as on the device.

#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"
#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>

namespace {

using olza::testkit::TempDevice;

std::unique_ptr<TempDevice> fresh_store() {
    auto device = std::make_unique<TempDevice>();
    JZaInit();
    JYaInit();
    JDbInit();
    return device;
}

// Names without a branch number ("1234") and names that record one in the registry ("P1234").
void append_points(benchmark::State& state, const char16_t* name_format) {
    for (auto _ : state) {
        state.PauseTiming();
        auto device = fresh_store();
        state.ResumeTiming();
        for (int n = 1; n <= 10000; ++n) {
            std::u16string name = olza::format(name_format, n);
            if (JZaAppendNoName(n, name.c_str()) < 0)
                state.SkipWithError("append failed");
        }
        state.PauseTiming();
        device.reset();
        state.ResumeTiming();
    }
}

void BM_AppendTenThousandPoints(benchmark::State& state) {
    append_points(state, u"%d");
}
BENCHMARK(BM_AppendTenThousandPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AppendTenThousandPointsWithBranchNumbers(benchmark::State& state) {
    append_points(state, u"P%d");
}
BENCHMARK(BM_AppendTenThousandPointsWithBranchNumbers)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearchNumberAmongTenThousand(benchmark::State& state) {
    auto device = fresh_store();
    for (int n = 1; n <= 10000; ++n)
        JZaAppendNoName(n, u"");
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, 10000);
    std::array<int, 1024> numbers{};
    for (int& n : numbers)
        n = pick(random);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(JZaSearchNo(numbers[i++ % numbers.size()]));
}
BENCHMARK(BM_SearchNumberAmongTenThousand)->Unit(benchmark::kMicrosecond);

// The last record is the longest scan.
void BM_SearchLastNumberAmongTenThousand(benchmark::State& state) {
    auto device = fresh_store();
    for (int n = 1; n <= 10000; ++n)
        JZaAppendNoName(n, u"");
    for (auto _ : state)
        benchmark::DoNotOptimize(JZaSearchNo(10000));
}
BENCHMARK(BM_SearchLastNumberAmongTenThousand)->Unit(benchmark::kMicrosecond);

void BM_ReadWorkRecordOfFiveThousandObservations(benchmark::State& state) {
    auto device = fresh_store();
    int part = 0;
    JDbNext0partno(&part, 1);
    JDbPart0add(0, part, u"BENCH", 31, u"Plane observation", 1);
    JDbNodeLoc root{};
    JDbNode0serch(0, &root, 2, part, u"");
    std::array<char, 96> observation{};
    for (int i = 0; i < 5000; ++i) {
        int data = 0;
        observation[0] = static_cast<char>(i);
        JDbData0add(part, 0, 0, &data, 96, observation.data());
    }
    for (auto _ : state) {
        JDbNode0serch(0, &root, 2, part, u"");
        int data = 0;
        int read = 0;
        JDbData0top(part, 0, 0, &data);
        while (JDbData0get(part, 0, 0, &data, 96, observation.data()) == 0)
            ++read;
        if (read != 5000)
            state.SkipWithError("short read");
    }
}
BENCHMARK(BM_ReadWorkRecordOfFiveThousandObservations)->Unit(benchmark::kMillisecond);

} // namespace
