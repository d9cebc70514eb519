#pragma once
// A program library loaded and started in a host window as the main program does it: the
// window notes the end request the program posts, and the four entry points are looked up by
// name. Shared by the screen tests of the program libraries; each opens its own stores.

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "platform/files/device_root.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace olza::formkit::screen_test {

class ProgramHostTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"ProgramTestHost";
        RegisterClass(&wc);
        s_endRequested = false;
        s_endRequests = 0;
        m_host = CreateWindowEx(0, u"ProgramTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    }
    void TearDown() override {
        if (m_started)
            m_exit();
        if (m_module)
            FreeLibrary(m_module);
        DestroyWindow(m_host);
        ScreenTest::TearDown();
    }

    // Loads the library (it reads its load-time settings now). Call it through ASSERT_NO_FATAL_FAILURE.
    void Load(const char16_t* module) {
        m_module = LoadLibrary(module);
        ASSERT_NE(m_module, nullptr);
        m_init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_event = reinterpret_cast<JAppEventFn>(GetProcAddress(m_module, u"JAppEvent"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        m_calc = reinterpret_cast<JAppCalcFn>(GetProcAddress(m_module, u"JAppCalc"));
        ASSERT_TRUE(m_init && m_event && m_exit && m_calc);
    }
    // Starts the loaded program; JAppExit follows at the end of the test unless the test called it.
    void Begin(int programNo, const char16_t* title, int workRecord) {
        ASSERT_EQ(m_init(m_host, programNo, title, workRecord), 0);
        m_started = true;
        testkit::pump();
    }
    // Ends the program as the host does; Begin may start it again on the same stores.
    void Exit() {
        m_exit();
        m_started = false;
        testkit::pump();
    }
    static bool EndRequested() {
        testkit::pump();
        return s_endRequested;
    }
    // How many end requests the program posted.
    static int EndRequests() {
        testkit::pump();
        return s_endRequests;
    }
    static HWND Item(int id) { return testkit::find_control(nullptr, id); }
    // Leaves a safety log on the device that cannot be read, as a card cut off mid-write would:
    // the next start of a program finds it damaged.
    static void DamageSafetyLog() {
        const auto file = map_device_path(u"\\Disk\\olzadata\\VIGILANC.db", true);
        ASSERT_TRUE(file.has_value());
        std::filesystem::create_directories(file->parent_path());
        std::ofstream(*file, std::ios::binary) << std::string(4096, 'x');
    }

    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    JAppInitFn m_init = nullptr;
    JAppEventFn m_event = nullptr;
    JAppExitFn m_exit = nullptr;
    JAppCalcFn m_calc = nullptr;
    bool m_started = false;

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PROGDONE) {
            s_endRequested = true;
            ++s_endRequests;
        }
        return DefWindowProc(window, message, w, l);
    }
    static inline bool s_endRequested = false;
    static inline int s_endRequests = 0;
};

} // namespace olza::formkit::screen_test
