// The functions menu's page key: from the key to the other page painted, headless. The menu is
// made modeless here so that the measurement needs no modal loop.

#include "libs/tslinkT/screens/func_menu_dialog.h"
#include "libs/tslinkT/screens/settings_screens_resource.h"

#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void MenuKeyToPaintedPage(benchmark::State& state) {
    auto device = std::make_unique<olza::testkit::TempDevice>();
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    {
        FuncMenuDialog menu;
        if (!menu.Create(IDD_FUNC_MENU, nullptr) || !menu.m_hWnd) {
            state.SkipWithError("the functions menu could not be made");
        } else {
            UpdateWindow(menu.m_hWnd);
            bool changed = true;
            for (auto _ : state) {
                const int32_t before = menu.Page();
                menu.SwitchPage();
                UpdateWindow(menu.m_hWnd);
                changed = changed && menu.Page() != before;
            }
            olza::bench::memcpy_ratio(state);
            if (!changed)
                state.SkipWithError("the page key left the page as it was");
            menu.DestroyWindow();
        }
    }
    olza::user_reset_for_tests();
}
BENCHMARK(MenuKeyToPaintedPage)->Unit(benchmark::kMicrosecond);

} // namespace
