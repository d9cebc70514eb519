#pragma once
// A program library (ctrlobs or spurobs) loaded over empty stores and started in a host window
// that notes the end request, as the main program does it.

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace olza::setobs {

class ProgramTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JYaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"SetObsTestHost";
        RegisterClass(&wc);
        s_endRequested = false;
        m_host = CreateWindowEx(0, u"SetObsTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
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

    void Load(const char16_t* module) {
        m_module = LoadLibrary(module);
        ASSERT_NE(m_module, nullptr);
        m_init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_event = reinterpret_cast<JAppEventFn>(GetProcAddress(m_module, u"JAppEvent"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        m_calc = reinterpret_cast<JAppCalcFn>(GetProcAddress(m_module, u"JAppCalc"));
        ASSERT_TRUE(m_init && m_event && m_exit && m_calc);
    }
    // Loads the library of the program and starts it.
    void Start(int programNo, int workRecord = 0) {
        ASSERT_NO_FATAL_FAILURE(Load(programNo == 350 ? u"ctrlobs" : u"spurobs"));
        ASSERT_EQ(m_init(m_host, programNo, Title(programNo), workRecord), 0);
        m_started = true;
        testkit::pump();
    }
    static const char16_t* Title(int programNo) {
        return programNo == 350 ? u"図根点観測" : programNo == 351 ? u"突出点観測" : u"筆界点観測";
    }
    static bool EndRequested() {
        testkit::pump();
        return s_endRequested;
    }
    static HWND Item(int id) { return testkit::find_control(nullptr, id); }
    // The live screen: the top-level window holding the control.
    static HWND Screen(int control) {
        HWND c = Item(control);
        return c ? GetParent(c) : nullptr;
    }
    // Taps the button and answers the box it opens with OK; the box's text, empty when none came.
    static formkit::screen_test::Box TapExpectingBox(int button) {
        formkit::screen_test::Box seen;
        formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
        testkit::tap(Item(button));
        testkit::forget_pending_answers();
        return seen;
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
        if (message == WM_PROGDONE)
            s_endRequested = true;
        return DefWindowProc(window, message, w, l);
    }
    static inline bool s_endRequested = false;
};

} // namespace olza::setobs
