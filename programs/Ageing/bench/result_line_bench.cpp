// One result line of the run: formatted and appended to its open log on the device file
// system (a temporary folder, tmpfs where /tmp is one). A 1.5 s measurement cycle must never
// wait for it: the goal is well under 100 µs a line.

#include "programs/Ageing/ageing_log.h"

#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_ResultLineAppend(benchmark::State& state) {
    olza::testkit::TempDevice device;
    std::filesystem::create_directories(device.root() / "Windows" / "Desktop");
    olza::ageing::LogFile log;
    if (!log.Open(u"\\Windows\\Desktop\\PR000-bench.csv")) {
        state.SkipWithError("the log cannot be opened");
        return;
    }
    olza::ageing::ResultFields r;
    r.set = 1;
    r.point = 20;
    r.time = olza::ageing::Now();
    r.ha = 123.4510;
    r.va = 89.5959;
    r.distance = 100.123;
    for (auto _ : state) {
        r.count = r.count % 999 + 1;
        log.Write(olza::ageing::ResultLine(r));
    }
    olza::bench::read_ratio(state, olza::device_root());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResultLineAppend)->Unit(benchmark::kMicrosecond);

} // namespace
