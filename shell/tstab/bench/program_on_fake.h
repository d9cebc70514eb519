/*
 * Brings the program up in the constructor and takes it down in the destructor, in nearly the
 * reverse order. The library names are redirected and the fake's state is filled before
 * InitInstance, so the program starts on those values. A failed step sets the error text and
 * returns early; the destructor still runs then, which is why it tests the app and the library
 * handle for null.
 */
#pragma once
// The main program started headless on a fresh device with the tab tests' fake instrument, for
// the total-station benchmarks; everything is taken down again when it goes.

#include "shell/olza_app.h"
#include "shell/olza_view.h"

#include "shell/tstab/tests/fixtures/fake_instrument.h"

#include "libs/tslink/tslink_testing.h"

#include "platform/kernel/module.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"

#include <filesystem>
#include <memory>

class ProgramOnFake {
public:
    // fill sets the fake's values before the program starts.
    template <typename Fill>
    explicit ProgramOnFake(Fill fill) {
        std::filesystem::create_directories(m_device.root() / "Disk/olzadata");
        olza_tslink_set_library_names_for_tests(u"tstabfakets", u"tstabfakets");
        m_fake = LoadLibrary(u"tstabfakets");
        auto state_fn = m_fake != nullptr
                            ? reinterpret_cast<TstabFakeStateFn>(GetProcAddressA(m_fake, "tstabfake_state"))
                            : nullptr;
        if (state_fn == nullptr) {
            m_error = "the fake instrument was not found";
            return;
        }
        m_ts = state_fn();
        *m_ts = TstabFakeState{};
        // The state was just reset, so what fill leaves alone keeps its default.
        fill(*m_ts);
        m_app = std::make_unique<COlzaApp>();
        m_app->m_panelLibraries.clear();
        if (!m_app->InitInstance()) {
            m_error = "the program did not start";
            return;
        }
        olza::mfc_pump_until_idle();
        auto* frame = dynamic_cast<CFrameWnd*>(m_app->m_pMainWnd);
        // Null when the main window is no CFrameWnd or its active view is no COlzaView; this sets
        // no error text.
        m_view = frame != nullptr ? dynamic_cast<COlzaView*>(frame->GetActiveView()) : nullptr;
    }
    ~ProgramOnFake() {
        if (m_app != nullptr) {
            if (m_app->m_pMainWnd != nullptr && m_app->m_pMainWnd->m_hWnd != nullptr)
                m_app->m_pMainWnd->DestroyWindow();
            olza::mfc_pump_until_idle();
            MSG quit{};
            // A WM_QUIT left in the thread's queue would end the next message loop run on it.
            while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            }
            m_app.reset();
        }
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        // Freed last, after the app and the link have let go; m_ts comes from this library and
        // must not be used afterwards.
        if (m_fake != nullptr)
            FreeLibrary(m_fake);
    }
    ProgramOnFake(const ProgramOnFake&) = delete;
    ProgramOnFake& operator=(const ProgramOnFake&) = delete;

    // Empty when the program runs on the fake; else what went wrong.
    const char* error() const { return m_error; }
    COlzaView* view() const { return m_view; }

private:
    // Declared first and so destroyed last, after the destructor body and the other members.
    olza::testkit::TempDevice m_device;
    HMODULE m_fake = nullptr;
    TstabFakeState* m_ts = nullptr;
    std::unique_ptr<COlzaApp> m_app;
    COlzaView* m_view = nullptr;
    const char* m_error = "";
};
