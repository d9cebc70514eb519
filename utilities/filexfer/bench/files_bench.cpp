// Goals (release, device folders on tmpfs): exporting 10,000 points to a file with the run's
// ticks called back to back within 200 ms; importing them within 400 ms.

#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace olza::filexfer;

constexpr int kPoints = 10000;

// One fresh device for the run with a full coordinate list (numbers 1 to 10,000, XYZ), made by
// the first benchmark that asks; false after an error.
bool Ready(benchmark::State& state) {
    static std::unique_ptr<olza::testkit::TempDevice> device;
    static bool filled = false;
    if (!device) {
        if (std::filesystem::is_directory("/dev/shm"))
            ::setenv("TMPDIR", "/dev/shm", 1);
        device = std::make_unique<olza::testkit::TempDevice>();
        // Gone before the platform's own state at exit.
        std::atexit([] { device.reset(); });
        JKJknInit();
        SetIntJkn(u"ZhyChk", 0);
        filled = JZaInit() == 0;
        olza::pointstore::PointListHold held;
        for (int no = 1; filled && no <= kPoints; ++no) {
            const int i = JZaAppendNoName(no, u"POINT");
            filled = i >= 0 && JZaPutXY(i, -12345.6789 + no, 23456.789 + no) == 0 && JZaPutZ(i, 12.5) == 0;
        }
    }
    if (!filled)
        state.SkipWithError("the points could not be stored");
    return filled;
}

bool Export(int format, const std::u16string& path) {
    ExportRun run(format, true);
    if (!run.Open(path))
        return false;
    ShownLines shown;
    StepResult r = StepResult::kMore;
    while (r == StepResult::kMore)
        r = run.Step(&shown);
    return r == StepResult::kDone;
}

void BM_Export10000(benchmark::State& state) {
    if (!Ready(state))
        return;
    for (auto _ : state)
        if (!Export(static_cast<int>(state.range(0)), u"\\bench.zhy"))
            state.SkipWithError("the export failed");
}
BENCHMARK(BM_Export10000)->Arg(kStandard)->Arg(kApa)->Arg(kSima)->Unit(benchmark::kMillisecond);

void BM_Import10000(benchmark::State& state) {
    if (!Ready(state))
        return;
    const int format = static_cast<int>(state.range(0));
    if (!Export(format, u"\\bench.dat")) {
        state.SkipWithError("the export failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        JZaReset();
        state.ResumeTiming();
        ImportRun run(format, true);
        if (!run.Open(u"\\bench.dat")) {
            state.SkipWithError("the file did not open");
            return;
        }
        ShownLines shown;
        StepResult r = StepResult::kMore;
        while (r == StepResult::kMore)
            r = run.Step(&shown);
        if (r != StepResult::kDone || JZaGetCnt() != kPoints)
            state.SkipWithError("the import did not store every point");
    }
    // The list is full again for the next benchmark.
}
BENCHMARK(BM_Import10000)->Arg(kStandard)->Arg(kApa)->Arg(kSima)->Unit(benchmark::kMillisecond);

} // namespace
