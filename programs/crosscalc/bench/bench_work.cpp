/*
 * Sets up in a fixed order what a benchmark runs on: temporary device, settings and stores, then
 * one saved work record.
 */
#include "programs/crosscalc/bench/bench_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <cstdlib>
#include <filesystem>

namespace olza::crosscalc::bench {

std::unique_ptr<BenchWork> MakeBenchWork(benchmark::State& state) {
    // Replaces any TMPDIR already set, for the whole process, so it has to come before the device
    // is made.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<BenchWork>();
    b->device = std::make_unique<testkit::TempDevice>();
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0) {
        state.SkipWithError("the store did not open");
        // Returning early destroys b: entries first, then the device.
        return nullptr;
    }
    b->entries.LoadEntries(kProgramNo, u"交点計算", 0);
    CalcWorkHeader h = b->entries.GetWorkHeader();
    h.name[0] = u'B';
    if (b->entries.SaveWorkRecord(h) != 0) {
        state.SkipWithError("the work record could not be saved");
        return nullptr;
    }
    return b;
}

} // namespace olza::crosscalc::bench
