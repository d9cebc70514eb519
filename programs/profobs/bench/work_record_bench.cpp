// Goals (release, device folders on tmpfs): an observation stored with its safety copy within
// 5 ms; a work record of 2 runs × 50 TPs × 200 observations loaded within 200 ms.

#include "programs/profobs/work_record.h"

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
#include <string>

namespace {

using namespace olza::profobs;
using namespace olza::records;

// The destructor body runs before the members are destroyed, so the safety log is closed while the
// temporary device still exists. This also holds when Make gives up halfway.
struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    ProfObsContext c;
    ~Bench() { VigilancyEnd(); }
};

// Names repeat after ten records, but the distance 20.0 * i is different for each i. The load
// benchmark's point count rests on this.
ProfObsRecord Record(uint32_t kind, int i) {
    ProfObsRecord r;
    r.kind = kind;
    r.type = kind == kProfKindTp ? kProfBackBm : kProfStation;
    ProfPutText(r.name, u"No." + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    r.distance = 20.0 * i;
    r.reading = 1.5;
    r.horizontal = 123.4520;
    r.vertical = 89.5959;
    r.slope = 45.678;
    r.tpList = i % 50 == 0 ? 1 : 0;
    return r;
}

// A fresh device with a work record and a first TP; nullptr after SkipWithError.
std::unique_ptr<Bench> Make(benchmark::State& state) {
    // Set before the TempDevice is made, so that its folders can land in memory and disk speed
    // stays out of the times.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 302, u"縦断観測", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    // The callback holds a reference to state, so the Bench must not outlive the benchmark call
    // that made it.
    b->c.onWriteError = [&state] { state.SkipWithError("a write error was shown"); };
    ProfLoadWork(b->c, 302, u"縦断観測", 0);
    // The work record is saved first, then the backsight of the first TP goes to position 0; the
    // observations of the write benchmark follow it.
    if (ProfSaveWork(b->c, u"BENCH") != 0 || ProfWriteRecord(b->c, 0, Record(kProfKindTp, 0)) != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    return b;
}

void BM_WriteRecordWithSafetyCopy(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    // Position 0 already holds the TP record from Make, so observations start at 1.
    int position = 1;
    for (auto _ : state) {
        // A TP holds 200 observations: rewrite the last one from there on.
        if (ProfWriteRecord(b->c, position, Record(kProfKindObs, position)) != 0) {
            state.SkipWithError("the store refused an observation");
            break;
        }
        // The position climbs to kProfMaxPosition and stays there, so long runs mainly measure
        // rewriting the last observation, not appending.
        if (position < kProfMaxPosition)
            ++position;
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (!pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
}
BENCHMARK(BM_WriteRecordWithSafetyCopy)->Unit(benchmark::kMillisecond);

// Times only the loading. The store is filled before the loop with 2 x 50 x 201 = 20,100 records.
void BM_LoadTwoRunsOf50TpsOf200(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    // Written straight into the store (the safety log has no part in loading), after the first
    // TP that Make stored: 51 outbound TPs and 50 return TPs.
    for (int run = 0; run < 2; ++run) {
        const JDbNodeLoc node = b->c.runs[static_cast<size_t>(run)].node;
        for (int t = 0; t < 50; ++t) {
            JDbNodeLoc tp{};
            if (JDbNode0add(node.part, node.node, node.slot, &tp) != 0) {
                state.SkipWithError("a TP node could not be made");
                return;
            }
            // Record 0 is the TP's backsight and 1 to 200 are its observations, hence 201 passes.
            for (int i = 0; i <= 200; ++i) {
                int at = -1;
                const ProfObsRecord r = Record(i == 0 ? kProfKindTp : kProfKindObs, i);
                if (JDbData0add(tp.part, tp.node, tp.slot, &at, sizeof r, &r) != 0) {
                    state.SkipWithError("a record could not be stored");
                    return;
                }
            }
        }
    }
    // Copied out first, because the loop reloads the very context that holds the number.
    const int number = b->c.workNo;
    for (auto _ : state) {
        ProfLoadWork(b->c, 302, u"縦断観測", number);
        // Each return TP repeats the same 200 observations, at distances 20 to 4000, so 10,000
        // observations must come down to 200 points. Outbound has 51 TPs because Make added one. A
        // short load ends the benchmark instead of giving a time that is too good.
        if (b->c.runs[0].tps.size() != 51 || b->c.runs[1].tps.size() != 50 ||
            b->c.runs[1].points.size() != 200) {
            const std::string got = std::to_string(b->c.runs[0].tps.size()) + "/" +
                                    std::to_string(b->c.runs[1].tps.size()) + "/" +
                                    std::to_string(b->c.runs[1].points.size());
            state.SkipWithError(("the work record did not load whole: " + got).c_str());
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_LoadTwoRunsOf50TpsOf200)->Unit(benchmark::kMillisecond);

} // namespace
