// The strip beside a program's screen: a tap on its REC or 測距 button acts on the strip but
// leaves the screen active with the focus where it was, so that keys and a script's tap by id
// still reach the screen, also for ids the strip uses too.

#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "libs/tslinkT/statusbar/statusbar_resource.h"

#include "platform/screen/script.h"
#include "platform/user/controls/controls.h"

#include <sstream>

namespace {

using olza::testkit::text_of;
using tsbar_test::run_for;
using tsbar_test::StatusBarTest;

// A program's screen over the work area: a field and a button with the strip's REC id.
class Screen {
public:
    Screen() {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = u"TsBarTestScreen";
            return RegisterClass(&wc) != 0;
        }();
        (void)registered;
        s_current = this;
        olza::register_standard_controls();
        m_hwnd = CreateWindowEx(0, u"TsBarTestScreen", u"screen", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                                480, 560, nullptr, nullptr, nullptr, nullptr);
        m_field = CreateWindowEx(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 40, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
        CreateWindowEx(0, u"Button", u"終了", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 400, 120, 50, m_hwnd,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SB_RECORD)), nullptr, nullptr);
        SetActiveWindow(m_hwnd);
        SetFocus(m_field);
    }
    ~Screen() {
        DestroyWindow(m_hwnd);
        s_current = nullptr;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    HWND hwnd() const { return m_hwnd; }
    HWND field() const { return m_field; }
    int clicks() const { return m_clicks; }

private:
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_COMMAND && LOWORD(wparam) == IDC_SB_RECORD && HIWORD(wparam) == BN_CLICKED &&
            s_current)
            ++s_current->m_clicks;
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    static inline Screen* s_current = nullptr;
    HWND m_hwnd = nullptr;
    HWND m_field = nullptr;
    int m_clicks = 0;
};

using StatusBarFocus = StatusBarTest;

TEST_F(StatusBarFocus, ATapOnTheStripLeavesTheScreenActiveWithItsFocus) {
    ASSERT_TRUE(ready());
    Screen screen;
    ASSERT_EQ(GetActiveWindow(), screen.hwnd());
    ASSERT_EQ(GetFocus(), screen.field());
    const struct {
        int button;
        int event;
    } taps[] = {{IDC_SB_RECORD, 41}, {IDC_SB_MEASURE, 40}};
    for (const auto& t : taps) {
        SCOPED_TRACE(t.button);
        view().clear();
        olza::testkit::tap(control(t.button));
        run_for(700);
        EXPECT_EQ(view().count(t.event), 1u) << "the strip's button acts";
        EXPECT_EQ(GetActiveWindow(), screen.hwnd());
        EXPECT_EQ(GetFocus(), screen.field());
    }
    TSLINKStopDist();
    run_for(300);
    // Keys still reach the screen's field.
    olza::testkit::type(u"12");
    EXPECT_EQ(text_of(screen.field()), u"12");
    // A script's tap by id reaches the screen's button, not the strip's of the same id.
    view().clear();
    std::istringstream script("tap-id " + std::to_string(IDC_SB_RECORD) + "\n");
    const olza::ScriptResult r = olza::run_script(script);
    EXPECT_TRUE(r.ok) << r.message;
    run_for(700);
    EXPECT_EQ(screen.clicks(), 1);
    EXPECT_EQ(view().count(41), 0u) << "the strip's REC was tapped";
}

} // namespace
