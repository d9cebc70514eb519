#pragma once
// The program library loaded as the main program loads it, with a host window that notes the
// end request, the stores opened empty and the write errors of the boxes answered.

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace olza::profobs {

using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class ProgramTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"ProfObsTestHost";
        RegisterClass(&wc);
        s_endRequested = false;
        m_host = CreateWindowEx(0, u"ProfObsTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        m_module = LoadLibrary(u"profobs");
        ASSERT_NE(m_module, nullptr);
        m_init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        m_calc = reinterpret_cast<JAppCalcFn>(GetProcAddress(m_module, u"JAppCalc"));
        m_event = reinterpret_cast<JAppEventFn>(GetProcAddress(m_module, u"JAppEvent"));
        ASSERT_TRUE(m_init && m_exit && m_calc && m_event);
    }
    void TearDown() override {
        if (m_started)
            m_exit();
        if (m_module)
            FreeLibrary(m_module);
        DestroyWindow(m_host);
        ScreenTest::TearDown();
    }
    void Start(int workRecord = 0) {
        ASSERT_EQ(m_init(m_host, 302, u"縦断観測", workRecord), 0);
        m_started = true;
        testkit::pump();
    }
    void Stop() {
        m_exit();
        m_started = false;
    }
    static bool EndRequested() {
        testkit::pump();
        return s_endRequested;
    }
    static HWND Id(int id) { return find_control(nullptr, id); }
    static std::u16string Text(int id) { return text_of(Id(id)); }
    // Puts text into a field as the stylus and keypad would: tap, clear, type, then leave it
    // for the next field as the dialog manager's Tab does.
    static void Enter(int id, std::u16string_view text) {
        HWND field = Id(id);
        ASSERT_NE(field, nullptr) << id;
        tap(field);
        SetWindowText(field, u"");
        testkit::type(text);
        SendMessage(GetParent(field), WM_NEXTDLGCTL, 0, FALSE);
        testkit::pump();
    }
    // Taps a control and answers the box it shows with the button (IDC_TMB_*), noting it.
    static formkit::screen_test::Box TapAnswering(int id, int button = IDC_TMB_OK) {
        formkit::screen_test::Box seen;
        formkit::screen_test::answer_box(button, &seen);
        tap(Id(id));
        return seen;
    }

    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    JAppInitFn m_init = nullptr;
    JAppExitFn m_exit = nullptr;
    JAppCalcFn m_calc = nullptr;
    JAppEventFn m_event = nullptr;
    bool m_started = false;

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PROGDONE)
            s_endRequested = true;
        return DefWindowProc(window, message, w, l);
    }
    static inline bool s_endRequested = false;
};

} // namespace olza::profobs
