// The application object and its loop: idle processing frees the temporary wrappers,
// InitInstance decides between Run and ExitInstance, the end of the main window ends the loop,
// and the application's name and registry profile.

#include "window_test.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wait_cursor.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"

namespace olza::test {
namespace {

constexpr UINT WM_MAKE_TEMP = WM_USER + 7;

// Its handler makes a temporary wrapper of another window, as handlers do with FromHandle.
class TempMaker : public CWnd {
public:
    HWND m_other = nullptr;

protected:
    LRESULT OnMakeTemp(WPARAM, LPARAM) {
        CWnd::FromHandle(m_other);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TempMaker, CWnd)
ON_MESSAGE(WM_MAKE_TEMP, OnMakeTemp)
END_MESSAGE_MAP()

class IdleApp : public CWinApp {
public:
    IdleApp() : CWinApp(u"idle") {}

    std::vector<std::pair<LONG, size_t>> m_idle; // the count and the temporaries left after the base
    bool m_quit_at_idle = false;

    BOOL OnIdle(LONG lCount) override {
        BOOL more = CWinApp::OnIdle(lCount);
        m_idle.push_back({lCount, mfc_detail::temp_wnd_count()});
        if (!more && m_quit_at_idle)
            PostQuitMessage(7);
        return more;
    }
};

class AppLoopTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        ASSERT_TRUE(m_maker.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        m_other =
            CreateWindowEx(0, AFX_WND_CLASS, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_maker.m_other = m_other;
    }

    TempMaker m_maker;
    HWND m_other = nullptr;
};

TEST_F(AppLoopTest, RunFreesTemporariesWhenIdleAndEndsWithTheQuitCode) {
    IdleApp app;
    app.m_quit_at_idle = true;
    PostMessage(m_maker.m_hWnd, WM_MAKE_TEMP, 0, 0);
    EXPECT_EQ(app.Run(), 7);
    // OnIdle(0) still sees the temporary; OnIdle(1) has freed it and ends the idle time.
    using Idle = std::vector<std::pair<LONG, size_t>>;
    EXPECT_EQ(app.m_idle, (Idle{{0, 1}, {1, 0}}));
}

TEST_F(AppLoopTest, PumpUntilIdleRunsTheSameIdleProcessing) {
    IdleApp app;
    PostMessage(m_maker.m_hWnd, WM_MAKE_TEMP, 0, 0);
    EXPECT_EQ(mfc_pump_until_idle(), 1u);
    EXPECT_EQ(mfc_detail::temp_wnd_count(), 0u);
    using Idle = std::vector<std::pair<LONG, size_t>>;
    EXPECT_EQ(app.m_idle, (Idle{{0, 1}, {1, 0}}));
}

TEST_F(AppLoopTest, WithoutAnApplicationIdleStillFreesTemporaries) {
    ASSERT_EQ(AfxGetApp(), nullptr);
    PostMessage(m_maker.m_hWnd, WM_MAKE_TEMP, 0, 0);
    EXPECT_EQ(mfc_pump_until_idle(), 1u);
    EXPECT_EQ(mfc_detail::temp_wnd_count(), 0u);
}

// A program's start: InitInstance FALSE ends at once with ExitInstance's code; TRUE runs the
// loop until the main window is gone.
class StartApp : public CWinApp {
public:
    explicit StartApp(bool start) : m_start(start) {}

    Log m_log;
    CWnd m_main;

    BOOL InitInstance() override {
        m_log.push_back("InitInstance");
        if (!m_start)
            return FALSE;
        m_main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr);
        m_pMainWnd = &m_main;
        // The user closes it at once.
        ::PostMessage(m_main.m_hWnd, WM_CLOSE, 0, 0);
        return TRUE;
    }
    int Run() override {
        m_log.push_back("Run");
        return CWinApp::Run();
    }
    int ExitInstance() override {
        m_log.push_back("ExitInstance");
        return m_start ? 3 : 2;
    }

private:
    bool m_start;
};

TEST_F(AppLoopTest, InitInstanceFalseEndsWithExitInstance) {
    StartApp app(false);
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 2);
    EXPECT_EQ(app.m_log, (Log{"InitInstance", "ExitInstance"}));
}

TEST_F(AppLoopTest, TheEndOfTheMainWindowEndsTheLoop) {
    StartApp app(true);
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 3);
    EXPECT_EQ(app.m_log, (Log{"InitInstance", "Run", "ExitInstance"}));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_main.m_hWnd, nullptr);
}

TEST_F(AppLoopTest, TheApplicationNameAndTheMainWindow) {
    {
        CWinApp named(u"観測");
        EXPECT_EQ(CString(AfxGetAppName()), u"観測");
        EXPECT_EQ(AfxGetMainWnd(), nullptr);
        named.m_pMainWnd = &m_maker;
        EXPECT_EQ(AfxGetMainWnd(), &m_maker);
        named.m_pMainWnd = nullptr;
    }
    // Without a name and without a title string: the program's file name without extension.
    CWinApp unnamed;
    EXPECT_EQ(CString(AfxGetAppName()), u"olza_mfc_window_tests");
    EXPECT_EQ(CString(unnamed.m_pszExeName), u"olza_mfc_window_tests");
}

// A second application object (a library's, or here one made while the first lives) does not
// take the program's place.
TEST_F(AppLoopTest, ASecondApplicationObjectLeavesTheFirstInPlace) {
    CWinApp first(u"first");
    CWinApp second(u"second");
    EXPECT_EQ(AfxGetApp(), &first);
    EXPECT_EQ(CString(AfxGetAppName()), u"first");
}

TEST_F(AppLoopTest, RegistryProfileUnderTheRegistryKeyAndAppName) {
    CWinApp app(u"photonote");
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Color", 3), 3u);
    EXPECT_FALSE(app.WriteProfileInt(u"Settings", u"Color", 5)); // no registry key yet
    app.SetRegistryKey(u"Morvane");
    EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"Color", 5));
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Color", 3), 5u);
    EXPECT_TRUE(app.WriteProfileString(u"Settings", u"Name", u"メモ"));
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Name"), u"メモ");
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Missing", u"none"), u"none");

    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Morvane\\photonote\\Settings", 0, KEY_ALL_ACCESS, &key),
        ERROR_SUCCESS);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueEx(key, u"Color", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 5u);
    RegCloseKey(key);
}

// Nested waits show the wait cursor until the outermost ends, which puts back the cursor
// that was there before; Restore shows it again after a message box or the like.
TEST_F(AppLoopTest, WaitCursorsNestAndPutTheOldCursorBack) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_TRUE(cursor_is_wait());
        {
            CWaitCursor inner;
            SetCursor(arrow);
            inner.Restore();
            EXPECT_TRUE(cursor_is_wait());
        }
        EXPECT_TRUE(cursor_is_wait());
    }
    EXPECT_FALSE(cursor_is_wait());
    EXPECT_EQ(GetCursor(), arrow);

    m_maker.BeginWaitCursor();
    EXPECT_TRUE(cursor_is_wait());
    m_maker.EndWaitCursor();
    m_maker.EndWaitCursor(); // one too many changes nothing
    EXPECT_EQ(GetCursor(), arrow);
}

// The owner of a box or dialog without a parent: the main window, or the pop-up active in
// front of it; a window given is taken up to its top-level window.
TEST_F(AppLoopTest, SafeOwnerAndCentring) {
    EXPECT_EQ(CWnd::GetSafeOwner(), nullptr);
    CWinApp app(u"owner");
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, 0, 0, 480, 600, nullptr, nullptr));
    app.m_pMainWnd = &main;
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 10, 10), &main, 5));
    mfc_pump_until_idle();
    EXPECT_EQ(CWnd::GetSafeOwner(), &main);
    HWND top = nullptr;
    EXPECT_EQ(CWnd::GetSafeOwner(&child, &top), &main);
    EXPECT_EQ(top, main.m_hWnd);

    CWnd popup;
    ASSERT_TRUE(
        popup.CreateEx(0, nullptr, u"popup", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, main.m_hWnd, nullptr));
    popup.SetActiveWindow();
    EXPECT_EQ(CWnd::GetSafeOwner()->m_hWnd, popup.m_hWnd);

    // Centred over the main window (its owner), 480 x 600 at the origin.
    popup.CenterWindow();
    CRect r;
    popup.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(190, 270, 290, 330));
    app.m_pMainWnd = nullptr;
}

} // namespace
} // namespace olza::test
