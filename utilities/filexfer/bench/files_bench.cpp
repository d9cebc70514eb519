// Goals (release, device folders on tmpfs): exporting 10,000 points to a file with the run's
// ticks called back to back within 200 ms; importing them within 200 ms.

#include "utilities/filexfer/bench/bench_store.h"
#include "utilities/filexfer/bench/run_to_end.h"
#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace olza::filexfer;
using filexfer_bench::kPoints;
using filexfer_bench::Ready;

// Both benchmarks go through here, the import one to make its input file. A file that does not
// open fails at once, without a tick being run.
bool Export(int format, const std::u16string& path) {
    ExportRun run(format, true);
    return run.Open(path) && filexfer_bench::RunToEnd(run);
}

void BM_Export10000(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state)
        if (!Export(static_cast<int>(state.range(0)), u"\\bench.zhy"))
            state.SkipWithError("the export failed");
    olza::bench::read_ratio(state, olza::device_root());
}
// The argument is the format, read back as state.range(0), so each format is timed as a benchmark
// of its own.
BENCHMARK(BM_Export10000)->Arg(kStandard)->Arg(kApa)->Arg(kSima)->Unit(benchmark::kMillisecond);

void BM_Import10000(benchmark::State& state) {
    if (!Ready(state))
        return;
    const int format = static_cast<int>(state.range(0));
    // Written once, before the timed loop, from the list as it stands; it must still hold all the
    // points for the count below to be met.
    if (!Export(format, u"\\bench.dat")) {
        state.SkipWithError("the export failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied off the clock. Without this the old 10,000 points would satisfy the count check
        // even if the import stored nothing.
        JZaReset();
        state.ResumeTiming();
        ImportRun run(format, true);
        if (!run.Open(u"\\bench.dat")) {
            state.SkipWithError("the file did not open");
            return;
        }
        // Reaching the end is not enough: a run that finishes with 9,999 points stored also counts
        // as failed.
        if (!filexfer_bench::RunToEnd(run) || JZaGetCnt() != kPoints)
            state.SkipWithError("the import did not store every point");
    }
    olza::bench::read_ratio(state, olza::device_root());
    // The list is full again for the next benchmark.
}
BENCHMARK(BM_Import10000)->Arg(kStandard)->Arg(kApa)->Arg(kSima)->Unit(benchmark::kMillisecond);

} // namespace
