// The program library loaded as the main program loads it: the work menu, its buttons, the end
// request and the settings written at exit. Screenshots are saved.

#include "programs/fixobs/conditions_resource.h"
#include "programs/fixobs/fixobs_resource.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace olza::fixobs {
namespace {

using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

std::u16string Stored(const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(360, key, text) == 0 ? std::u16string(text) : u"(missing)";
}

class ProgramTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"FixObsTestHost";
        RegisterClass(&wc);
        s_endRequested = false;
        m_host = CreateWindowEx(0, u"FixObsTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        m_module = LoadLibrary(u"fixobs");
        ASSERT_NE(m_module, nullptr);
        m_init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        m_calc = reinterpret_cast<JAppCalcFn>(GetProcAddress(m_module, u"JAppCalc"));
        ASSERT_TRUE(m_init && m_exit && m_calc && GetProcAddress(m_module, u"JAppEvent"));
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
        ASSERT_EQ(m_init(m_host, 360, u"定点観測", workRecord), 0);
        m_started = true;
        testkit::pump();
    }
    static bool EndRequested() {
        testkit::pump();
        return s_endRequested;
    }

    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    JAppInitFn m_init = nullptr;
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

TEST_F(ProgramTest, WorkMenuConditionsAndEnd) {
    SetAppJkn(360, u"KousiSD", u"2");
    ASSERT_NO_FATAL_FAILURE(Start());
    HWND title = find_control(nullptr, IDC_FIX_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text_of(title), u"定点観測");
    EXPECT_EQ(text_of(find_control(nullptr, 1007)), u"基準座標観測");
    EXPECT_EQ(text_of(find_control(nullptr, IDC_FIX_BUTTON2)), u"条件設定");
    save_screenshot("fixobs_menu");
    EXPECT_EQ(m_calc(m_host, 360, u"", 1), 0);

    // Enter does nothing; the conditions open over the menu, which stays.
    testkit::press(VK_RETURN);
    bool opened = false;
    testkit::on_next_modal([&](HWND d) {
        opened = text_of(d) == u"観測条件";
        tap(GetDlgItem(d, IDCANCEL));
    });
    tap(find_control(nullptr, IDC_FIX_BUTTON2));
    EXPECT_TRUE(opened);
    EXPECT_NE(find_control(nullptr, IDC_FIX_TITLE), nullptr);

    // Screens not built yet come back to the menu; the end is asked of the host.
    tap(find_control(nullptr, 1007));
    EXPECT_NE(find_control(nullptr, 1007), nullptr);
    EXPECT_FALSE(EndRequested());
    tap(find_control(nullptr, IDC_FIX_BUTTON0));
    EXPECT_TRUE(EndRequested());
    m_exit();
    m_started = false;
    EXPECT_EQ(find_control(nullptr, IDC_FIX_TITLE), nullptr);
    EXPECT_EQ(Stored(u"KousiSD"), u"0");
    EXPECT_EQ(Stored(u"KousiCheck"), u"1");
    EXPECT_EQ(Stored(u"Fs"), u"0.0000");
}

} // namespace
} // namespace olza::fixobs
