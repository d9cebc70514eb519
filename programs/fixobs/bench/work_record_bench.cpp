// Goals (release, device folders on tmpfs): a work record of 900 check points loaded within 20 ms;
// an observed check point stored with its safety copy within 5 ms.

#include "programs/fixobs/work_record.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::fixobs;
using olza::records::FixPointRecord;

// VigilancyEnd runs in the destructor body, before s and then device are destroyed, so the safety
// log is ended while the device is still there.
struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    FixState s;
    ~Bench() { VigilancyEnd(); }
};

// A fresh device with a mode-0 work record and its station; nullptr after SkipWithError.
std::unique_ptr<Bench> Make(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 360, u"定点観測", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    FixSetMode(b->s, 0);
    FixLoadWork(b->s, 0);
    // The station is prepared before the work record exists but written only once FixCreateWork
    // has succeeded; the || skips the write otherwise.
    olza::records::FixStationRecord st;
    FixReadStation(b->s, &st);
    st.stationPoint = 1;
    if (FixCreateWork(b->s, u"BENCH") != 0 || FixWriteStation(b->s, st) != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    return b;
}

// Only the point number varies. Read as degrees, minutes and seconds, the two faces differ by 180
// degrees and one second horizontally, and the verticals 88.1234 and 271.4725 add up to 359.5959,
// one second short of a full circle.
FixPointRecord Observed(int no) {
    FixPointRecord r;
    r.pointNo = no;
    r.status = olza::records::kFixStatusComplete;
    r.face[0] = {1, {}, 45.3015, 88.1234, 123.456, 123.457, 10, 20, 30, 1, {}};
    r.face[1] = {1, {}, 225.3016, 271.4725, 123.456, 123.456, 10, 21, 0, 1, {}};
    return r;
}

void BM_LoadWork900(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    // Filling is outside the timed loop. Index 0 gets point number 1 and index 899 gets number
    // 900.
    for (int i = 0; i < 900; ++i)
        if (FixWritePoint(b->s, i, Observed(i + 1), 0) != 0) {
            state.SkipWithError("a check point could not be stored");
            return;
        }
    const int number = b->s.workNo;
    for (auto _ : state) {
        FixLoadWork(b->s, number);
        // Also shows that a load replaces the points in the state: adding to them would give 1800.
        if (b->s.count != 900) {
            state.SkipWithError("the work record did not load whole");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (!pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
}
BENCHMARK(BM_LoadWork900)->Unit(benchmark::kMillisecond);

void BM_WritePointWithSafetyCopy(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    int written = 0;
    for (auto _ : state) {
        // The state is emptied at 900 points with the clock stopped, so that the deletion does not
        // count towards the time of a write.
        if (b->s.count >= 900) {
            state.PauseTiming();
            FixDeleteAllPoints(b->s);
            state.ResumeTiming();
        }
        // Writing at index count appends a point. The number in written goes on rising after a
        // deletion, so the write that follows the first 900 uses number 901.
        if (FixWritePoint(b->s, b->s.count, Observed(++written), 1) != 0) {
            state.SkipWithError("the store refused a check point");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (!pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
}
BENCHMARK(BM_WritePointWithSafetyCopy)->Unit(benchmark::kMillisecond);

} // namespace
