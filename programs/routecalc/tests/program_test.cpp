// The program library as the main program drives it: JAppInit runs the screens and posts the
// end request once, JAppCalc recalculates through the progress screen.

#include "programs/routecalc/routecalc_resource.h"

#include "common/program_contract.h"
#include "common/records/route_records.h"
#include "common/shell_messages.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace olza::routecalc {
namespace {

using formkit::screen_test::item;
using formkit::screen_test::next_screen;

// Loads the routecalc library by name and calls its four exported functions through pointers, with
// a small host window in the place of the main program. SetUp opens the preference, point and
// record stores first, because the screens behind the entry points work on them. Both JAppInit and
// JAppCalc block while their screen is up, so the script for it is queued before the call. The
// host window counts the end requests it receives, which lets a test check that one was posted,
// and how often.
class Program : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"RouteTestHost";
        RegisterClass(&wc);
        // The counter is static because the window procedure has no test object to reach, so each
        // test has to set it back to 0.
        s_ends = 0;
        m_host = CreateWindowEx(0, u"RouteTestHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
        m_module = LoadLibrary(u"routecalc");
        ASSERT_NE(m_module, nullptr);
        m_init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_calc = reinterpret_cast<JAppCalcFn>(GetProcAddress(m_module, u"JAppCalc"));
        m_event = reinterpret_cast<JAppEventFn>(GetProcAddress(m_module, u"JAppEvent"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        ASSERT_TRUE(m_init && m_calc && m_event && m_exit);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so the module may
        // still be null here.
        if (m_module)
            FreeLibrary(m_module);
        DestroyWindow(m_host);
        ScreenTest::TearDown();
    }
    static int Ends() {
        // The end request is posted, not sent, so it sits in the queue until the messages are
        // pumped. Reading the counter without this could miss it.
        testkit::pump();
        return s_ends;
    }
    // A stored route of the element method with one main point: the store's own calls, as the
    // element screen makes them.
    static int StoredRoute() {
        int part = 0;
        EXPECT_EQ(JDbNext0partno(&part, 1), 0);
        EXPECT_EQ(JDbPart0add(0, part, u"R9", 101, u"路線設置計算", 1), 0);
        // The header belongs to the root node of the new part, so that node is looked up before
        // the data is added to it.
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
        records::RouteHeader header{records::kMethodElem, 20};
        int data = -1;
        EXPECT_EQ(JDbData0add(root.part, root.node, root.slot, &data, sizeof header, &header), 0);
        return part;
    }

    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    JAppInitFn m_init = nullptr;
    JAppCalcFn m_calc = nullptr;
    JAppEventFn m_event = nullptr;
    JAppExitFn m_exit = nullptr;

private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        // Only a message with both parameters 0 counts as the end request, so one with other
        // values would show up as a missing end.
        if (message == WM_PROGDONE && w == 0 && l == 0)
            ++s_ends;
        return DefWindowProc(window, message, w, l);
    }
    static inline int s_ends = 0;
};

TEST_F(Program, EndingAtOnceStoresNothingAndPostsTheEndOnce) {
    next_screen([](HWND main) {
        EXPECT_EQ(testkit::text_of(item(main, IDC_TITLE)), u"路線設置計算");
        testkit::tap(item(main, IDC_CMD1));
    });
    EXPECT_EQ(m_init(m_host, 101, u"路線設置計算", 0), 0);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(JDbPart0cnt(), 0);
    EXPECT_EQ(m_event(40, 0), 0);
    EXPECT_EQ(m_exit(), 0);
    // Counted again after JAppEvent and JAppExit, since neither may post a second end request.
    EXPECT_EQ(Ends(), 1);
}

TEST_F(Program, RecalculationAnswersOneOnlyWhenStopped) {
    const int part = StoredRoute();
    next_screen([](HWND progress) {
        EXPECT_EQ(testkit::text_of(item(progress, IDC_CALC_METHOD)), u"要素法設置");
        // The first run is left to finish as time is advanced, and it answers 0. The second is
        // cancelled before any time passes and answers 1.
        testkit::advance(10);
        testkit::advance(10);
    });
    EXPECT_EQ(m_calc(m_host, 101, u"路線設置計算", part), 0);
    next_screen([](HWND progress) { testkit::tap(item(progress, IDCANCEL)); });
    EXPECT_EQ(m_calc(m_host, 101, u"路線設置計算", part), 1);
    EXPECT_EQ(Ends(), 0) << "a recalculation posts no end";
}

} // namespace
} // namespace olza::routecalc
