// Message maps: which handler a message reaches, with which cracked arguments and result;
// lookup through the base class's map; commands and notifications; the window's life around
// its object.

#include "window_test.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/wnd.h"

namespace olza::test {
namespace {

// Sends real window messages to small CWnd classes and compares the text log their handlers write
// with the expected lines. Recorder's map covers window messages, commands, command ranges and
// notifications, and Derived replaces one entry and adds another to show how the lookup falls
// back. The remaining tests cover a refused creation, the link between handles and objects, and
// the order of events when a window and its object go away. The log belongs to the fixture and the
// windows hold a reference to it, so it can still be written while they are destroyed.
constexpr UINT WM_PRIVATE = WM_USER + 100;

class Recorder : public CWnd {
public:
    explicit Recorder(Log& log) : m_log(log) {}

    // Stored so the test can compare addresses and see that the sender's own header arrived; it is
    // valid as long as that header lives.
    NMHDR* m_last_notify = nullptr;

protected:
    Log& m_log;

    // The result decides whether creation goes on: -1 would fail it, so the base class's answer is
    // passed through.
    int OnCreate(LPCREATESTRUCT cs) {
        m_log.push_back(line("OnCreate %d,%d", cs->cx, cs->cy));
        return CWnd::OnCreate(cs);
    }
    void OnTimer(UINT_PTR id) { m_log.push_back(line("OnTimer %d", static_cast<int>(id))); }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) {
        m_log.push_back(line("OnKeyDown %u %u %u", ch, repeat, flags));
    }
    void OnChar(UINT ch, UINT repeat, UINT flags) {
        m_log.push_back(line("OnChar %u %u %u", ch, repeat, flags));
    }
    void OnLButtonDown(UINT flags, CPoint p) {
        m_log.push_back(line("OnLButtonDown %u %d,%d", flags, p.x, p.y));
    }
    void OnSize(UINT type, int cx, int cy) { m_log.push_back(line("OnSize %u %d %d", type, cx, cy)); }
    void OnSetFocus(CWnd* old) {
        m_log.push_back(line("OnSetFocus %s", old ? "from a window" : "from nowhere"));
        CWnd::OnSetFocus(old);
    }
    // The returned brush becomes the result of the message. The type is the message's distance
    // from WM_CTLCOLORMSGBOX, so WM_CTLCOLOREDIT arrives as 1, WM_CTLCOLORDLG as 4 and
    // WM_CTLCOLORSTATIC as 6.
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type) {
        m_log.push_back(
            line("OnCtlColor %u %s %s", type, dc ? "dc" : "no dc", control ? "control" : "no control"));
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    // TRUE tells the sender that the background is done, so the base class is not called.
    BOOL OnEraseBkgnd(CDC* dc) {
        m_log.push_back(line("OnEraseBkgnd %s", dc ? "dc" : "no dc"));
        return TRUE;
    }
    LRESULT OnPrivate(WPARAM wp, LPARAM lp) {
        m_log.push_back(line("OnPrivate %d %d", static_cast<int>(wp), static_cast<int>(lp)));
        return static_cast<LRESULT>(wp + lp);
    }
    void OnOK() { m_log.push_back("OnOK"); }
    // Takes the id because one entry serves the whole range 1000 to 1009 and the handler could not
    // tell the commands apart otherwise.
    void OnDigit(UINT id) { m_log.push_back(line("OnDigit %u", id)); }
    void OnNameChange() { m_log.push_back("OnNameChange"); }
    // A notification handler answers through result, not a return value; the 55 written here is
    // what the sender's SendMessage returns.
    void OnListClick(NMHDR* header, LRESULT* result) {
        m_log.push_back(line("OnListClick %d", static_cast<int>(header->idFrom)));
        m_last_notify = header;
        *result = 55;
    }
    void OnDestroy() {
        m_log.push_back("OnDestroy");
        CWnd::OnDestroy();
    }

    DECLARE_MESSAGE_MAP()
};

// Commands match on id and notification code together. ON_COMMAND and the range entry stand for
// code 0, so id 1010 with code 0 finds nothing, while the same id with EN_CHANGE reaches
// OnNameChange.
BEGIN_MESSAGE_MAP(Recorder, CWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(WM_PRIVATE, OnPrivate)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND_RANGE(1000, 1009, OnDigit)
ON_EN_CHANGE(1010, OnNameChange)
ON_NOTIFY(NM_CLICK, 1011, OnListClick)
END_MESSAGE_MAP()

// Overrides one handler and adds a command; everything else comes from Recorder's map.
class Derived : public Recorder {
public:
    using Recorder::Recorder;

protected:
    // Hides Recorder::OnTimer rather than overriding it, as that one is not virtual. It runs
    // because Derived's map has its own timer entry, which is found first.
    void OnTimer(UINT_PTR id) { m_log.push_back(line("Derived::OnTimer %d", static_cast<int>(id))); }
    void OnApply() { m_log.push_back("Derived::OnApply"); }

    DECLARE_MESSAGE_MAP()
};

// The second name is where the lookup continues. With CWnd here, Recorder's entries would be
// skipped and OnOK and OnPrivate would no longer be reached.
BEGIN_MESSAGE_MAP(Derived, Recorder)
ON_WM_TIMER()
ON_COMMAND(1020, OnApply)
END_MESSAGE_MAP()

class MessageMapTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        m_plain =
            CreateWindowEx(0, AFX_WND_CLASS, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // Destroyed before the base class tears down, the reverse of the order in SetUp.
        DestroyWindow(m_plain);
        MfcWindowTest::TearDown();
    }

    Log m_log;
    HWND m_plain = nullptr; // a window nobody attached, as a control or a DC owner
};

// AFX_WND_CLASS is registered by the first CreateEx.
TEST_F(MessageMapTest, HandlersGetCrackedArgumentsAndAnswer) {
    Recorder wnd(m_log);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"recorder", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr));
    // WM_CREATE comes before the first WM_SIZE. A plain popup has no frame, so the client size
    // equals the 120 x 80 asked for; the leading 0 is SIZE_RESTORED.
    EXPECT_EQ(m_log, (Log{"OnCreate 120,80", "OnSize 0 120 80"}));
    HDC dc = ::GetDC(m_plain);
    // In order: sending window, control id, notification code. The id matches the one given to
    // ON_NOTIFY.
    NMHDR header{m_plain, 1011, NM_CLICK};

    struct Case {
        const char* what;
        UINT message;
        WPARAM wp;
        LPARAM lp;
        const char* logged; // nullptr: no handler runs
        LRESULT result;
    };
    const LRESULT black = reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
    // Packed values show the cracking: MAKELPARAM(3, 0x14B) splits into repeat 3 and flags 331,
    // and an x of -5 has to be read as a signed word, or it would log 65531. Handled commands
    // answer 1 and unhandled ones 0.
    const Case cases[] = {
        {"timer id", WM_TIMER, 7, 0, "OnTimer 7", 0},
        {"key with repeat count and flags", WM_KEYDOWN, VK_LEFT, MAKELPARAM(3, 0x14B), "OnKeyDown 37 3 331",
         0},
        {"character", WM_CHAR, u'x', MAKELPARAM(1, 0), "OnChar 120 1 0", 0},
        {"stylus with negative x", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 12), "OnLButtonDown 1 -5,12",
         0},
        {"size", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(200, 100), "OnSize 2 200 100", 0},
        {"focus from nowhere", WM_SETFOCUS, 0, 0, "OnSetFocus from nowhere", 0},
        {"edit colour", WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_plain),
         "OnCtlColor 1 dc control", black},
        {"static colour", WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_plain),
         "OnCtlColor 6 dc control", black},
        {"dialog colour", WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_plain),
         "OnCtlColor 4 dc control", black},
        {"erase", WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, "OnEraseBkgnd dc", TRUE},
        {"private message", WM_PRIVATE, 11, 22, "OnPrivate 11 22", 33},
        {"OK command", WM_COMMAND, MAKEWPARAM(IDOK, 0), 0, "OnOK", 1},
        {"first of a range", WM_COMMAND, MAKEWPARAM(1000, 0), 0, "OnDigit 1000", 1},
        {"last of a range", WM_COMMAND, MAKEWPARAM(1009, 0), 0, "OnDigit 1009", 1},
        {"past the range", WM_COMMAND, MAKEWPARAM(1010, 0), 0, nullptr, 0},
        {"edit change", WM_COMMAND, MAKEWPARAM(1010, EN_CHANGE), reinterpret_cast<LPARAM>(m_plain),
         "OnNameChange", 1},
        {"other code of the edit", WM_COMMAND, MAKEWPARAM(1010, EN_UPDATE), reinterpret_cast<LPARAM>(m_plain),
         nullptr, 0},
        {"notification", WM_NOTIFY, 1011, reinterpret_cast<LPARAM>(&header), "OnListClick 1011", 55},
        {"message without an entry", WM_USER + 5, 1, 2, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so the comparison sees the lines of this case alone, which also catches a
        // handler running twice.
        m_log.clear();
        // SendMessage returns after the handler has finished, so the log can be checked without
        // pumping messages.
        EXPECT_EQ(::SendMessage(wnd.m_hWnd, c.message, c.wp, c.lp), c.result);
        EXPECT_EQ(m_log, c.logged ? Log{c.logged} : Log{});
    }
    EXPECT_EQ(wnd.m_last_notify, &header);
    ::ReleaseDC(m_plain, dc);
    m_log.clear();
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(m_log, Log{"OnDestroy"});
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(MessageMapTest, LookupWalksFromTheDerivedMapToTheBase) {
    Derived wnd(m_log);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    struct Case {
        UINT message;
        WPARAM wp;
        const char* logged;
    };
    // The timer and command 1020 are found in Derived's own map; IDOK and the private message are
    // not there and fall through to Recorder's. With lp 0 the private message logs "4 0".
    const Case cases[] = {
        {WM_TIMER, 3, "Derived::OnTimer 3"},
        {WM_COMMAND, MAKEWPARAM(1020, 0), "Derived::OnApply"},
        {WM_COMMAND, MAKEWPARAM(IDOK, 0), "OnOK"},
        {WM_PRIVATE, 4, "OnPrivate 4 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        m_log.clear();
        ::SendMessage(wnd.m_hWnd, c.message, c.wp, 0);
        // One exact entry also proves that the base handler does not run after the derived one.
        EXPECT_EQ(m_log, Log{c.logged});
    }
}

class FailingCreate : public CWnd {
public:
    bool m_post_nc_destroy = false;

protected:
    // Refuses the window: -1 from WM_CREATE makes the system destroy it and the creation call
    // fail.
    int OnCreate(LPCREATESTRUCT) { return -1; }
    void PostNcDestroy() override { m_post_nc_destroy = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingCreate, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, OnCreateReturningMinusOneFailsTheCreation) {
    FailingCreate wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, u"failing", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // PostNcDestroy runs even though CreateEx failed, so clean-up placed there also happens for a
    // window that was refused.
    EXPECT_TRUE(wnd.m_post_nc_destroy);
    EXPECT_EQ(FindWindow(AFX_WND_CLASS, u"failing"), nullptr);
}

// Temporary wrappers for windows nobody attached; the permanent object for attached ones.
TEST_F(MessageMapTest, FromHandleGivesThePermanentObjectOrATemporaryOne) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandle(owner.m_hWnd), &owner);
    EXPECT_EQ(CWnd::FromHandlePermanent(owner.m_hWnd), &owner);

    CWnd* temp = CWnd::FromHandle(m_plain);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, m_plain);
    // Asking again for the same handle gives the same temporary, which is why the count below is 1
    // after two calls.
    EXPECT_EQ(CWnd::FromHandle(m_plain), temp);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_plain), nullptr);
    EXPECT_EQ(mfc_detail::temp_wnd_count(), 1u);
    // Deletes the temporaries, so temp must not be used from here on; the window behind it stays.
    mfc_delete_temp_maps();
    EXPECT_EQ(mfc_detail::temp_wnd_count(), 0u);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    // One object per window: a second attach fails, Detach lets go without destroying.
    CWnd second;
    EXPECT_FALSE(second.Attach(owner.m_hWnd));
    HWND h = owner.Detach();
    EXPECT_TRUE(second.Attach(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &second);
    // Detached again so that second's destructor leaves the window alone. From here the test owns
    // the handle and destroys it itself.
    EXPECT_EQ(second.Detach(), h);
    EXPECT_TRUE(IsWindow(h));
    DestroyWindow(h);
}

class Page : public CWnd {
public:
    explicit Page(Log& log) : m_log(log) {}
    ~Page() override { m_log.push_back("~Page"); }

protected:
    void OnDestroy() {
        m_log.push_back("OnDestroy");
        CWnd::OnDestroy();
    }
    // Leaves the object alone: the test holds it in a unique_ptr, and deleting it here would free
    // it twice.
    void PostNcDestroy() override { m_log.push_back("PostNcDestroy"); }
    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Page, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

// Screens destroy a page's window and delete the page right after; a page deleted with its
// window still there takes the window with it.
TEST_F(MessageMapTest, ObjectsDeletedAfterOrWithTheirWindow) {
    auto page = std::make_unique<Page>(m_log);
    ASSERT_TRUE(page->CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    // Copied because the object's own handle is null once the window is destroyed, and the test
    // still has to ask about the window.
    HWND h = page->m_hWnd;
    page->DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(page->m_hWnd, nullptr);
    page.reset();
    // The window is completely finished, PostNcDestroy included, before the object's destructor
    // starts.
    EXPECT_EQ(m_log, (Log{"OnDestroy", "PostNcDestroy", "~Page"}));

    m_log.clear();
    page = std::make_unique<Page>(m_log);
    ASSERT_TRUE(page->CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    h = page->m_hWnd;
    // Deletes the object while its window exists. ~Page logs first, then the base destructor
    // destroys the window and drops the handle's link to the object.
    page.reset();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    // The derived part is gone by the time ~CWnd destroys the window.
    EXPECT_EQ(m_log, Log{"~Page"});
}

} // namespace
} // namespace olza::test
