// Creation and destruction order, stale handles, window longs, classes, the window tree.

#include "user_test.h"

#include <set>
#include <string>
#include <vector>

namespace olza::test {
namespace {

using WindowTest = UserTest;

// WS_VISIBLE is left out on purpose: each test adds it itself, because that is what makes creation
// also show and activate the window.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Each entry gives a message, its flags and then the wParam and lParam to match where the flags
// name them; an empty entry ends the table. The wParam 0 of WM_SETFOCUS means that no window had
// the focus before, which holds because SetUp starts from a fresh window layer.
const Msg create_visible_popup[] = {
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent | wparam, FALSE},
    {WM_CREATE, sent},
    {WM_SIZE, sent | wparam, SIZE_RESTORED},
    {WM_MOVE, sent},
    {WM_SHOWWINDOW, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGING, sent},
    {WM_WINDOWPOSCHANGED, sent},
    {WM_NCACTIVATE, sent | wparam, TRUE},
    {WM_ACTIVATE, sent | wparam, WA_ACTIVE},
    {WM_SETFOCUS, sent | wparam, 0},
    {},
};

// Only WM_PARENTNOTIFY carries the parent flag, since it goes to the window named by mark_parent;
// the rest go to the child. Its wParam packs WM_CREATE in the low word and the child's id, 7, in
// the high word. WM_MOVE gives the position inside the parent, (5, 6). No activation entries
// follow, in contrast to the pop-up's table.
const Msg create_visible_child[] = {
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent},
    {WM_CREATE, sent},
    {WM_SIZE, sent},
    {WM_MOVE, sent | lparam, 0, MAKELPARAM(5, 6)},
    {WM_PARENTNOTIFY, sent | parent | wparam, MAKEWPARAM(WM_CREATE, 7)},
    {WM_SHOWWINDOW, sent | wparam, TRUE},
    {WM_WINDOWPOSCHANGING, sent},
    {WM_WINDOWPOSCHANGED, sent},
    {},
};

// WM_PAINT counts as posted because it is taken from the queue, whereas the frame and background
// messages are sent directly, and only after it.
const Msg first_paint[] = {
    {WM_PAINT, posted},
    {WM_NCPAINT, sent},
    {WM_ERASEBKGND, sent},
    {},
};

// The active parent with the focus and one child: hidden, deactivated, focus removed, then
// WM_DESTROY top down and WM_NCDESTROY bottom up.
const Msg destroy_parent_and_child[] = {
    {WM_WINDOWPOSCHANGING, sent | parent},
    {WM_WINDOWPOSCHANGED, sent | parent},
    {WM_NCACTIVATE, sent | parent | wparam, FALSE},
    {WM_ACTIVATE, sent | parent | wparam, WA_INACTIVE},
    {WM_KILLFOCUS, sent | parent | wparam, 0},
    {WM_DESTROY, sent | parent},
    {WM_DESTROY, sent},
    {WM_NCDESTROY, sent},
    {WM_NCDESTROY, sent | parent},
    {},
};

// The first check runs before pump(), so everything in its table has to arrive while
// CreateWindowEx is still running. Painting must wait for the message loop.
TEST_F(WindowTest, CreateVisiblePopupSendsCreationShowAndActivation) {
    HWND h = make(kPopup | WS_VISIBLE, RECT{10, 20, 210, 170});
    ASSERT_NE(h, nullptr);
    ok_sequence(create_visible_popup, "create visible popup");
    pump();
    ok_sequence(first_paint, "first paint");
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
}

// The parent is created, painted and then cleared from the log first, so its own creation and
// activation messages can't mix with the child's sequence.
TEST_F(WindowTest, CreateVisibleChildNotifiesParentBeforeShowing) {
    HWND p = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    pump();
    MessageLog::get().clear();
    MessageLog::get().mark_parent(p);
    // make() takes edges and not a size, so this is a child of 45 x 54 at (5, 6). The position and
    // the id 7 come back in the expected WM_MOVE and WM_PARENTNOTIFY.
    HWND c = make(WS_CHILD | WS_VISIBLE, RECT{5, 6, 50, 60}, p, 0, 7);
    ASSERT_NE(c, nullptr);
    ok_sequence(create_visible_child, "create visible child");
}

// Pumping before the log is cleared gets the pending paints out of the way, so that the log holds
// only what DestroyWindow causes. Only the parent is passed to it; the child has to go along.
TEST_F(WindowTest, DestroyOrderParentThenChildrenAndBackUp) {
    HWND p = make(kPopup | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND c = make(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, p, 0, 1);
    pump();
    MessageLog::get().clear();
    MessageLog::get().mark_parent(p);
    EXPECT_TRUE(DestroyWindow(p));
    ok_sequence(destroy_parent_and_child, "destroy parent");
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c));
    // The destroyed parent was the only top-level window, so nothing is left to take over the
    // activation or the focus.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

// With WS_POPUP the parent argument of make() names an owner, not a parent. Both windows stay
// hidden and inactive, so no hiding or deactivation messages come before the destruction.
TEST_F(WindowTest, OwnedWindowsAreDestroyedBeforeTheirOwner) {
    HWND owner = make(WS_POPUP, RECT{0, 0, 100, 100});
    HWND owned = make(WS_POPUP, RECT{0, 0, 50, 50}, owner);
    MessageLog::get().clear();
    MessageLog::get().only({owner, owned});
    MessageLog::get().mark_parent(owner); // "parent" marks the owner's entries here
    DestroyWindow(owner);
    // The owned window is finished completely, WM_NCDESTROY included, before its owner gets
    // WM_DESTROY. A child's messages are instead nested between the two of its parent, as in
    // destroy_parent_and_child.
    static const Msg expected[] = {
        {WM_DESTROY, sent},
        {WM_NCDESTROY, sent},
        {WM_DESTROY, sent | parent},
        {WM_NCDESTROY, sent | parent},
        {},
    };
    ok_sequence(expected, "destroy owner");
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowTest, FailedCreationCleansUp) {
    // `answer` is what the hook returns for the `failing` message, and `sequence` is the full list
    // of messages the window may then get. A refusal at WM_NCCREATE skips WM_DESTROY; one at
    // WM_CREATE gets both destruction messages.
    struct Case {
        const char* name;
        UINT failing;
        LRESULT answer;
        std::vector<UINT> sequence;
    } cases[] = {
        {"WM_NCCREATE FALSE", WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {"WM_CREATE -1", WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog::get().clear();
        // Returning false lets a message take its normal way, so creation runs undisturbed up to
        // the one message that this case refuses.
        set_hook([&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
            if (m != c.failing)
                return false;
            r = c.answer;
            return true;
        });
        // WS_VISIBLE is asked for, yet neither sequence has a WM_SHOWWINDOW: creation must give up
        // before it shows the window.
        EXPECT_EQ(make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}), nullptr);
        std::vector<UINT> got;
        for (const Logged& l : MessageLog::get().entries())
            got.push_back(l.message);
        EXPECT_EQ(got, c.sequence);
        // The hook refers to locals of this test, so it must not stay installed after they are
        // gone.
        set_hook({});
    }
    // This test keeps no window of its own, so a single call of the callback is already a failure.
    // Returning TRUE goes on with the enumeration, so every leftover is reported.
    EnumWindows(
        [](HWND, LPARAM) -> BOOL {
            ADD_FAILURE() << "a failed window was left behind";
            return TRUE;
        },
        0);
}

TEST_F(WindowTest, CreationErrors) {
    // A marker that differs from the expected codes shows that the failing call itself set the
    // error, and that it isn't a value left by an earlier call.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(
        CreateWindowEx(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(make(WS_CHILD, RECT{0, 0, 1, 1}, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
}

// Every call on a destroyed window fails cleanly with ERROR_INVALID_WINDOW_HANDLE.
TEST_F(WindowTest, StaleHandleGivesInvalidWindowHandleNeverACrash) {
    // The handle's value is kept after the destruction, so the calls below get a handle that was
    // once valid, not a null one.
    HWND h = make(kPopup | WS_VISIBLE, RECT{0, 0, 100, 100});
    PostMessage(h, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(h));
    EXPECT_FALSE(IsWindow(h));

    RECT r;
    POINT pt{1, 1};
    char16_t text[16];
    // The failure value differs from call to call (0, FALSE or nullptr), so each entry turns its
    // own into true. The shared r, pt and text are mere places for output and are not checked.
    struct Case {
        const char* call;
        std::function<bool()> failed;
    } cases[] = {
        {"GetWindowLong", [&] { return GetWindowLong(h, GWL_STYLE) == 0; }},
        {"SetWindowLong", [&] { return SetWindowLong(h, GWL_USERDATA, 5) == 0; }},
        {"SetWindowPos", [&] { return !SetWindowPos(h, nullptr, 1, 1, 5, 5, SWP_NOZORDER); }},
        {"MoveWindow", [&] { return !MoveWindow(h, 1, 1, 5, 5, TRUE); }},
        {"ShowWindow", [&] { return !ShowWindow(h, SW_SHOW); }},
        {"SendMessage", [&] { return SendMessage(h, WM_USER, 0, 0) == 0; }},
        {"PostMessage", [&] { return !PostMessage(h, WM_USER, 0, 0); }},
        {"DestroyWindow", [&] { return !DestroyWindow(h); }},
        {"GetWindowRect", [&] { return !GetWindowRect(h, &r); }},
        {"GetClientRect", [&] { return !GetClientRect(h, &r); }},
        {"ClientToScreen", [&] { return !ClientToScreen(h, &pt); }},
        {"SetWindowText", [&] { return !SetWindowText(h, u"x"); }},
        {"GetWindowText", [&] { return GetWindowText(h, text, 16) == 0; }},
        {"GetClassName", [&] { return GetClassName(h, text, 16) == 0; }},
        {"EnableWindow", [&] { return !EnableWindow(h, FALSE); }},
        {"SetFocus", [&] { return SetFocus(h) == nullptr; }},
        {"InvalidateRect", [&] { return !InvalidateRect(h, nullptr, TRUE); }},
        {"GetDC", [&] { return GetDC(h) == nullptr; }},
        {"SetTimer", [&] { return SetTimer(h, 1, 10, nullptr) == 0; }},
        {"GetParent", [&] { return GetParent(h) == nullptr; }},
        {"SetCapture", [&] { return SetCapture(h) == nullptr; }},
        {"RegisterHotKey", [&] { return !RegisterHotKey(h, 1, 0, VK_F9); }},
        {"MapWindowPoints", [&] { return MapWindowPoints(h, nullptr, &pt, 1) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Needed in each round: every call should leave the same code, so one that forgot to set
        // it would otherwise pass on its predecessor's.
        SetLastError(0xdeadbeef);
        EXPECT_TRUE(c.failed());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
    // The message posted before the destruction is still taken, and dispatching it fails.
    MSG m;
    // The range from WM_USER to WM_USER takes just that message. The PostMessage tried in the
    // table failed, so the one found here dates from before the destruction.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(DispatchMessage(&m), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// Each window is destroyed before the next is made, which would bring out a reused value at once.
// The set keeps the old handles, and insert().second is false for a duplicate.
TEST_F(WindowTest, HandleValuesAreNeverReused) {
    std::set<HWND> seen;
    for (int i = 0; i < 50; ++i) {
        HWND h = make(WS_POPUP, RECT{0, 0, 1, 1});
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(seen.insert(h).second);
        DestroyWindow(h);
    }
}

// A handler may destroy its own window: the call returns normally and the handle is stale at
// once, also inside the handler.
TEST_F(WindowTest, WindowDestroysItselfFromItsOwnHandler) {
    HWND h = make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    bool stale_inside = false;
    set_hook([&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_USER)
            return false;
        DestroyWindow(hwnd);
        stale_inside = !IsWindow(hwnd) && GetWindowLong(hwnd, GWL_STYLE) == 0;
        // The result has to reach the SendMessage caller even though the window that produced it
        // no longer exists.
        r = 42;
        return true;
    });
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 42);
    EXPECT_TRUE(stale_inside);
    EXPECT_FALSE(IsWindow(h));
    // A message with no window goes to the thread's own queue. pump() giving 1 shows that the
    // queue still works and that the destroyed window, visible but never painted, left nothing in
    // it.
    PostMessage(nullptr, WM_APP, 0, 0);
    EXPECT_EQ(pump(), 1u);
}

TEST_F(WindowTest, WindowLongs) {
    HWND h = make(WS_POPUP | WS_CAPTION, RECT{0, 0, 100, 100}, nullptr, WS_EX_CAPTIONOKBTN, 0);
    // The caption OK button is the sign bit, so the device's LONG is negative.
    EXPECT_LT(GetWindowLong(h, GWL_EXSTYLE), 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)), WS_EX_CAPTIONOKBTN);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)), WS_POPUP | WS_CAPTION);

    // Each 4-byte offset of the extra bytes holds a pointer of its own.
    int a = 0, b = 0, c = 0;
    // All three values are written before the first is read back, so a pointer wider than 4 bytes
    // that spilled into the next offset would be noticed.
    EXPECT_EQ(SetWindowLong(h, 0, reinterpret_cast<LONG_PTR>(&a)), 0);
    SetWindowLong(h, 4, reinterpret_cast<LONG_PTR>(&b));
    SetWindowLong(h, 8, reinterpret_cast<LONG_PTR>(&c));
    EXPECT_EQ(GetWindowLong(h, 0), reinterpret_cast<LONG_PTR>(&a));
    EXPECT_EQ(GetWindowLong(h, 4), reinterpret_cast<LONG_PTR>(&b));
    EXPECT_EQ(GetWindowLong(h, 8), reinterpret_cast<LONG_PTR>(&c));
    // With 0, 4 and 8 in use, 12 lies past the end, 2 is not a multiple of 4, and -100 is no known
    // negative index.
    for (int bad : {12, 2, -100}) {
        SCOPED_TRACE(bad);
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetWindowLong(h, bad), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    }
    // A previous value of 0 is told from failure by the last error.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SetWindowLong(h, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&a)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetWindowLong(h, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&a));
}

TEST_F(WindowTest, StyleChangeSendsChangingAndChanged) {
    HWND h = make(WS_POPUP | WS_CAPTION, RECT{0, 0, 100, 100});
    MessageLog::get().clear();
    // WS_EX_CAPTIONOKBTN is the sign bit, so the cast to LONG makes the new value negative. The
    // old value is 0 because make() passes no extended style by default.
    LONG_PTR old = SetWindowLong(h, GWL_EXSTYLE, static_cast<LONG>(WS_EX_CAPTIONOKBTN));
    EXPECT_EQ(old, 0);
    static const Msg expected[] = {
        {WM_STYLECHANGING, sent | wparam, static_cast<WPARAM>(static_cast<intptr_t>(GWL_EXSTYLE))},
        {WM_STYLECHANGED, sent | wparam, static_cast<WPARAM>(static_cast<intptr_t>(GWL_EXSTYLE))},
        {},
    };
    ok_sequence(expected, "add the caption OK button");
    EXPECT_LT(GetWindowLong(h, GWL_EXSTYLE), 0);
}

// Subclassing through GWL_WNDPROC, with CallWindowProc to the previous procedure.
WNDPROC g_previous = nullptr;
int g_subclass_calls = 0;
// Adds 7 to the previous procedure's answer for WM_USER + 5 only, so a result of 7 proves that
// both procedures ran and the earlier one gave 0. g_previous must be set before a message gets
// here.
LRESULT subclass_proc(HWND hwnd, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_USER + 5) {
        ++g_subclass_calls;
        return 7 + CallWindowProc(g_previous, hwnd, m, wp, lp);
    }
    return CallWindowProc(g_previous, hwnd, m, wp, lp);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureLong) {
    HWND h = make(WS_POPUP, RECT{0, 0, 10, 10});
    // SetWindowLong returns the value it replaces, here the old window procedure, which
    // subclass_proc needs for passing messages on.
    g_previous =
        reinterpret_cast<WNDPROC>(SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
    EXPECT_EQ(g_previous, &log_proc);
    g_subclass_calls = 0;
    MessageLog::get().clear();
    EXPECT_EQ(SendMessage(h, WM_USER + 5, 0, 0), 7);
    EXPECT_EQ(g_subclass_calls, 1);
    ASSERT_EQ(MessageLog::get().entries().size(), 1u); // the original procedure still saw it
}

TEST_F(WindowTest, ClassRegistrationRules) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"ClassRulesTest";
    ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);
    // The same structure is registered again with nothing changed but the case of the name, so the
    // refusal can only come from the name.
    wc.lpszClassName = u"CLASSRULESTEST"; // names compare without case
    SetLastError(0xdeadbeef);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    HWND h =
        CreateWindowEx(0, u"classrulestest", u"t", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    char16_t name[64];
    // The length leaves out the terminator, and the spelling is that of the registration, not the
    // lower-case one given to CreateWindowEx.
    EXPECT_EQ(GetClassName(h, name, 64), 14);
    EXPECT_EQ(std::u16string(name), u"ClassRulesTest");
    EXPECT_EQ(GetClassName(h, name, 6), 5); // cut to fit, terminated
    EXPECT_EQ(std::u16string(name), u"Class");
    SetLastError(0xdeadbeef);
    // A class can't be removed while a window of it exists, so the same call succeeds only after
    // DestroyWindow below.
    EXPECT_FALSE(UnregisterClass(u"ClassRulesTest", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass(u"ClassRulesTest", nullptr));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(UnregisterClass(u"ClassRulesTest", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
}

TEST_F(WindowTest, ParentChildAndOwnerLinks) {
    HWND top = make(WS_POPUP, RECT{0, 0, 200, 200});
    HWND a = make(WS_CHILD, RECT{0, 0, 10, 10}, top, 0, 101);
    HWND b = make(WS_CHILD, RECT{0, 0, 10, 10}, top, 0, 102);
    HWND a1 = make(WS_CHILD, RECT{0, 0, 5, 5}, a, 0, 103);
    // The owner given is a child window, so the link moves up to its top-level window: GW_OWNER
    // gives top, not a.
    HWND popup = make(WS_POPUP, RECT{0, 0, 5, 5}, a); // owned by a's top-level window
    HWND overlapped = make(WS_CAPTION, RECT{0, 0, 100, 100}, top);

    // The first child created is the first in z-order, as dialog controls are.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetParent(a1), a);
    EXPECT_EQ(GetParent(popup), top); // the owner of a pop-up
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    // GetParent reports an owner only for a pop-up. This window has neither WS_POPUP nor WS_CHILD,
    // so its owner shows only through GW_OWNER.
    EXPECT_EQ(GetParent(overlapped), nullptr);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), top);
    EXPECT_TRUE(IsChild(top, a1));
    EXPECT_FALSE(IsChild(top, popup));
    EXPECT_FALSE(IsChild(a, b));
    EXPECT_EQ(GetDlgItem(top, 102), b);
    EXPECT_EQ(GetDlgItem(top, 103), nullptr); // direct children only
    EXPECT_EQ(GetDlgCtrlID(a1), 103);

    std::vector<HWND> order;
    // The callback can't capture, so the vector travels through the LPARAM. The walk goes depth
    // first, with a's child a1 before a's sibling b, and leaves out the two owned windows.
    EnumChildWindows(
        top,
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    EXPECT_EQ(order, (std::vector<HWND>{a, a1, b}));
}

TEST_F(WindowTest, FindWindowEnumWindowsAndTexts) {
    HWND first = make(WS_POPUP, RECT{0, 0, 5, 5}, nullptr, 0, 0, kLogClass, u"olza");
    HWND second = make(WS_POPUP, RECT{0, 0, 5, 5}, nullptr, 0, 0, kPlainClass, u"Other");
    // New top-level windows go on top.
    std::vector<HWND> order;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    EXPECT_EQ(order, (std::vector<HWND>{second, first}));
    EXPECT_EQ(FindWindow(nullptr, u"OLZA"), first);
    EXPECT_EQ(FindWindow(u"logplain", nullptr), second);
    // When both are given, class and title must match the same window. The one of kPlainClass is
    // titled "Other", so nothing is found.
    EXPECT_EQ(FindWindow(kPlainClass, u"olza"), nullptr);

    char16_t buf[8];
    EXPECT_TRUE(SetWindowText(first, u"a long title"));
    EXPECT_EQ(GetWindowTextLength(first), 12);
    // The size 8 counts the terminator, so 7 of the 12 characters fit, the last being the space
    // after "long".
    EXPECT_EQ(GetWindowText(first, buf, 8), 7);
    EXPECT_EQ(std::u16string(buf), u"a long ");
    // Another thread reads the stored text without waiting for this one.
    int from_worker = -1;
    // This thread is blocked in join() and can't answer messages, so a read that had to ask it for
    // the text would hang. The join also makes from_worker ready to be read.
    std::thread([&] { from_worker = GetWindowText(first, buf, 8); }).join();
    EXPECT_EQ(from_worker, 7);
}

} // namespace
} // namespace olza::test
