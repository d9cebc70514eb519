// Subclassing a control of another class and the notifications its parent reflects to it.
// The control here is a small window class of the test's own that notifies its parent the way
// the standard controls do; dialog_test.cpp repeats the essentials with a real "Edit".

#include "window_test.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wnd.h"

#include <mutex>

namespace olza::test {
namespace {

constexpr int kFieldId = 1001;
constexpr UINT WM_SEND_CHANGE = WM_USER + 1; // the control sends EN_CHANGE to its parent
constexpr UINT WM_ASK_COLOUR = WM_USER + 2;  // the control asks its parent for colours
constexpr UINT WM_PLAIN = WM_USER + 3;       // a message the control's own procedure answers

Log* g_control_log = nullptr;

LRESULT field_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SEND_CHANGE:
        return SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), EN_CHANGE),
                           reinterpret_cast<LPARAM>(hwnd));
    case WM_ASK_COLOUR: {
        HDC dc = GetDC(hwnd);
        LRESULT brush = SendMessage(GetParent(hwnd), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(hwnd));
        ReleaseDC(hwnd, dc);
        return brush;
    }
    case WM_PLAIN:
        if (g_control_log)
            g_control_log->push_back(line("field proc %d", static_cast<int>(wParam)));
        return 77;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void register_field_class() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = &field_proc;
        wc.lpszClassName = u"MfcTestField";
        RegisterClass(&wc);
    });
}

// The control's object: reflected EN_CHANGE and colours.
class Field : public CWnd {
public:
    explicit Field(Log& log) : m_log(log) {}

    bool m_eat_change = true; // ON_CONTROL_REFLECT_EX's answer
    HBRUSH m_brush = nullptr; // CtlColor's answer
    HWND m_seen_in_presubclass = nullptr;

protected:
    void PreSubclassWindow() override {
        m_seen_in_presubclass = m_hWnd;
        m_log.push_back("PreSubclassWindow");
    }
    BOOL OnChange() {
        m_log.push_back("field EN_CHANGE");
        return m_eat_change;
    }
    HBRUSH CtlColor(CDC* dc, UINT type) {
        m_log.push_back(line("field CtlColor %u %s", type, dc ? "dc" : "no dc"));
        return m_brush;
    }

    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Field, CWnd)
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChange)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class Form : public CWnd {
public:
    explicit Form(Log& log) : m_log(log) {}

protected:
    void OnFieldChange() { m_log.push_back("form EN_CHANGE"); }
    // The base handler first, so the field's own colours win when it has them.
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type) {
        HBRUSH brush = CWnd::OnCtlColor(dc, control, type);
        m_log.push_back(line("form OnCtlColor %u", type));
        return brush;
    }

    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Form, CWnd)
ON_EN_CHANGE(kFieldId, OnFieldChange)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class SubclassTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        register_field_class();
        g_control_log = &m_log;
        ASSERT_TRUE(
            m_form.CreateEx(0, nullptr, u"form", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        m_hfield = CreateWindowEx(0, u"MfcTestField", u"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20,
                                  m_form.m_hWnd, reinterpret_cast<HMENU>(kFieldId), nullptr, nullptr);
        ASSERT_NE(m_hfield, nullptr);
    }
    void TearDown() override {
        g_control_log = nullptr;
        MfcWindowTest::TearDown();
    }

    Log m_log;
    Form m_form{m_log};
    Field m_field{m_log};
    HWND m_hfield = nullptr;
};

TEST_F(SubclassTest, SubclassDlgItemTakesTheControlOverAndKeepsItsProcedureBehind) {
    ASSERT_TRUE(m_field.SubclassDlgItem(kFieldId, &m_form));
    EXPECT_EQ(m_log, Log{"PreSubclassWindow"});
    EXPECT_EQ(m_field.m_seen_in_presubclass, m_hfield);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLong(m_hfield, GWL_WNDPROC)), &AfxWndProc);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hfield), &m_field);

    // What the object's map leaves alone reaches the control's own procedure.
    m_log.clear();
    EXPECT_EQ(SendMessage(m_hfield, WM_PLAIN, 5, 0), 77);
    EXPECT_EQ(m_log, Log{"field proc 5"});

    // The same window cannot be taken twice, nor an id that is not there.
    Field another(m_log);
    EXPECT_FALSE(another.SubclassDlgItem(kFieldId, &m_form));
    EXPECT_FALSE(another.SubclassDlgItem(4711, &m_form));

    EXPECT_EQ(m_field.UnsubclassWindow(), m_hfield);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLong(m_hfield, GWL_WNDPROC)), &field_proc);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hfield), nullptr);
    EXPECT_EQ(m_field.m_hWnd, nullptr);
}

// The control's map sees its notification before the parent's map.
TEST_F(SubclassTest, ReflectedCommandReachesTheControlFirst) {
    struct Case {
        const char* what;
        bool subclassed;
        bool eat;
        Log expected;
    };
    const Case cases[] = {
        {"the control takes it", true, true, {"field EN_CHANGE"}},
        {"the control lets it go on", true, false, {"field EN_CHANGE", "form EN_CHANGE"}},
        {"no object for the control", false, false, {"form EN_CHANGE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.subclassed && m_field.m_hWnd == nullptr) {
            ASSERT_TRUE(m_field.SubclassDlgItem(kFieldId, &m_form));
        }
        if (!c.subclassed && m_field.m_hWnd != nullptr)
            m_field.UnsubclassWindow();
        m_field.m_eat_change = c.eat;
        m_log.clear();
        EXPECT_EQ(SendMessage(m_hfield, WM_SEND_CHANGE, 0, 0), 1);
        EXPECT_EQ(m_log, c.expected);
    }
}

TEST_F(SubclassTest, ReflectedColourWinsWhenTheControlGivesABrush) {
    ASSERT_TRUE(m_field.SubclassDlgItem(kFieldId, &m_form));
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 192));
    m_field.m_brush = yellow;
    m_log.clear();
    EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessage(m_hfield, WM_ASK_COLOUR, 0, 0)), yellow);
    EXPECT_EQ(m_log, (Log{"field CtlColor 1 dc", "form OnCtlColor 1"}));

    // No brush from the control: the parent's default processing answers.
    m_field.m_brush = nullptr;
    m_log.clear();
    EXPECT_NE(reinterpret_cast<HBRUSH>(SendMessage(m_hfield, WM_ASK_COLOUR, 0, 0)), yellow);
    EXPECT_EQ(m_log, (Log{"field CtlColor 1 dc", "form OnCtlColor 1"}));
    m_field.UnsubclassWindow();
    DeleteObject(yellow);
}

} // namespace
} // namespace olza::test
