// The program library loaded as the main program loads it: a fresh start opens the set-up, a
// work record of another layout version is refused and the program asks to be ended, events
// without a screen do nothing.

#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/tests/fake_instrument/fake_instrument.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <memory>

namespace olza::stakerun {
namespace {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using testkit::find_control;
using testkit::pump;
using testkit::text_of;

class ProgramTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<stake::StakeInstrument>();
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"StakeProgramHost";
        RegisterClass(&wc);
        s_ended = 0;
        m_host = CreateWindowEx(0, u"StakeProgramHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
        m_module = LoadLibrary(u"stakerun");
        ASSERT_NE(m_module, nullptr);
        m_init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_event = reinterpret_cast<JAppEventFn>(GetProcAddress(m_module, u"JAppEvent"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        m_calc = reinterpret_cast<JAppCalcFn>(GetProcAddress(m_module, u"JAppCalc"));
        ASSERT_TRUE(m_init && m_exit && m_calc && m_event);
    }
    void TearDown() override {
        if (m_module) {
            m_exit();
            FreeLibrary(m_module);
        }
        DestroyWindow(m_host);
        instrument.reset();
        ScreenTest::TearDown();
    }
    static int Ended() {
        pump();
        return s_ended;
    }

    std::unique_ptr<stake::StakeInstrument> instrument;
    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    JAppInitFn m_init = nullptr;
    JAppEventFn m_event = nullptr;
    JAppExitFn m_exit = nullptr;
    JAppCalcFn m_calc = nullptr;

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        if (message == WM_PROGDONE)
            ++s_ended;
        return DefWindowProc(window, message, w, l);
    }
    static inline int s_ended = 0;
};

TEST_F(ProgramTest, FreshStartShowsTheSetUp) {
    EXPECT_EQ(m_event(40, 0), 0) << "no screen yet";
    EXPECT_EQ(m_init(m_host, 112, u"測設", 0), 0);
    pump();
    HWND title = find_control(nullptr, IDC_STAKE_TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(text_of(title), u"測設");
    EXPECT_EQ(instrument->Calls("SetFrontPointAngle"), (std::vector<std::string>{"SetFrontPointAngle -1 -1"}));
    m_event(40, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
    EXPECT_EQ(m_calc(m_host, 112, u"", 1), 0);
    testkit::tap(find_control(nullptr, IDC_SETUP_END));
    EXPECT_EQ(Ended(), 1);
    m_exit();
    EXPECT_EQ(find_control(nullptr, IDC_STAKE_TITLE), nullptr);
    m_event(40, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
}

TEST_F(ProgramTest, OtherVersionIsRefusedAndTheProgramEnds) {
    ASSERT_EQ(JDbPart0add(0, 3, u"OLD", 112, u"測設", 1), 0);
    Box box;
    answer_box(IDC_TMB_OK, &box);
    EXPECT_EQ(m_init(m_host, 112, u"測設", 3), 0);
    EXPECT_EQ(box.text, u"旧バージョンのデータのため、オープン出来ません。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_EQ(find_control(nullptr, IDC_STAKE_TITLE), nullptr);
    EXPECT_EQ(Ended(), 1);
}

} // namespace
} // namespace olza::stakerun
