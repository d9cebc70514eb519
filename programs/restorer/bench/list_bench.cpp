// Goal: the plane list of a safety log of 10,000 records (100 stations of 99 sightings) filled
// under 200 ms: every record read, its row inserted with the date, angle and distance cells, the
// list's redraw off meanwhile and the list drawn once after; the log on tmpfs.

#include "programs/restorer/emer_list_screen.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/restorer_resource.h"
#include "programs/restorer/tests/list_records.h"

#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

namespace {

using namespace olza::restorer;

constexpr int kRecords = 10000;

// The log is filled once, outside the timed loop; each pass then opens a new screen, so Fill
// starts from an empty list every time.
void BM_FillPlaneList10000(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    VigilancyStt(nullptr, 31, u"平面観測", 0);
    for (int i = 0; i < kRecords; ++i) {
        // Every hundredth record is a station, numbered from 1, and the rest are sightings. For
        // example, i = 100 gives station 2, and i = 101 gives Sighting(96, 4, 0, 5, true).
        const auto r = i % 100 == 0
                           ? test::Station(96, 2, i / 100 + 1)
                           : test::Sighting(96, 3 + i % 2, 0, static_cast<uint8_t>(i % 6), i % 3 != 0);
        if (VigilancyWrite(31, r.data(), 96) != 0) {
            state.SkipWithError("the log refused a record");
            return;
        }
    }
    // The session that wrote the records under 31 is ended before the log is opened again under
    // 37, the number the selection also takes.
    VigilancyEnd();
    VigilancyStt(nullptr, 37, u"平面データ復旧", 0);
    StartSelection(37, u"平面データ復旧");
    // The range spans a whole century so that no record is left out by its date; the row check
    // below counts on all 10,000.
    Selection().start = {2000, 1, 1, 0, 0};
    Selection().end = {2099, 12, 31, 23, 59};
    for (auto _ : state) {
        state.PauseTiming();
        EmerPlaneobsList screen;
        if (!screen.Create(static_cast<UINT>(SafetyListDialogId(0)))) {
            state.SkipWithError("the list screen did not open");
            return;
        }
        HWND list = GetDlgItem(screen.GetSafeHwnd(), IDC_REC_LIST);
        state.ResumeTiming();
        screen.Fill();
        // UpdateWindow paints at once instead of leaving the paint message queued, which puts the
        // single redraw inside the measured time.
        UpdateWindow(screen.GetSafeHwnd());
        state.PauseTiming();
        const auto rows = SendMessage(list, LVM_GETITEMCOUNT, 0, 0);
        screen.DestroyWindow();
        // The clock must be running again before the next pass, which begins by pausing it.
        state.ResumeTiming();
        if (rows != kRecords) {
            state.SkipWithError("the list did not show every record");
            return;
        }
    }
    olza::bench::memcpy_ratio(state);
    state.SetItemsProcessed(state.iterations() * kRecords);
    VigilancyEnd();
    olza::user_reset_for_tests();
}
BENCHMARK(BM_FillPlaneList10000)->Unit(benchmark::kMillisecond);

} // namespace
