// Goals (release, device folders on tmpfs): a REC with its distance present stored within 5 ms
// (the reduction, the observation block, its safety copy and the point's coordinates); the
// figure's fill of 900 observations within 50 ms, its timer's pacing left out (the ticks are
// called one after the other).

#include "programs/coordgrab/coordgrab_resource.h"
#include "programs/coordgrab/figure_dialog.h"
#include "programs/coordgrab/grab_reduce.h"
#include "programs/coordgrab/grab_work.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/device_test.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::coordgrab;

// The destructor body runs before the members are destroyed, so the safety log closes while the
// work and the device folder still exist. The work then goes before the device, because members
// are destroyed in the reverse order of their declaration.
struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    GrabWork work;
    ~Bench() { VigilancyEnd(); }
};

// A fresh device with station 1 and backsight 2 and a new work record; nullptr after an error.
std::unique_ptr<Bench> Make(benchmark::State& state) {
    // Set before the TempDevice is made, so that a temporary folder chosen through TMPDIR lies in
    // memory and disk speed stays out of the figures.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    SetIntJkn(u"ZhyChk", 0);
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 113, u"座標コレクタ", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    // The station at (0, 0, 10) and the backsight at (100, 0, 10) put the reference direction
    // along the X axis.
    for (auto [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 100.0, 0.0}}) {
        const int i = JZaAppendNoName(no, u"");
        JZaPutXY(i, x, y);
        JZaPutZ(i, 10.0);
    }
    // An empty handler takes the place of the message box in WriteError, which would otherwise
    // wait for a key in the middle of a run.
    b->work.onWriteError = [] {};
    b->work.Load(113, u"座標コレクタ", 0);
    GrabHeader h;
    h.stationNo = 1;
    h.backsightNo = 2;
    h.instrumentHeight = 1.5;
    h.measure3D = 1;
    if (b->work.SaveHeader(h, u"BENCH") != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    return b;
}

// Only whole degrees are added to the ddd.mmss angle, so minutes and seconds stay valid: point 100
// gives 145.3015, point 299 gives 344.3015 and point 300 starts again at 45.3015.
GrabObservation Sighting(int no) {
    GrabObservation o;
    o.pointNo = no;
    o.horizontalAngle = 45.3015 + no % 300;
    o.verticalAngle = 88.1234;
    o.slopeDistance = 123.456;
    o.targetHeight = 1.3;
    return o;
}

void BM_RecordWithDistance(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    int no = 100;
    for (auto _ : state) {
        // The table is emptied outside the timing before its last slot is used, since
        // WriteObservation answers -1 for the last slot of a full table and the check below would
        // take that for a failure. Deleting from the end leaves no slots to shift.
        if (b->work.count() >= 899) {
            state.PauseTiming();
            while (b->work.count() > 0)
                b->work.DeleteObservation(b->work.count() - 1);
            state.ResumeTiming();
        }
        const GrabObservation o = Sighting(no);
        const Reduced r =
            ReduceObservation(b->work, o.horizontalAngle, o.verticalAngle, o.slopeDistance, o.targetHeight);
        // A new observation must go to the slot just after the last one, hence count() as the
        // slot.
        const int count = b->work.WriteObservation(b->work.count(), o, u"P");
        if (count <= 0 || RegisterPoint(o.pointNo, u"P", o.recordMode, 1, r) != 0) {
            state.SkipWithError("the observation was not stored");
            return;
        }
        no = no >= 99999 ? 100 : no + 1;
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_RecordWithDistance)->Unit(benchmark::kMillisecond);

void BM_FigureFill900(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    for (int i = 0; i < 900; ++i)
        b->work.WriteObservation(i, Sighting(100 + i), u"");
    HWND host =
        CreateWindowEx(0, u"STATIC", u"host", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    CWnd* parent = CWnd::FromHandle(host);
    for (auto _ : state) {
        state.PauseTiming();
        auto figure = std::make_unique<FigureDialog>(b->work);
        figure->Create(IDD_GRAB_FIGURE, parent);
        state.ResumeTiming();
        // No messages are pumped here, so the timer never fires and the steps are called directly.
        // Filling 900 observations takes 901 steps, because the last one finds nothing left and
        // draws the figure.
        while (!figure->Filled())
            figure->FillStep();
        state.PauseTiming();
        figure->DestroyWindow();
        figure.reset();
        state.ResumeTiming();
    }
    olza::bench::read_ratio(state, olza::device_root());
    DestroyWindow(host);
}
BENCHMARK(BM_FigureFill900)->Unit(benchmark::kMillisecond);

} // namespace
