// Goal (release, the device on tmpfs): the confirmation figure (133) of a route of 1000 stations
// with five stakes each, 5000 points in the coordinate list, drawn within 100 ms: FigureDraw
// fills it, FigureDrawPainted paints it as well. Headless, with the tests' fake instrument.

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/figure_screen.h"

#include "programs/stake-common/stake_state.h"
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

#include <memory>

namespace {

using namespace olza::align;

constexpr int kPart = 5, kStations = 1000;

// The route of 1000 stations (centre, two left, two right), every stake a point, one in three
// done; instrument 90001 and backsight 90002.
struct Site {
    // Declared first so that it is destroyed last, after the instrument.
    std::unique_ptr<olza::testkit::TempDevice> device = std::make_unique<olza::testkit::TempDevice>();
    std::unique_ptr<olza::stake::StakeInstrument> instrument;
    bool ok = false;

    // A step that fails returns early and leaves `ok` false, which the benchmark tests before it
    // draws anything.
    Site() {
        // The program, route and stake state outlive a Site, and the benchmark function can run
        // several times, so a new Site starts by resetting what an earlier one left.
        olza::user_reset_for_tests();
        olza::screen_reset_for_tests();
        JKJknInit();
        if (JZaInit() != 0 || JDbInit() != 0)
            return;
        try {
            instrument = std::make_unique<olza::stake::StakeInstrument>();
        } catch (...) {
            return;
        }
        olza::stake::StakeStateOf() = olza::stake::StakeState{};
        olza::stake::StakeStateOf().display = olza::stake::StakeDisplay{0, 3, 1, 3, 1, 3, 1, 0, 1, 0};
        if (JDbPart0add(0, kPart, u"ROUTE", olza::records::kStakeRouteProgram, u"幅杭", 1) != 0)
            return;
        JDbNodeLoc root{};
        RouteStakeHeader h;
        // Matches the station spacing of 20 used below.
        h.pitch = 20;
        int at = -1;
        if (JDbNode0serch(1, &root, 2, kPart, u"") != 0 ||
            JDbData0add(root.part, root.node, root.slot, &at, sizeof h, &h) != 0)
            return;
        for (int s = 0; s < kStations; ++s) {
            JDbNodeLoc node{};
            if (JDbNode0add(root.part, root.node, root.slot, &node) != 0)
                return;
            // The centre stake comes first in its node, because a station's added distance is read
            // from its first record. Only station 0 starts with kind 0.
            const int kinds[5] = {s == 0 ? 0 : 1, 2, 2, 3, 3};
            const double offsets[5] = {0, 5, 10, -5, -10};
            for (int k = 0; k < 5; ++k) {
                RouteStakeRecord r;
                r.kind = kinds[k];
                r.value = k == 0 ? s * 20.0 : 5.0 * ((k + 1) / 2);
                // Numbers run without gaps: station 0 has 1 to 5, and the last stake of station
                // 999 is 1 + 4995 + 4 = 5000.
                r.pointNo = 1 + s * 5 + k;
                r.done = static_cast<uint8_t>(r.pointNo % 3 == 0);
                if (!Point(r.pointNo, offsets[k], s * 20.0) ||
                    JDbData0add(node.part, node.node, node.slot, &at, sizeof r, &r) != 0)
                    return;
            }
        }
        if (!Point(90001, -50, 0) || !Point(90002, -50, 1000))
            return;
        AlignProgramStart(nullptr, kAlignProgram, u"線形測設");
        // Has to follow AlignProgramStart, which sets the set-up points from the stored settings
        // and would overwrite these.
        AlignSetStation(90001, 90002);
        // Also after the start, which empties the route. A count below kStations means some
        // stations were not read, and the timing would be of a smaller figure.
        ok = AlignLoadRoute(kPart) == kStations;
    }
    ~Site() {
        // The figure belongs to the program object, which outlives this Site, so it is taken down
        // here while the instrument and device still exist.
        AlignFigureDestroy();
        instrument.reset();
        olza::user_reset_for_tests();
    }
    static bool Point(int no, double x, double y) {
        // The result is the row that JZaPutXY writes to; a negative one means the point was not
        // added.
        const int r = JZaAppendNoName(no, u"");
        return r >= 0 && JZaPutXY(r, x, y) == 0;
    }
};

void FigureDraw(benchmark::State& state) {
    // Built outside the timed loop, so storing and loading the route don't count.
    Site site;
    if (!site.ok) {
        state.SkipWithError("the route could not be stored");
        return;
    }
    AlignFigureCreate();
    const bool paint = state.range(0) != 0;
    if (paint)
        AlignFigure()->ShowWindow(SW_SHOWMAXIMIZED); // a hidden figure paints nothing
    for (auto _ : state) {
        AlignFigureDraw();
        // Makes the window paint at once, inside the timed pass, instead of leaving the paint
        // request waiting.
        if (paint)
            UpdateWindow(KakWin_Wnd());
    }
    olza::bench::memcpy_ratio(state);
    double x = 0, y = 0;
    // 5 * 1000 is 5000, the number of the last stake stored. Without this check a draw that left
    // stakes out would pass as a fast one.
    if (KakWin_GetPntCrd(5 * kStations, &x, &y) != 0)
        state.SkipWithError("the figure lacks the last stake");
}
BENCHMARK(FigureDraw)->Arg(0)->Unit(benchmark::kMillisecond);
// Runs the same body under its own name; the argument 1 below switches painting on, where
// FigureDraw gets 0.
void FigureDrawPainted(benchmark::State& state) {
    FigureDraw(state);
}
BENCHMARK(FigureDrawPainted)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
