// Goals (release, device folders on tmpfs): ObsToXyz with XyzToObs within 2 µs; the grid targets
// of 900 points within 2 ms; a recalculation step within 1 ms, its timer's pacing left out (the
// steps are called one after the other).

#include "programs/sweepobs/calc_dialog.h"
#include "programs/sweepobs/face_geometry.h"
#include "programs/sweepobs/face_grid.h"
#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/device_test.h"
#include "platform/user/window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::sweepobs;
namespace records = olza::records;

constexpr int kPoints = 900;

struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    FaceWork work;
};

// A fresh device with station 1 and backsight 2, a work record with a wall of 30 x 30 points
// and, when asked, its measured point records; nullptr after an error.
std::unique_ptr<Bench> Make(benchmark::State& state, bool points) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    SetIntJkn(u"ZhyChk", 0);
    for (const char16_t* key : {u"ZhyKeta", u"HigKeta", u"DisKeta"})
        SetIntJkn(key, 3);
    SetIntJkn(u"AngKeta", 1);
    if (JZaInit() != 0 || JDbInit() != 0) {
        state.SkipWithError("the store did not open");
        return nullptr;
    }
    for (auto [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 100.0, 0.0}}) {
        const int i = JZaAppendNoName(no, u"");
        JZaPutXY(i, x, y);
        JZaPutZ(i, 10.0);
    }
    FaceWork& w = b->work;
    w.onWriteError = [] {};
    w.Load(34, u"面計測", 0);
    FacePartInfo part = w.part();
    part.name = u"BENCH";
    FaceSetupRecord s = w.setup();
    s.instrumentHeight = 1.5;
    s.stationNo = 1;
    s.backsightNo = 2;
    FaceDefRecord d = w.def();
    d.method = records::kFaceVertical;
    d.horizontalAngle[0] = 10.0;
    d.verticalAngle[0] = 70.0;
    d.slopeDistance[0] = 40.0;
    d.horizontalAngle[1] = 40.0;
    d.verticalAngle[1] = 95.0;
    d.slopeDistance[1] = 42.0;
    if (w.SavePart(part) != 0 || !w.StoreSetup(s) || !w.StoreDef(d) || CalcFaceRange(w) != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    FaceGridRecord g = w.grid();
    g.verticalPitch = g.verticalExtent / 29.05;
    g.horizontalPitch = g.horizontalExtent / 29.05;
    g.rows = GridCount(g.verticalExtent, g.verticalPitch);
    g.columns = GridCount(g.horizontalExtent, g.horizontalPitch);
    if (g.rows * g.columns != kPoints || !w.StoreAll(g)) {
        state.SkipWithError("the grid is not 30 x 30");
        return nullptr;
    }
    if (points)
        for (int i = 0; i < kPoints; ++i) {
            FacePointRecord r;
            r.status = records::kFacePointMeasured;
            r.pointNo = 101 + i;
            r.horizontalAngle = 10.0 + i % 30;
            r.verticalAngle = 70.0 + i / 30 * 0.5;
            r.slopeDistance = 40.0 + i % 7;
            if (w.AddPointRecord(r) != 0) {
                state.SkipWithError("a point record could not be stored");
                return nullptr;
            }
        }
    return b;
}

void BM_ObsToXyzAndBack(benchmark::State& state) {
    auto b = Make(state, false);
    if (!b)
        return;
    double ha = 12.3456;
    for (auto _ : state) {
        const FaceObs o = XyzToObs(b->work, ObsToXyz(b->work, ha, 85.3015, 37.125));
        benchmark::DoNotOptimize(o);
        ha = ha < 300 ? ha + 1 : 12.3456;
    }
}
BENCHMARK(BM_ObsToXyzAndBack)->Unit(benchmark::kMicrosecond);

void BM_GridTargets900(benchmark::State& state) {
    auto b = Make(state, false);
    if (!b)
        return;
    for (auto _ : state) {
        const std::vector<FaceObs> targets = BuildVerticalGrid(b->work, b->work.def(), b->work.grid());
        benchmark::DoNotOptimize(targets.data());
    }
}
BENCHMARK(BM_GridTargets900)->Unit(benchmark::kMillisecond);

void BM_RecalculationStep(benchmark::State& state) {
    auto b = Make(state, true);
    if (!b)
        return;
    HWND parent =
        CreateWindowEx(0, u"STATIC", u"host", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    std::unique_ptr<CalcDialog> calc;
    int steps = kPoints;
    for (auto _ : state) {
        if (steps == kPoints) {
            state.PauseTiming();
            if (calc)
                calc->DestroyWindow();
            calc = std::make_unique<CalcDialog>(b->work);
            calc->Create(IDD_FACE_CALC, CWnd::FromHandle(parent));
            steps = 0;
            state.ResumeTiming();
        }
        calc->CalcNextPoint();
        ++steps;
    }
    if (calc)
        calc->DestroyWindow();
    DestroyWindow(parent);
}
BENCHMARK(BM_RecalculationStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
