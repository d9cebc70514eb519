#pragma once
// The main program on the total-station tab with the tab tests' fake instrument, for the tab's
// benchmarks: a fresh device, the fake bound behind the proxy, the program started headless on
// the tab; all undone when it goes. ok() says whether the tab stands ready.

#include "shell/olza_app.h"
#include "shell/olza_view.h"
#include "shell/tstab/svy_dialog.h"

#include "shell/tstab/tests/fixtures/fake_instrument.h"

#include "libs/tslink/tslink_testing.h"

#include "platform/kernel/module.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"

#include <filesystem>
#include <memory>

class TabBenchRun {
public:
    // prepare runs once the fake's state is zeroed, before the program starts.
    template <typename Prepare>
    explicit TabBenchRun(Prepare prepare) {
        std::filesystem::create_directories(m_device.root() / "Disk/olzadata");
        olza_tslink_set_library_names_for_tests(u"tstabfakets", u"tstabfakets");
        m_fake = LoadLibrary(u"tstabfakets");
        auto state_fn = m_fake != nullptr
                            ? reinterpret_cast<TstabFakeStateFn>(GetProcAddressA(m_fake, "tstabfake_state"))
                            : nullptr;
        if (state_fn == nullptr)
            return;
        m_ts = state_fn();
        *m_ts = TstabFakeState{};
        prepare(*m_ts);
        m_app = std::make_unique<COlzaApp>();
        m_app->m_panelLibraries.clear();
        if (!m_app->InitInstance())
            return;
        olza::mfc_pump_until_idle();
        auto* frame = dynamic_cast<CFrameWnd*>(m_app->m_pMainWnd);
        m_view = frame != nullptr ? dynamic_cast<COlzaView*>(frame->GetActiveView()) : nullptr;
        if (m_view != nullptr)
            m_view->SelectTab(kTotalStationTab);
        olza::mfc_pump_until_idle();
        m_tab = m_view != nullptr ? dynamic_cast<SvyDialog*>(m_view->current_page()) : nullptr;
    }
    ~TabBenchRun() {
        if (m_app != nullptr && m_app->m_pMainWnd != nullptr && m_app->m_pMainWnd->m_hWnd != nullptr)
            m_app->m_pMainWnd->DestroyWindow();
        olza::mfc_pump_until_idle();
        MSG quit{};
        while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        m_app.reset();
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        if (m_fake != nullptr)
            FreeLibrary(m_fake);
    }
    TabBenchRun(const TabBenchRun&) = delete;
    TabBenchRun& operator=(const TabBenchRun&) = delete;

    bool fake_found() const { return m_ts != nullptr; }
    COlzaView* view() const { return m_view; }
    // The tab, when it stands with its window.
    SvyDialog* tab() const { return m_tab != nullptr && m_tab->m_hWnd != nullptr ? m_tab : nullptr; }

private:
    static constexpr int kTotalStationTab = 3;
    olza::testkit::TempDevice m_device;
    HMODULE m_fake = nullptr;
    TstabFakeState* m_ts = nullptr;
    std::unique_ptr<COlzaApp> m_app;
    COlzaView* m_view = nullptr;
    SvyDialog* m_tab = nullptr;
};
