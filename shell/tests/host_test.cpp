// The plug-in host with the test program and utility: entry points, the pass-through port,
// events, the end of a program, and the boxes for libraries that cannot be used.

#include "shell/tests/shell_fixture.h"

#include "shell/prg_dialog.h"
#include "shell/resource.h"

#include "common/shell_messages.h"

#include "platform/core/utf.h"

#include <gtest/gtest.h>

namespace olza::shell::test {
namespace {

class HostTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_ts = use_fake_instrument();
        ASSERT_NE(m_ts, nullptr);
    }
    std::vector<int> com_init() const { return {m_ts->com_init, m_ts->com_init + m_ts->com_init_count}; }
    PluginHost& host() { return m_app->host(); }
    FakeTsState* m_ts = nullptr;
};

TEST_F(HostTest, ProgramRunsGetsEventsAndEndsWithItsDoneMessage) {
    m_ts->link_kind = 2;
    add_on(350, "CTRL");
    ASSERT_TRUE(start());
    // The page's first button starts it.
    m_app->table().SetMenuCell(1, 1, 350);
    page()->Invalidate();
    mfc_pump_until_idle();
    testkit::tap(item(IDC_PRG_BUTTON1));
    EXPECT_EQ(test_log(), u"init 350 CTRL 0 host;");
    EXPECT_TRUE(host().loaded());
    EXPECT_EQ(com_init(), (std::vector<int>{3})) << "link kind 2: the collector's second port";

    // Events go to the program, not to the page.
    int started_before = m_ts->start_dist;
    view()->SendMessage(WM_INSTEVENT, 40, 0);
    view()->SendMessage(WM_INSTEVENT, 22, 7);
    EXPECT_EQ(m_ts->start_dist, started_before);
    // Event 1 sets the port up again; event 60 leaves nothing in it.
    m_ts->pending_bytes = 5;
    view()->SendMessage(WM_INSTEVENT, 1, 0);
    view()->SendMessage(WM_INSTEVENT, 60, 0);
    EXPECT_EQ(m_ts->pending_bytes, 0);
    EXPECT_EQ(com_init(), (std::vector<int>{3, 3}));

    // The program ends itself: its page gets the done message and the host frees it.
    view()->SendMessage(WM_INSTEVENT, 99, 0);
    mfc_pump_until_idle();
    EXPECT_EQ(test_log(),
              u"init 350 CTRL 0 host;event 40 0;event 22 7;event 1 0;event 60 0;event 99 0;exit;");
    EXPECT_FALSE(host().loaded());
    EXPECT_EQ(GetModuleHandle(u"shelltestprog"), nullptr) << "unloaded";
    EXPECT_EQ(com_init(), (std::vector<int>{3, 3, 0}));
}

TEST_F(HostTest, ProgramWithoutPortSetUpNeverTouchesThePort) {
    m_ts->link_kind = 2;
    add_on(31, "PLANE");
    ASSERT_TRUE(start());
    ASSERT_EQ(host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 31, u"PLANE", 0), 0);
    view()->SendMessage(WM_INSTEVENT, 1, 0);
    EXPECT_EQ(host().EndProgram(), 0);
    EXPECT_TRUE(com_init().empty());
    EXPECT_EQ(host().EndProgram(), -1) << "nothing loaded any more";
    // Without a program the page gets event 40 and starts measuring.
    int started_before = m_ts->start_dist;
    view()->SendMessage(WM_INSTEVENT, 40, 0);
    EXPECT_EQ(m_ts->start_dist, started_before + 1);
}

TEST_F(HostTest, StartingAnotherProgramEndsTheFirst) {
    ASSERT_TRUE(start());
    ASSERT_EQ(host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 33, u"A", 0), 0);
    ASSERT_EQ(host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 37, u"B", 4), 0);
    EXPECT_EQ(test_log(), u"init 33 A 0 host;exit;init 37 B 4 host;");
    set_test_value(u"InitResult", 5);
    EXPECT_EQ(host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 33, u"C", 0), 5);
    EXPECT_FALSE(host().loaded()) << "a failed JAppInit ends the program at once";
    EXPECT_EQ(test_log(), u"init 33 A 0 host;exit;init 37 B 4 host;exit;init 33 C 0 host;exit;");
}

// Started again from a tab of the main window while it runs, a program is not ended and started
// afresh over its own live, unsaved work: it stays as it is and its screen comes to the front.
TEST_F(HostTest, TheRunningProgramStartedAgainIsRefusedAndBroughtToTheFront) {
    ASSERT_TRUE(start());
    ASSERT_EQ(host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 310, u"TABLE", 0), 0);
    HWND screen = CreateWindowEx(0, u"STATIC", u"program screen", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    SetForegroundWindow(frame()->m_hWnd);
    mfc_pump_until_idle();
    ASSERT_NE(GetForegroundWindow(), screen);

    EXPECT_EQ(host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 310, u"TABLE", 3), -1);
    EXPECT_TRUE(host().loaded());
    EXPECT_EQ(test_log(), u"init 310 TABLE 0 host;") << "neither ended nor started again";
    EXPECT_EQ(GetForegroundWindow(), screen);
    DestroyWindow(screen);

    // Another program still ends it and starts.
    ASSERT_EQ(host().StartProgram(page()->m_hWnd, u"shelltestprog.dll", 31, u"PLANE", 0), 0);
    EXPECT_EQ(test_log(), u"init 310 TABLE 0 host;exit;init 31 PLANE 0 host;");
}

TEST_F(HostTest, LibrariesThatCannotBeUsedAreReported) {
    ASSERT_TRUE(start());
    struct Case {
        const char16_t* library;
        bool utility;
        const char16_t* caption;
    };
    const Case cases[] = {
        {u"NOSUCH.DLL", false, u"プログラム起動 (126)"},
        {u"shelltestutl.dll", false, u"アドレス取得 (127)"},
        {u"NOSUCH.DLL", true, u"ユーティリティ起動 (126)"},
        {u"shelltestprog.dll", true, u"アドレス取得 (127)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.caption));
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        int result = c.utility ? host().RunUtility(page()->m_hWnd, c.library, 1)
                               : host().StartProgram(page()->m_hWnd, c.library, 350, u"X", 0);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.text, c.library);
        EXPECT_FALSE(host().loaded());
    }
    EXPECT_TRUE(com_init().empty()) << "no port for a program that never started";
    EXPECT_EQ(host().RunUtility(page()->m_hWnd, u"shelltestutl.dll", 104), 0);
    EXPECT_EQ(test_log(), u"utl 104 host;");
}

} // namespace
} // namespace olza::shell::test
