// Goal: a safety log of 10,000 plane records (100 stations of 99 sightings) recovered by the
// real recovery screen, one record per tick with the ticks fired back to back, under 1 ms a
// record, with the store and the log on tmpfs. The screen's own tick (labels included) is what
// is timed.

#include "programs/restorer/recovery_dialog.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/device_test.h"
#include "platform/user/window.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::restorer;

constexpr int kRecords = 10000;

void BM_Recover10000PlaneRecordsOnTheScreen(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    JZaInit();
    JDbInit();
    VigilancyStt(nullptr, 31, u"平面観測", 0);
    std::array<uint8_t, 96> r{};
    for (int i = 0; i < kRecords; ++i) {
        const int32_t kind = i % 100 == 0 ? 2 : 3 + i % 2;
        std::memcpy(r.data(), &kind, 4);
        const int32_t point = i / 100 + 1;
        std::memcpy(r.data() + 16, &point, 4);
        r[5] = static_cast<uint8_t>(i % 6);
        if (VigilancyWrite(31, r.data(), 96) != 0) {
            state.SkipWithError("the log refused a record");
            return;
        }
    }
    VigilancyEnd();
    VigilancyStt(nullptr, 37, u"平面データ復旧", 0);
    StartSelection(37, u"平面データ復旧");
    Selection().start = {2000, 1, 1, 0, 0};
    Selection().end = {2099, 12, 31, 23, 59};
    SetBoxShower([](const std::u16string&, BoxStyle) {});
    for (auto _ : state) {
        state.PauseTiming();
        JDbReset();
        auto screen = std::make_unique<EmerRecoveryDialog>(0);
        screen->Create(RecoveryDialogId(0), nullptr);
        state.ResumeTiming();
        int ticks = 0;
        while (screen->Step())
            ++ticks;
        state.PauseTiming();
        screen->DestroyWindow();
        screen.reset();
        if (ticks != kRecords || JDbPart0cnt() != kRecords / 100) {
            state.SkipWithError("the screen did not rebuild every station");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    SetBoxShower(nullptr);
    VigilancyEnd();
}
BENCHMARK(BM_Recover10000PlaneRecordsOnTheScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
