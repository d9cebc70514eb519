// Goals (release): the live-video overlay and the confirmation figure's fill for 500 stakes each
// within 16 ms; the target values of one stake within 20 µs; a repeated distance result on the
// measuring screen to its repainted screen (guidance, off-screen paint, copy) within 4 ms. The instrument is
// the tests' fake (a camera, readings at rest), the figure in a window of its own, headless. FigurePaint, the
// figure library's painting of that fill, is measured beside it without a goal of ours.

#include "programs/stakerun/figure_dialog.h"
#include "programs/stakerun/program.h"
#include "programs/stakerun/stake_overlay.h"
#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"
#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace olza::stake;

constexpr int kStakes = 500;

// A device with a 3D set-up at 1 and 2 and 500 stakes around the station, all in the list.
struct Site {
    std::unique_ptr<olza::testkit::TempDevice> device = std::make_unique<olza::testkit::TempDevice>();
    std::unique_ptr<StakeInstrument> instrument;
    bool ok = false;

    Site() {
        olza::user_reset_for_tests();
        olza::screen_reset_for_tests();
        JKJknInit();
        if (JZaInit() != 0 || JDbInit() != 0)
            return;
        try {
            instrument = std::make_unique<StakeInstrument>();
        } catch (...) {
            return;
        }
        instrument->Set("status0", 1);
        instrument->Set("status3", 8);
        StakeState& s = StakeStateOf();
        s = StakeState{};
        s.display = StakeDisplay{0, 3, 1, 3, 1, 3, 1, 0, 1, 0};
        StakeLoadWork(112, u"測設", 0);
        if (!Point(1, 0, 0) || !Point(2, 200, 0))
            return;
        StakeEntry e;
        e.name = u"BENCH";
        StakeSetupRecord r;
        r.instrumentHeight = 1.5;
        r.instrumentPoint = 1;
        r.backsightPoint = 2;
        if (StakeCreateWork(e) != 0 || StakeWriteSetup(&r) != 0)
            return;
        for (int i = 0; i < kStakes; ++i) {
            const double a = i * 0.0125, d = 10 + i * 0.3;
            if (!Point(100 + i, d * std::cos(a), d * std::sin(a)))
                return;
            StakeRecord rec;
            rec.pointNo = 100 + i;
            rec.done = i % 3 == 0;
            StakeSetRecord(-1, &rec);
        }
        ok = StakeRewriteList() == 0;
    }
    ~Site() {
        instrument.reset();
        olza::user_reset_for_tests();
    }
    static bool Point(int no, double x, double y) {
        const int r = JZaAppendNoName(no, u"");
        return r >= 0 && JZaPutXY(r, x, y) == 0 && JZaPutZ(r, 10 + x * 0.01) == 0;
    }
};

void Overlay(benchmark::State& state) {
    Site site;
    if (!site.ok) {
        state.SkipWithError("the stakes could not be stored");
        return;
    }
    for (auto _ : state)
        olza::stakerun::StakeBuildOverlay();
    olza::bench::memcpy_ratio(state);
    if (site.instrument->Overlay().size() != kStakes + 1)
        state.SkipWithError("the overlay is not complete");
}
BENCHMARK(Overlay)->Unit(benchmark::kMillisecond);

void FigureFill(benchmark::State& state) {
    Site site;
    if (!site.ok) {
        state.SkipWithError("the stakes could not be stored");
        return;
    }
    HWND screen = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 560, nullptr, nullptr,
                                 nullptr, nullptr);
    KakWin_Crt();
    KakWin_LnkRct(screen, 0, 0, 480, 560, 1050);
    const bool paint = state.range(0) != 0;
    for (auto _ : state) {
        olza::stakerun::StakeFigureDraw();
        if (paint)
            UpdateWindow(KakWin_Wnd());
    }
    olza::bench::memcpy_ratio(state);
    double x = 0, y = 0;
    if (KakWin_GetPntCrd(100 + kStakes - 1, &x, &y) != 0)
        state.SkipWithError("the figure lacks the last stake");
    KakWin_Del();
    DestroyWindow(screen);
}
BENCHMARK(FigureFill)->Arg(0)->Unit(benchmark::kMillisecond);
void FigurePaint(benchmark::State& state) {
    FigureFill(state);
}
BENCHMARK(FigurePaint)->Arg(1)->Unit(benchmark::kMillisecond);

void TargetValues(benchmark::State& state) {
    Site site;
    if (!site.ok) {
        state.SkipWithError("the stakes could not be stored");
        return;
    }
    int ha = 0, za = 0;
    double hd = 0, vd = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StakeTargetValues(100 + kStakes / 2, 1.2, &ha, &za, &hd, &vd));
        benchmark::DoNotOptimize(hd);
    }
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(TargetValues)->Unit(benchmark::kMicrosecond);

void GuideResult(benchmark::State& state) {
    Site site;
    if (!site.ok) {
        state.SkipWithError("the stakes could not be stored");
        return;
    }
    StakeSetCurrent(kStakes / 2);
    olza::stakerun::StakeSwitchScreen(IDD_STAKE_GUIDE);
    CDialog* screen = olza::stakerun::Program().screen.get();
    if (screen == nullptr || screen->GetSafeHwnd() == nullptr) {
        state.SkipWithError("the measuring screen did not open");
        return;
    }
    // The prism 0.2 m off the stake, moving a little each result.
    int ha = 0, za = 0;
    double hd = 0, vd = 0;
    StakeTargetValuesFs(100 + kStakes / 2, &ha, &za, &hd, &vd);
    site.instrument->Set("angle1", ha + 20);
    site.instrument->Set("angle3", za);
    site.instrument->Set("dist6", vd + 0.01);
    int i = 0;
    for (auto _ : state) {
        site.instrument->Set("dist5", hd + 0.2 + (i++ % 7) * 0.001);
        SendMessage(screen->GetSafeHwnd(), WM_USER + 100, 22, 0);
    }
    olza::bench::memcpy_ratio(state);
    olza::stakerun::StakeCloseScreen();
    olza::stakerun::StakeCloseScreen();
}
BENCHMARK(GuideResult)->Unit(benchmark::kMillisecond);

} // namespace
