// Goal: the result screen of a two-circle calculation opened and painted with its figure (both
// circles, the centres and the two results) within 16 ms. Made modeless here so that the
// measurement needs no modal loop (device folders on tmpfs where the machine has one).

#include "programs/crosscalc/bench/bench_work.h"
#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/recompute.h"
#include "programs/crosscalc/result_dialog.h"

#include "libs/pointstore/pointstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/screen/screen.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

namespace {

using namespace olza::crosscalc;

void BM_ResultScreenWithFigure(benchmark::State& state) {
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    auto b = bench::MakeBenchWork(state);
    if (!b)
        return;
    const int a = JZaAppendNoName(1, u"A"), c = JZaAppendNoName(2, u"B");
    if (a < 0 || c < 0 || JZaPutXY(a, 0, 0) != 0 || JZaPutXY(c, 8, 0) != 0) {
        state.SkipWithError("the centres could not be stored");
        return;
    }
    TwoCircleRecord m;
    m.noA = 1;
    m.radiusA = 5;
    m.noB = 2;
    m.radiusB = 5;
    CalcRecord record = CalcRecord::from(m);
    DisplaySettings settings;
    settings.xyDecimals = 4;
    Outcome outcome;
    const XY points[4] = {{0, 0}, {}, {8, 0}, {}};
    if (Recompute(settings.rounding, record, points, &outcome) != 0 || outcome.two.count != 2) {
        state.SkipWithError("the circles do not cross");
        return;
    }
    for (auto _ : state) {
        CalcResultDialog screen(nullptr, record, outcome, settings);
        if (!screen.Create(IDD_RESULT, nullptr)) {
            state.SkipWithError("the result screen could not be made");
            break;
        }
        UpdateWindow(screen.m_hWnd);
        UpdateWindow(KakWin_Wnd());
        screen.DestroyWindow();
    }
    olza::bench::memcpy_ratio(state);
    olza::user_reset_for_tests();
}
BENCHMARK(BM_ResultScreenWithFigure)->Unit(benchmark::kMillisecond);

} // namespace
