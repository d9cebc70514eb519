// The store's budgets: 10,000 points appended one call at a time within 2 s, a point found by
// number among 10,000 under 10 µs, a work record of 5,000 observations read under 50 ms.
// Every call opens and closes its files, as on the device. The list holds 10,000 points, so the
// last ten appends raise the store's warning that it is nearly full: the executable answers
// boxes itself (boxes_stand_in.cpp) and each run checks that exactly those ten were raised.

#include "libs/pointstore/bench/bench_boxes.h"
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
using pointstore_bench::shown_boxes;

constexpr std::u16string_view kNearlyFull = u"座標データがオーバーします。";

// A store of its own, or nullptr (with the benchmark skipped) when it cannot be opened.
std::unique_ptr<TempDevice> fresh_store(benchmark::State& state) {
    auto device = std::make_unique<TempDevice>();
    shown_boxes().clear();
    if (JZaInit() != 0 || JYaInit() != 0 || JDbInit() != 0 || JZaGetCnt() != 0) {
        state.SkipWithError("the store did not open empty");
        return nullptr;
    }
    return device;
}

// The boxes that filling the list raises: the warning for each of the last ten free records.
bool only_nearly_full_warnings(benchmark::State& state) {
    size_t warnings = 0;
    for (const auto& text : shown_boxes()) {
        if (text != kNearlyFull) {
            state.SkipWithError("an unexpected message box was raised");
            return false;
        }
        ++warnings;
    }
    if (warnings != 10) {
        state.SkipWithError("the nearly-full warning was not raised ten times");
        return false;
    }
    return true;
}

// Ten thousand points numbered 1 to 10,000 with empty names.
std::unique_ptr<TempDevice> full_store(benchmark::State& state) {
    auto device = fresh_store(state);
    if (!device)
        return nullptr;
    for (int n = 1; n <= 10000; ++n)
        if (JZaAppendNoName(n, u"") < 0) {
            state.SkipWithError("append failed");
            return nullptr;
        }
    if (JZaGetCnt() != 10000 || !only_nearly_full_warnings(state))
        return nullptr;
    return device;
}

// Names without a branch number ("1234") and names that record one in the registry ("P1234").
void append_points(benchmark::State& state, const char16_t* name_format) {
    for (auto _ : state) {
        state.PauseTiming();
        auto device = fresh_store(state);
        if (!device)
            return;
        state.ResumeTiming();
        for (int n = 1; n <= 10000; ++n) {
            std::u16string name = olza::format(name_format, n);
            if (JZaAppendNoName(n, name.c_str()) < 0) {
                state.SkipWithError("append failed");
                return;
            }
        }
        state.PauseTiming();
        if (JZaGetCnt() != 10000 || !only_nearly_full_warnings(state))
            return;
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
    auto device = full_store(state);
    if (!device)
        return;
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
    auto device = full_store(state);
    if (!device)
        return;
    if (JZaSearchNo(10000) != 9999) {
        state.SkipWithError("the last point is not in the last record");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(JZaSearchNo(10000));
}
BENCHMARK(BM_SearchLastNumberAmongTenThousand)->Unit(benchmark::kMicrosecond);

void BM_ReadWorkRecordOfFiveThousandObservations(benchmark::State& state) {
    auto device = fresh_store(state);
    if (!device)
        return;
    int part = 0;
    JDbNodeLoc root{};
    if (JDbNext0partno(&part, 1) != 0 || JDbPart0add(0, part, u"BENCH", 31, u"Plane observation", 1) != 0 ||
        JDbNode0serch(0, &root, 2, part, u"") != 0) {
        state.SkipWithError("the work record could not be created");
        return;
    }
    std::array<char, 96> observation{};
    for (int i = 0; i < 5000; ++i) {
        int data = 0;
        observation[0] = static_cast<char>(i);
        if (JDbData0add(part, 0, 0, &data, 96, observation.data()) != 0) {
            state.SkipWithError("an observation could not be added");
            return;
        }
    }
    for (auto _ : state) {
        JDbNode0serch(0, &root, 2, part, u"");
        int data = 0;
        int read = 0;
        JDbData0top(part, 0, 0, &data);
        while (JDbData0get(part, 0, 0, &data, 96, observation.data()) == 0)
            ++read;
        if (read != 5000) {
            state.SkipWithError("short read");
            return;
        }
    }
}
BENCHMARK(BM_ReadWorkRecordOfFiveThousandObservations)->Unit(benchmark::kMillisecond);

} // namespace
