// PreTranslateMessage: the target window first, then each parent up to the main window, then
// the application; the first TRUE keeps the message from its window.

#include "window_test.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"

namespace olza::test {
namespace {

// A window that logs the key presses offered to it and those it gets.
class Level : public CWnd {
public:
    Level(const char* name, Log& log) : m_name(name), m_log(log) {}

    bool m_eat = false;

    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN)
            m_log.push_back(m_name);
        return m_eat;
    }

protected:
    void OnKeyDown(UINT, UINT, UINT) { m_log.push_back(m_name + " got WM_KEYDOWN"); }

    std::string m_name;
    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Level, CWnd)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    explicit TestApp(Log& log) : CWinApp(u"pretranslate"), m_log(log) {}

    bool m_eat = false;

    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (CWinApp::PreTranslateMessage(pMsg))
            return TRUE;
        if (pMsg->message == WM_KEYDOWN)
            m_log.push_back("app");
        return m_eat;
    }

private:
    Log& m_log;
};

class PreTranslateTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        ASSERT_TRUE(
            m_top.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(m_parent.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 100, 100), &m_top, 1));
        ASSERT_TRUE(m_child.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 50, 50), &m_parent, 2));
        ASSERT_TRUE(m_other.CreateEx(0, nullptr, u"other", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, nullptr,
                                     nullptr));
        m_app.m_pMainWnd = &m_top;
        mfc_pump_until_idle();
    }
    void TearDown() override {
        m_app.m_pMainWnd = nullptr;
        MfcWindowTest::TearDown();
    }

    void press(BYTE vk) {
        input_key_down(vk);
        input_key_up(vk);
        mfc_pump_until_idle();
    }

    Log m_log;
    TestApp m_app{m_log};
    Level m_top{"top", m_log};
    Level m_parent{"parent", m_log};
    Level m_child{"child", m_log};
    Level m_other{"other", m_log};
};

TEST_F(PreTranslateTest, FromTheTargetUpToTheApplicationStoppingAtTheFirstTrue) {
    ASSERT_EQ(AfxGetApp(), &m_app);
    struct Case {
        const char* what;
        Level* eater; // nullptr with app_eats false: nobody
        bool app_eats;
        Log expected;
    };
    const Case cases[] = {
        {"nobody takes it", nullptr, false, {"child", "parent", "top", "app", "child got WM_KEYDOWN"}},
        {"the target takes it", &m_child, false, {"child"}},
        {"its parent takes it", &m_parent, false, {"child", "parent"}},
        {"the top-level window takes it", &m_top, false, {"child", "parent", "top"}},
        {"the application takes it", nullptr, true, {"child", "parent", "top", "app"}},
    };
    m_child.SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Level* l : {&m_top, &m_parent, &m_child})
            l->m_eat = l == c.eater;
        m_app.m_eat = c.app_eats;
        m_log.clear();
        press(VK_F1);
        EXPECT_EQ(m_log, c.expected);
    }
}

// A top-level window outside the main window (a modeless screen without a parent): its own
// chain, then the main window's last look, then the application.
TEST_F(PreTranslateTest, WindowsOutsideTheMainWindowLetItLookLast) {
    m_other.SetFocus();
    ASSERT_EQ(GetFocus(), m_other.m_hWnd);
    press(VK_F2);
    EXPECT_EQ(m_log, (Log{"other", "top", "app", "other got WM_KEYDOWN"}));
}

// Windows without an object are passed over; the walk goes on to their parents.
TEST_F(PreTranslateTest, WindowsWithoutAnObjectArePassedOver) {
    HWND bare = CreateWindowEx(0, AFX_WND_CLASS, u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, m_child.m_hWnd,
                               reinterpret_cast<HMENU>(3), nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    SetFocus(bare);
    press(VK_F3);
    EXPECT_EQ(m_log, (Log{"child", "parent", "top", "app"}));
}

} // namespace
} // namespace olza::test
