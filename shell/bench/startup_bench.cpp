// From the start of the program to its painted program menu, headless, on a device that has
// started before (settings, data files and the layout exist): the splash is left showing, its
// two seconds are not part of the start. The instrument library behind the proxy is the tests'
// fake: the real one, with no link server in this process, would stop the start with its box.
// Goal: under 300 ms.

#include "shell/olza_app.h"
#include "shell/olza_view.h"
#include "shell/prg_dialog.h"

#include "libs/tslink/tslink_testing.h"

#include "platform/kernel/module.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// One start up to the idle loop; true when the program menu page is there and painted.
bool start_once(std::unique_ptr<COlzaApp>& app) {
    app = std::make_unique<COlzaApp>();
    app->m_panelLibraries.clear();
    if (!app->InitInstance())
        return false;
    olza::mfc_pump_until_idle();
    auto* frame = dynamic_cast<CFrameWnd*>(app->m_pMainWnd);
    auto* view = frame != nullptr ? dynamic_cast<COlzaView*>(frame->GetActiveView()) : nullptr;
    return view != nullptr && view->current_page() != nullptr &&
           view->current_page()->IsKindOf(RUNTIME_CLASS(PrgDialog));
}

void stop(std::unique_ptr<COlzaApp>& app) {
    if (app && app->m_pMainWnd != nullptr && app->m_pMainWnd->m_hWnd != nullptr)
        app->m_pMainWnd->DestroyWindow();
    olza::mfc_pump_until_idle();
    MSG quit{};
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app.reset();
}

void BM_StartToPaintedProgramMenu(benchmark::State& state) {
    olza::testkit::TempDevice device;
    std::filesystem::create_directories(device.root() / "Disk/olzadata");
    HMODULE fake = LoadLibrary(u"shellfakets");
    if (fake == nullptr) {
        state.SkipWithError("the fake instrument library is not there");
        return;
    }
    olza_tslink_set_library_names_for_tests(u"shellfakets", u"shellfakets");
    struct Unbind {
        HMODULE fake;
        ~Unbind() {
            olza_tslink_unload_for_tests();
            olza_tslink_set_library_names_for_tests(nullptr, nullptr);
            FreeLibrary(fake);
        }
    } unbind{fake};
    std::unique_ptr<COlzaApp> app;
    // The first start makes the settings, the data files and the backups: afterwards it is warm.
    if (!start_once(app)) {
        state.SkipWithError("the program did not start");
        return;
    }
    stop(app);
    for (auto _ : state) {
        bool started = start_once(app);
        state.PauseTiming();
        stop(app);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the program menu was not painted");
            return;
        }
    }
}
BENCHMARK(BM_StartToPaintedProgramMenu)->Unit(benchmark::kMillisecond);

} // namespace
