// Goals: the confirmation figure of 500 main points with arcs and clothoids opened within
// 50 ms and redrawn within 16 ms; a position shown on the element screen within 2 ms. Headless,
// the screens made modeless so that the measurement needs no modal loop.

#include "programs/routecalc/figure_dialog.h"
#include "programs/routecalc/routecalc_resource.h"
#include "programs/routecalc/yoso_screen.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using olza::routecalc::RouteState;

constexpr int kPoints = 500;

// The device, its stores and a route of the element method with 500 main points 50 m apart
// on a wave, their elements cycling straight, arc (R 200, both ways) and clothoid (A 100).
struct Route {
    std::unique_ptr<olza::testkit::TempDevice> device = std::make_unique<olza::testkit::TempDevice>();
    RouteState route;
    bool ok = false;

    Route() {
        olza::user_reset_for_tests();
        olza::screen_reset_for_tests();
        JKJknInit();
        if (JZaInit() != 0 || JDbInit() != 0)
            return;
        route.Load(101, u"路線設置計算", 0);
        if (route.SaveHeader(0, 20) != 0)
            return;
        for (int i = 0; i < kPoints; ++i) {
            const int record = JZaAppendNoName(100 + i, u"");
            if (record < 0 || JZaPutXY(record, 50.0 * i, 30.0 * std::sin(i * 0.7)) != 0)
                return;
            olza::records::MainPoint mp{};
            mp.pointNo = 100 + i;
            mp.addDist = 50.0 * i;
            mp.kind = static_cast<int16_t>(i == kPoints - 1 ? 3 : i % 3);
            mp.startRadius = mp.kind == 1 ? (i % 2 ? 200 : -200) : mp.kind == 2 ? 0 : 0;
            mp.paramA = mp.kind == 2 ? 100 : 0;
            mp.endRadius = mp.kind == 2 ? 200 : 0;
            const int put = route.PutMainPoint(i, mp);
            if (put != 0 && put != olza::routecalc::kListFilled)
                return;
        }
        ok = route.MainPointCount() == kPoints;
    }
    ~Route() {
        route.Free();
        olza::user_reset_for_tests();
    }
};

void FigureOpened(benchmark::State& state) {
    Route r;
    if (!r.ok) {
        state.SkipWithError("the route could not be stored");
        return;
    }
    for (auto _ : state) {
        olza::routecalc::RouteFigureDialog figure(r.route);
        if (!figure.Create(IDD_ROUTE_FIGURE, nullptr)) {
            state.SkipWithError("the figure could not be made");
            break;
        }
        UpdateWindow(figure.m_hWnd);
        UpdateWindow(KakWin_Wnd());
        figure.DestroyWindow();
    }
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(FigureOpened)->Unit(benchmark::kMillisecond);

void FigureRedrawn(benchmark::State& state) {
    Route r;
    if (!r.ok) {
        state.SkipWithError("the route could not be stored");
        return;
    }
    olza::routecalc::RouteFigureDialog figure(r.route);
    if (!figure.Create(IDD_ROUTE_FIGURE, nullptr) || KakWin_Wnd() == nullptr) {
        state.SkipWithError("the figure could not be made");
        return;
    }
    UpdateWindow(figure.m_hWnd);
    for (auto _ : state) {
        InvalidateRect(KakWin_Wnd(), nullptr, FALSE);
        UpdateWindow(KakWin_Wnd());
    }
    olza::bench::memcpy_ratio(state);
    figure.DestroyWindow();
}
BENCHMARK(FigureRedrawn)->Unit(benchmark::kMillisecond);

// The element screen with its protected showing of a position opened up.
class ElementScreen : public olza::routecalc::YosoElemDialog {
public:
    using ElemScreen::Show;
    using YosoElemDialog::YosoElemDialog;
};

void PositionShown(benchmark::State& state) {
    Route r;
    if (!r.ok) {
        state.SkipWithError("the route could not be stored");
        return;
    }
    ElementScreen screen(r.route);
    if (!screen.Create(IDD_YOSO_ELEM, nullptr)) {
        state.SkipWithError("the element screen could not be made");
        return;
    }
    int p = 0;
    for (auto _ : state) {
        p = (p + 37) % kPoints;
        screen.Show(p);
        UpdateWindow(screen.m_hWnd);
    }
    olza::bench::memcpy_ratio(state);
    if (screen.Position() != p)
        state.SkipWithError("the position was not shown");
    screen.DestroyWindow();
}
BENCHMARK(PositionShown)->Unit(benchmark::kMicrosecond);

} // namespace
