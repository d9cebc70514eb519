#pragma once
// A started main program for the shell's screen tests: a fresh device whose program folder
// holds the test modules (the fake instrument library, the test program and utility, the test
// input panel), the application started as its entry point would, and the fake instrument
// bound behind the proxy when a test asks for it.

#include "shell/main_frame.h"
#include "shell/olza_app.h"
#include "shell/olza_view.h"
#include "shell/tests/fixtures/fake_ts.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/tslink/tslink_testing.h"

#include "platform/files/registry.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/mfc/win_app.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/ui.h"

#include <filesystem>
#include <memory>
#include <string>

namespace olza::shell::test {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;

// The registry log of the test program and utility.
inline std::u16string test_log() {
    HKEY key = nullptr;
    std::u16string text;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\ShellTest", 0, 0, &key) != ERROR_SUCCESS)
        return text;
    WCHAR value[4096] = {};
    DWORD size = sizeof value - sizeof(WCHAR);
    DWORD type = 0;
    if (RegQueryValueEx(key, u"Log", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
        text = value;
    RegCloseKey(key);
    return text;
}

inline void set_test_value(const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\ShellTest", 0, nullptr, 0, 0, nullptr, &key, &disposition);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

class ShellTest : public testkit::ScreenTest {
protected:
    testkit::DeviceOptions device_options() const override { return {.private_program_folder = true}; }

    void SetUp() override {
        ScreenTest::SetUp();
        // The program folder holds the test modules only, so add-on files written here touch
        // nothing of the build's.
        for (const char* module :
             {"libshellfakets.so", "libshelltestprog.so", "libshelltestutl.so", "libshelltestpanel.so"})
            std::filesystem::create_symlink(std::filesystem::path(testkit::test_module_dir()) / module,
                                            bin() / module);
        std::filesystem::create_directories(root() / "Disk/olzadata");
    }

    void TearDown() override {
        stop();
        ScreenTest::TearDown();
    }

    // Binds the proxy to the fake instrument at the next TSLINKInit; the fake stays loaded
    // (and keeps its state) until the test ends.
    FakeTsState* use_fake_instrument() {
        olza_tslink_set_library_names_for_tests(u"shellfakets", u"shellfakets");
        m_fake = LoadLibrary(u"shellfakets");
        if (m_fake == nullptr)
            return nullptr;
        auto state = reinterpret_cast<FakeTsStateFn>(GetProcAddressA(m_fake, "fakets_state"));
        *state() = FakeTsState{};
        return state();
    }

    // Starts the program; unless asked to keep it, the splash has gone when this returns.
    BOOL start(bool keep_splash = false) {
        m_app = std::make_unique<COlzaApp>();
        m_app->m_panelLibraries = m_panels;
        m_started = m_app->InitInstance();
        mfc_pump_until_idle();
        if (m_started && !keep_splash) {
            clock_advance(2000);
            mfc_pump_until_idle();
        }
        return m_started;
    }

    void stop() {
        if (m_app != nullptr) {
            if (CWnd* main = m_app->m_pMainWnd; main != nullptr && main->m_hWnd != nullptr)
                main->DestroyWindow();
            mfc_pump_until_idle();
            // The end of the main window left the loop's quit message: the next start is a
            // new run.
            MSG quit{};
            while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            }
            m_app.reset();
        }
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        if (m_fake != nullptr)
            FreeLibrary(m_fake);
        m_fake = nullptr;
    }

    CMainFrame* frame() const { return static_cast<CMainFrame*>(m_app->m_pMainWnd); }
    COlzaView* view() const { return static_cast<COlzaView*>(frame()->GetActiveView()); }
    CView* page() const { return view()->current_page(); }
    HWND item(int id) const { return ::GetDlgItem(page()->m_hWnd, id); }
    std::u16string text(int id) const { return testkit::text_of(item(id)); }
    void select_tab(int index) {
        view()->SelectTab(index);
        mfc_pump_until_idle();
    }
    // A program's library as an add-on file names it: the test program stands in for it.
    void add_on(int number, const char* title, const char* library = "shelltestprog.dll", int group = 2) {
        std::string text = "[PROGRAM]\r\nPROG_NUM=" + std::to_string(number) + "\r\nPROG_NAM=" + title +
                           "\r\nPROG_FIL=" + library + "\r\nPACK_COD=" + std::to_string(group) +
                           "\r\nSORT_NUM=1\r\n";
        write_host(bin() / (std::to_string(number) + ".prg"), text);
    }

    std::unique_ptr<COlzaApp> m_app;
    BOOL m_started = FALSE;
    std::vector<std::u16string> m_panels;
    HMODULE m_fake = nullptr;
};

} // namespace olza::shell::test
