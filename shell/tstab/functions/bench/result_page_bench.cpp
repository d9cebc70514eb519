// An angle event to the offset observation's result page on the total-station tab, headless:
// the event goes through the view and the tab to the page, which recomputes the corner on its
// reference face and repaints through its off-screen bitmap at once. The instrument is the tab
// tests' fake. Goal: under 2 ms.

#include "shell/tstab/bench/program_on_fake.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/functions/ofs_obs_dialog.h"
#include "shell/tstab/svy_dialog.h"

#include "common/shell_messages.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTotalStationTab = 3;
constexpr WPARAM kAngleEvent = 10;
constexpr WPARAM kResultPage = 232;

// The program on the tab with the result page of a corner on the face X = 10 open, or null.
olza::tstab::OfsObsDialog* open_result_page(COlzaView* view) {
    view->SelectTab(kTotalStationTab);
    olza::mfc_pump_until_idle();
    auto* tab = dynamic_cast<SvyDialog*>(view->current_page());
    if (tab == nullptr)
        return nullptr;
    olza::tstab::SetOfsObsFromMenu(0);
    olza::tstab::SetOfsObsKind(olza::tstab::kOfsCorner);
    if (olza::tstab::OfsSetBasePlane(NCogoPoint{10, -1, 0, NCOGO_XYZ}, NCogoPoint{10, 1, 0, NCOGO_XYZ}) != 0)
        return nullptr;
    tab->SendMessage(WM_TSPAGE, kResultPage, 0);
    olza::mfc_pump_until_idle();
    return dynamic_cast<olza::tstab::OfsObsDialog*>(tab->current_sub_page());
}

void BM_AngleEventToRepaintedResultPage(benchmark::State& state) {
    ProgramOnFake program([](TstabFakeState& ts) {
        ts.ha = 3600;
        ts.va = 324000;
    });
    COlzaView* view = program.view();
    olza::tstab::OfsObsDialog* page = view != nullptr ? open_result_page(view) : nullptr;
    if (page == nullptr || page->m_hWnd == nullptr || page->result().status != 0) {
        state.SkipWithError(*program.error() != 0 ? program.error()
                                                  : "the result page does not show a corner");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(view->SendMessage(WM_INSTEVENT, kAngleEvent, 0));
}
BENCHMARK(BM_AngleEventToRepaintedResultPage)->Unit(benchmark::kMicrosecond);

} // namespace
