// Goals (release, device folders on tmpfs): the last step's second distance to the result
// screen shown within 16 ms (the record step posted, the angles taken, the checks, the result
// screen built, judged and painted); OK to the stored side and its safety copy within 5 ms;
// opening a work record of 300 sides (its side table and conditions) within 20 ms.

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/side_screen.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::boundobs;
using olza::records::SideRecord;

// Times three steps of the program on a temporary device: showing a result after the second
// distance, storing a side, and opening a full work record. Make prepares the stores, the safety
// log, the two marks and the record, and hands all of it over in a Bench, which has to outlive the
// screen built on its work. Preparation inside a loop is kept out of the time by PauseTiming and
// ResumeTiming. Each benchmark also checks that the step really took place, since a refused step
// would otherwise pass as a fast one.
struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    BoundWork work;
    // The body runs before the members are destroyed, so the safety log is closed while the device
    // folder still exists.
    ~Bench() { VigilancyEnd(); }
};

// The first distance of 20.001 fits the marks made below: from (0, 0) to (12, 16) is the root of
// 144 + 256, which is 20.
SideRecord Direct() {
    SideRecord s;
    s.method = olza::records::kSideDirect;
    s.pointA = 1;
    s.pointB = 2;
    s.obs1 = {12.3456, 89.5959, 20.001, 20.002};
    return s;
}

// A fresh device with marks 1 and 2 and a work record of `sides` direct sides; nullptr after an
// error.
std::unique_ptr<Bench> Make(benchmark::State& state, int sides) {
    // Has to be set before the TempDevice is made, which is when the folder is chosen.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    SetIntJkn(u"ZhyChk", 0);
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 32, u"境界点間観測", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    for (auto [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 12.0, 16.0}})
        JZaPutXY(JZaAppendNoName(no, u""), x, y);
    // Takes the place of the write-error box, which would otherwise open in the middle of a run.
    // Load leaves the handler alone, so it may be set first.
    b->work.onWriteError = [] {};
    b->work.Load(32, u"境界点間観測", 0);
    // Set after Load, which clears the name, and before EnsureRecord, which stores it.
    b->work.partName = u"BENCH";
    if (b->work.EnsureRecord() != 0 || !b->work.SaveConditions(BoundConditions{})) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    // SaveSide returns the new count, so storing side k gives k + 1; a refusal gives back k.
    for (int k = 0; k < sides; ++k)
        if (b->work.SaveSide(k, Direct()) != k + 1) {
            state.SkipWithError("a side was not stored");
            return nullptr;
        }
    return b;
}

// The time runs from the second distance until the result's window is handed to the callback. The
// callback pauses the clock before closing the result, and the ResumeTiming after the pump ends
// that pause, so closing is not counted.
void BM_SecondDistanceToResultShown(benchmark::State& state) {
    auto b = Make(state, 0);
    if (!b)
        return;
    b->work.methodIndex = 1;
    b->work.SetSidePosition(0);
    SideObservationDialog screen(
        b->work, [](int) {}, [] {});
    if (!screen.Create(IDD_BOUND_SIDE, nullptr)) {
        state.SkipWithError("the side screen did not open");
        return;
    }
    HWND s = screen.GetSafeHwnd();
    SetWindowText(GetDlgItem(s, IDC_BOUND_A_NO), u"1");
    SetWindowText(GetDlgItem(s, IDC_BOUND_B_NO), u"2");
    SetWindowText(GetDlgItem(s, IDC_BOUND_G1_HA), u"12.3456");
    SetWindowText(GetDlgItem(s, IDC_BOUND_G1_VA), u"89.5959");
    SetWindowText(GetDlgItem(s, IDC_BOUND_G1_SD1), u"20.001");
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The record step with a distance missing starts measuring; the first result is in.
        SetWindowText(GetDlgItem(s, IDC_BOUND_G1_SD2), u"0");
        PostMessage(s, kSideRecordStep, 0, 0);
        olza::testkit::pump();
        SendMessage(s, WM_INSTEVENT, 22, 0);
        // Armed before the clock resumes; the second distance below opens the result.
        olza::testkit::on_next_modal([&](HWND result) {
            state.PauseTiming();
            // Another modal screen, such as a warning, is closed as well but not counted, which
            // the comparison after the loop then reports.
            if (olza::testkit::text_of(result) == u"観測結果")
                ++shown;
            SendMessage(result, WM_COMMAND, IDCANCEL, 0);
        });
        state.ResumeTiming();
        SendMessage(s, WM_INSTEVENT, 22, 0);
        olza::testkit::pump();
        state.ResumeTiming();
    }
    olza::bench::read_ratio(state, olza::device_root());
    // Drops a callback left waiting when the result did not open, so that it cannot answer a later
    // benchmark's screen.
    olza::testkit::forget_pending_answers();
    screen.DestroyWindow();
    if (shown != int(state.iterations()))
        state.SkipWithError("the result screen did not open on every second distance");
}
BENCHMARK(BM_SecondDistanceToResultShown)->Unit(benchmark::kMillisecond);

void BM_StoreSideWithSafetyCopy(benchmark::State& state) {
    auto b = Make(state, 0);
    if (!b)
        return;
    const SideRecord side = Direct();
    for (auto _ : state) {
        // SaveSide stores nothing once the table is full, so the table is emptied here, off the
        // clock.
        if (b->work.count() >= olza::records::kBoundMaxSides) {
            state.PauseTiming();
            // Deleting from the end spares moving the entries that follow.
            while (b->work.count() > 0)
                b->work.DeleteSide(b->work.count() - 1);
            state.ResumeTiming();
        }
        bool stored = false;
        // An index equal to the count appends. The flag is needed because the returned count alone
        // does not say whether the side was stored.
        b->work.SaveSide(b->work.count(), side, &stored);
        if (!stored) {
            state.SkipWithError("the side was not stored");
            return;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_StoreSideWithSafetyCopy)->Unit(benchmark::kMillisecond);

void BM_OpenWorkRecordOf300Sides(benchmark::State& state) {
    auto b = Make(state, olza::records::kBoundMaxSides);
    if (!b)
        return;
    const int workNo = b->work.workNo();
    for (auto _ : state) {
        b->work.Load(32, u"境界点間観測", workNo);
        // Load reads the sides but not the conditions block, so opening a record takes both calls.
        benchmark::DoNotOptimize(b->work.LoadConditions());
        // Load reports no error: a side that cannot be read simply ends the table early, and only
        // the count shows it.
        if (b->work.count() != olza::records::kBoundMaxSides) {
            state.SkipWithError("the work record did not open whole");
            return;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_OpenWorkRecordOf300Sides)->Unit(benchmark::kMillisecond);

} // namespace
