// Goal (release): 500 stored connection points drawn into the figure (entered, joined, the
// centre line, fitted and painted) within 16 ms.

#include "programs/xsecobs/section_figure.h"

#include "outside/resultwin/resultwin.h"
#include "platform/screen/screen.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace olza::xsecobs;
using olza::records::XsecConnPoint;

void BM_DrawStoredSection500(benchmark::State& state) {
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    HWND screen = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 260, nullptr, nullptr,
                                 nullptr, nullptr);
    // The figure is opened on control 1012, so that child has to exist before OpenSectionFigure is
    // called.
    CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 260, screen,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(1012)), nullptr, nullptr);
    OpenSectionFigure(screen, 1012, 1013);
    std::vector<XsecConnPoint> stored(500);
    for (int i = 0; i < 500; ++i) {
        XsecConnPoint& p = stored[static_cast<size_t>(i)];
        // Letters repeat after 26 points; the rest of the name keeps the record's initial value.
        p.name[0] = static_cast<char16_t>(u'A' + i % 26);
        // Runs from -25.0 at point 0 to 24.9 at point 499, so the centre line falls inside the
        // figure.
        p.crossDistance = -25.0 + 0.1 * i;
        // The remainder runs from 0 to 10, which keeps the heights between 10.0 and about 10.45.
        p.groundHeight = 10.0 + 0.5 * ((i * 37) % 11) / 11.0;
        p.pointClass = i % 50 == 0 ? 0 : 1;
        // Every fifth point is auxiliary: 400 points in section 0 and 100 in section 1.
        p.section = i % 5 == 4 ? 1 : 0;
    }
    PickTable picks;
    for (auto _ : state) {
        DrawStoredSection(stored, &picks);
        // Forces the pending paint inside the timed loop; otherwise it would wait for a message
        // loop that the benchmark does not run.
        UpdateWindow(KakWin_Wnd());
        if (picks.size() != 500)
            state.SkipWithError("not every point was drawn");
    }
    olza::bench::memcpy_ratio(state);
    KakWin_Del();
    DestroyWindow(screen);
    olza::user_reset_for_tests();
}
BENCHMARK(BM_DrawStoredSection500)->Unit(benchmark::kMillisecond);

} // namespace
