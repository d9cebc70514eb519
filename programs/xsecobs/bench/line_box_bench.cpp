// Goal (release): a distance result (event 22) turned into the repainted line-check box within
// 1 ms: the sighting placed, its offset from the line, the box's text and state set and the box
// drawn. The instrument's readings are fixed values here; the box is drawn as its window
// receives it, straight into the window's device context.

#include "programs/xsecobs/line_check.h"

#include "libs/formkit/color_indicator.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace olza::xsecobs;

void BM_DistanceToLineBox(benchmark::State& state) {
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    HWND screen = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND box = CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 4, 250, 160, 40, screen, nullptr,
                              nullptr, nullptr);
    olza::formkit::ColorIndicator painter;
    painter.m_lines = true;
    const olza::formkit::RoundingSettings r;
    const XsecPlane p1{0, 0}, p2{0, 10};
    double sd = 5.0;
    for (auto _ : state) {
        sd = sd > 6.0 ? 5.0 : sd + 0.001; // each result a little further
        const XsecPlane p = XsecSighted(r, 0, 84.1724, 90.0, sd);
        const XsecOffset o = XsecLineOffset(r, p1, p2, p, XsecLineWidth());
        painter.m_state =
            o.inside ? olza::formkit::ColorIndicator::kBlue : olza::formkit::ColorIndicator::kRed;
        SetWindowText(
            box, olza::format(o.inside ? u"測線離れ：%.2fm\nチェック：OK" : u"測線離れ：%.2fm\nチェック：NG",
                              o.offset)
                     .c_str());
        DRAWITEMSTRUCT item{};
        item.hwndItem = box;
        item.hDC = GetDC(box);
        GetClientRect(box, &item.rcItem);
        painter.DrawItem(&item);
        ReleaseDC(box, item.hDC);
    }
    olza::bench::memcpy_ratio(state);
    DestroyWindow(screen);
    olza::user_reset_for_tests();
}
BENCHMARK(BM_DistanceToLineBox)->Unit(benchmark::kMicrosecond);

} // namespace
