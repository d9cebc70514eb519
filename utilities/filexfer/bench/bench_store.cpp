/*
 * Builds the benchmarks' device and its full point list on the first call and remembers in a
 * static whether that worked. Later calls reuse both, so one failed fill skips every benchmark
 * that asks.
 */
#include "utilities/filexfer/bench/bench_store.h"

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace filexfer_bench {

bool Ready(benchmark::State& state) {
    static std::unique_ptr<olza::testkit::TempDevice> device;
    static bool filled = false;
    if (!device) {
        // Must be set before the TempDevice is made for its folders to land in memory.
        if (std::filesystem::is_directory("/dev/shm"))
            ::setenv("TMPDIR", "/dev/shm", 1);
        device = std::make_unique<olza::testkit::TempDevice>();
        // Gone before the platform's own state at exit.
        std::atexit([] { device.reset(); });
        JKJknInit();
        SetIntJkn(u"ZhyChk", 0);
        filled = JZaInit() == 0;
        olza::pointstore::PointListHold held;
        // Stops at the first point that fails, leaving filled false.
        for (int no = 1; filled && no <= kPoints; ++no) {
            const int i = JZaAppendNoName(no, u"POINT");
            filled = i >= 0 && JZaPutXY(i, -12345.6789 + no, 23456.789 + no) == 0 && JZaPutZ(i, 12.5) == 0;
        }
    }
    if (!filled)
        state.SkipWithError("the points could not be stored");
    return filled;
}

} // namespace filexfer_bench
