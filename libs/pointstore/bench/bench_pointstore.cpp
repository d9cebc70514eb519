// The store's budgets: a point appended in one call, flushed as every store call is (10,000 one
// call at a time within 2 s on the device), a point found by number among 10,000 under 10 µs, a
// work record of 5,000 observations read under 50 ms. Every call opens and closes its files, as on
// the device.
//
// An append is timed on the machine's disk, where its flush costs what a flush costs there, and
// set against SQLite committing a row of the same size with the same durability (WAL, the log
// synced at each commit) in the same folder, between the appends ("x_sqlite"): on this machine's
// disk a flush, not the store's own work, is most of an append. Beside it the same append on
// tmpfs times the store's own work. The searches and the read are served by the page cache
// alike on any medium: their store is on tmpfs, filled to 10,000 points (the last ten appends
// raise the store's warning that it is nearly full: the executable answers boxes itself,
// boxes_stand_in.cpp, and each fill checks that exactly those ten were raised).

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/records.h"
#include "platform/core/format.h"
#include "platform/testkit/device_test.h"

#include "bench/support/device_medium.h"
#include "bench/support/page_cache_read.h"
#include "bench/support/sqlite_commit.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>

namespace {

using olza::pointstore::PointRec;
using olza::testkit::TempDevice;
using pointstore_bench::shown_boxes;

constexpr std::u16string_view kNearlyFull = u"座標データがオーバーします。";

using olza::bench::Medium;

// A store of its own on `medium`, or nullptr (with the benchmark skipped) when it cannot be opened.
std::unique_ptr<TempDevice> fresh_store(benchmark::State& state, Medium medium = Medium::tmpfs) {
    if (const std::string why = olza::bench::place_devices_on(medium); !why.empty()) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    auto device = std::make_unique<TempDevice>();
    if (const std::string why = olza::bench::not_on(device->root(), medium); !why.empty()) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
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

// Appends point after point, one an iteration, into a store on `medium`; a fresh store (not timed)
// before the list nears its end. Names without a branch number ("1234") or with one, which the
// store also records in the registry ("P1234"). Each append is paired with SQLite's commit of a
// point record's bytes in the same folder, on `clock`.
void append_points(benchmark::State& state, Medium medium, olza::bench::Clock clock,
                   const char16_t* name_format) {
    constexpr int kBeforeTheWarning = 9990;
    auto device = fresh_store(state, medium);
    if (!device)
        return;
    olza::bench::SqliteCommit sqlite(device->outside(), sizeof(PointRec));
    if (const std::string why = sqlite.missing(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    olza::bench::Interleaved pair(state, clock);
    int n = 0;
    for (auto _ : state) {
        if (n == kBeforeTheWarning) {
            state.PauseTiming();
            device.reset();
            device = fresh_store(state, medium);
            n = 0;
            state.ResumeTiming();
            if (!device)
                return;
        }
        ++n;
        const std::u16string name = olza::format(name_format, n);
        if (JZaAppendNoName(n, name.c_str()) < 0) {
            state.SkipWithError("append failed");
            return;
        }
        if (!pair.run([&] { return sqlite.run(clock) >= 0; })) {
            state.SkipWithError("SQLite's commit failed");
            return;
        }
    }
    if (JZaGetCnt() != n || !shown_boxes().empty()) {
        state.SkipWithError("the store does not hold the points appended, or raised a box");
        return;
    }
    pair.report(sqlite.name());
}

void BM_AppendPointFlushedToDisk(benchmark::State& state) {
    append_points(state, Medium::disk, olza::bench::Clock::wall, u"%d");
}
BENCHMARK(BM_AppendPointFlushedToDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_AppendPointOnTmpfs(benchmark::State& state) {
    append_points(state, Medium::tmpfs, olza::bench::Clock::thread_cpu, u"%d");
}
BENCHMARK(BM_AppendPointOnTmpfs)->Unit(benchmark::kMicrosecond);

void BM_AppendPointWithBranchNumberOnTmpfs(benchmark::State& state) {
    append_points(state, Medium::tmpfs, olza::bench::Clock::thread_cpu, u"P%d");
}
BENCHMARK(BM_AppendPointWithBranchNumberOnTmpfs)->Unit(benchmark::kMicrosecond);

// The reference of a search: the whole list's records read from the page cache.
void read_the_list(benchmark::State& state, const TempDevice& device) {
    olza::bench::PageCacheRead reference(device.outside(), 10000 * sizeof(PointRec));
    olza::bench::report_ratio(state, reference);
}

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
    read_the_list(state, *device);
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
    read_the_list(state, *device);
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
    olza::bench::PageCacheRead reference(device->outside(), 5000 * observation.size());
    olza::bench::report_ratio(state, reference);
}
BENCHMARK(BM_ReadWorkRecordOfFiveThousandObservations)->Unit(benchmark::kMillisecond);

} // namespace
