#pragma once
// What the program's benchmarks stand on: a fresh device (on tmpfs where the machine has one)
// with the stores open and a saved, empty work record of the program.

#include "programs/crosscalc/entry_list.h"

#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace olza::crosscalc::bench {

struct BenchWork {
    std::unique_ptr<testkit::TempDevice> device;
    EntryList entries;
};

// nullptr, after state.SkipWithError, when the store or the first save failed.
std::unique_ptr<BenchWork> MakeBenchWork(benchmark::State& state);

} // namespace olza::crosscalc::bench
