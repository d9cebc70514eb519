// Goal (release, device folders on tmpfs): opening a work record of 100 set-ups × 300 points
// (the tables and the values carried from its observations) within 200 ms.

#include "programs/xsecobs/work_record.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace olza::xsecobs;
using namespace olza::records;

void BM_OpenWork100x300(benchmark::State& state) {
    // TMPDIR must be set before TempDevice is made, so that its folder can be placed in memory.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    if (JDbInit() != 0) {
        state.SkipWithError("the store did not open");
        return;
    }
    // Carries the record number out of the block; the building object is destroyed there, before
    // the timing starts.
    int part = 0;
    {
        XsecWork w;
        bool ok = w.Open(kXsecProgram, u"横断観測", 0) == 0;
        // The first refused write clears ok and ends both loops, so a partly built record is not
        // measured.
        for (int s = 0; ok && s < kXsecMaxSetups; ++s) {
            w.SetCurrent(s);
            w.Select(s);
            XsecSetupRecord setup;
            setup.method = kXsecLevelSetup;
            // Copies the two letters without a terminator; the characters after them keep the
            // record's initial value.
            std::u16string(u"TP").copy(setup.name, 6);
            setup.height = 1.5;
            // Index 0 holds the set-up itself, so the observations below start at 1.
            ok = w.WritePoint(0, FromSetup(setup)) == 0;
            XsecObsRecord o;
            o.method = kXsecLevelObs;
            o.height = 1.45;
            for (int i = 1; ok && i <= kXsecMaxPoints; ++i) {
                o.distance = 0.1 * i;
                // Sides alternate 1, 0, 1 … while the distance grows by 0.1 a point.
                o.side = static_cast<uint8_t>(i % 2);
                ok = w.WritePoint(i, o) == 0;
            }
        }
        if (!ok) {
            state.SkipWithError("the work record could not be built");
            return;
        }
        part = w.workNo();
    }
    for (auto _ : state) {
        // A new object in each pass makes every Open load the record again; its destruction is
        // timed too.
        XsecWork w;
        // A wrong set-up count fails the run, so a quick but incomplete open does not pass as a
        // good time.
        if (w.Open(kXsecProgram, u"横断観測", part) != 0 || w.SetupCount() != kXsecMaxSetups)
            state.SkipWithError("not the work record built");
        benchmark::DoNotOptimize(w.current());
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_OpenWork100x300)->Unit(benchmark::kMillisecond);

} // namespace
