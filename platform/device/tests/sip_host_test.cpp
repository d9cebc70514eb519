// The panel host with real input methods: the test library siptestim registered in the device's
// registry, loaded through COM, shown, typing into a focused edit box; switching methods, a
// method that cannot be loaded, and a device with no method at all.

#include "platform/device/tests/sip_test_im.h"

#include "platform/com/com_api.h"
#include "platform/core/constants.h"
#include "platform/device/sip.h"
#include "platform/device/sip_callback.h"
#include "platform/device/sip_com.h"
#include "platform/device/sip_host.h"
#include "platform/device/sip_panel.h"
#include "platform/device/sip_testing.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/edit.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace olza::test {
namespace {

// Registered with a name and no server: listed, never loaded.
constexpr CLSID kBroken = {0x5B1C0A11, 0x7E42, 0x4B6D, {0x9A, 0x3E, 0x0C, 0x2F, 0x6D, 0x8E, 0x1A, 0x0F}};

// A and B name the same server, so one library serves both methods and keeps one log of their
// calls. Their window colours and the letters they type tell them apart.
const SipMethod kMethodA{u"Test A", kTestImA, kTestImServer};
const SipMethod kMethodB{u"Test B", kTestImB, kTestImServer};
const SipMethod kMethodBroken{u"Broken", kBroken};

// Passes every message on, so the application window adds no handling of its own to focus,
// activation or keys.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

RECT window_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// Compares edge by edge with EXPECT, so a failure names the wrong edge and the other edges are
// still checked.
void expect_rect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// The panel's children of the test method's class.
std::vector<HWND> method_windows(HWND panel) {
    std::vector<HWND> found;
    // GW_CHILD gives the first direct child and GW_HWNDNEXT its siblings in turn. Windows nested
    // deeper are not looked at.
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t name[64] = {};
        GetClassName(child, name, 64);
        if (std::u16string(name) == kTestImPanelClass)
            found.push_back(child);
    }
    return found;
}

// cbSize has to be filled in before the call, since SipGetInfo refuses a record whose size does
// not match. The rest starts at zero.
SIPINFO info_now() {
    SIPINFO info{};
    info.cbSize = sizeof(info);
    EXPECT_TRUE(SipGetInfo(&info));
    return info;
}

CLSID current_method() {
    CLSID clsid{};
    EXPECT_TRUE(SipGetCurrentIM(&clsid));
    return clsid;
}

// The library's own answers, asked through a reference of the test's.
class TestLibrary {
public:
    // This takes a reference of its own, so the library and its log stay in memory after the host
    // has let its methods go. Without it the questions asked after a stop could meet an unloaded
    // module.
    TestLibrary() : m_module(LoadLibrary(u"siptestim.dll")) {}
    ~TestLibrary() {
        if (m_module)
            FreeLibrary(m_module);
    }
    // A copy would hold the same module handle without a reference behind it, and the two
    // destructors would free one reference twice.
    TestLibrary(const TestLibrary&) = delete;
    TestLibrary& operator=(const TestLibrary&) = delete;

    bool loaded() const { return m_module != nullptr; }
    // The IInputMethod calls since the last look.
    std::string events() const {
        auto take =
            reinterpret_cast<SipTestImTakeEventsProc>(GetProcAddress(m_module, "SipTestImTakeEvents"));
        if (!take)
            return "no log";
        // The first call, with no buffer, only asks for the length, and one more character leaves
        // room for the terminator. The second call fills the buffer and its result trims it again:
        // "A:Showing\n" is 10 characters, read into 11 and cut back to 10.
        std::string text(take(nullptr, 0) + 1, '\0');
        text.resize(take(text.data(), text.size()));
        return text;
    }
    // S_OK means no object of the library is still held, S_FALSE that one is. E_FAIL, for a
    // missing export, equals neither, so the expectations on both answers fail with it.
    HRESULT can_unload_now() const {
        auto can = reinterpret_cast<DllCanUnloadNowProc>(GetProcAddress(m_module, "DllCanUnloadNow"));
        return can ? can() : E_FAIL;
    }

private:
    HMODULE m_module;
};

class SipHostTest : public testkit::ScreenTest {
protected:
    // Leaves the host stopped: a test installs its methods and starts the host itself, in the
    // order it wants to examine.
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(m_library.loaded());
        // Reading the log empties it, so the result is dropped on purpose and the test's first
        // comparison starts from nothing.
        m_library.events();
        sip_reset_for_tests();
        WNDCLASS existing{};
        // A window class outlives the test that registered it, and registering the name again
        // would fail, so only the first test in the process does it.
        if (!GetClassInfo(nullptr, u"SipHostTestApp", &existing)) {
            WNDCLASS wc{};
            wc.lpfnWndProc = plain_proc;
            wc.lpszClassName = u"SipHostTestApp";
            RegisterClass(&wc);
        }
    }
    void TearDown() override {
        // The host stops first, because the check after it asks whether all methods were released.
        // The call also runs after tests that stopped the host themselves or did not start it, so
        // it has to accept both.
        stop_input_panel_host();
        EXPECT_EQ(m_library.can_unload_now(), S_OK) << "the host gave every method back";
        sip_reset_for_tests();
        ScreenTest::TearDown();
    }

    // A full-screen application window with a focused edit box, as a screen being typed into.
    HWND make_app(HWND* edit) {
        // The window ends at y = 560, where the test method's panel starts on a 640 high screen
        // (640 - 80), so the two do not overlap.
        HWND app = CreateWindowEx(0, u"SipHostTestApp", u"app", WS_POPUP | WS_VISIBLE, 0, 0, 480, 560,
                                  nullptr, nullptr, nullptr, nullptr);
        *edit = CreateWindowEx(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, app,
                               nullptr, nullptr, nullptr);
        // Focus goes to the edit box and not to its parent, since the typed characters go to the
        // focused window. Pumping lets the messages of creation and focus finish before the test
        // types.
        SetFocus(*edit);
        testkit::pump();
        return app;
    }

    // A tap on the left (types the method's letter) or right half (Backspace) of the panel.
    static void tap_panel(bool left) {
        // Moves the clock past the double-click time, so a second tap on the same spot counts as a
        // new click and not as a double click.
        testkit::advance(GetDoubleClickTime() + 1);
        RECT r = window_rect(input_panel_window());
        // With the panel at 120 to 360 across and 560 to 640 down, the left tap lands on (140,
        // 600) and the right one on (340, 600).
        testkit::tap_at(left ? r.left + 20 : r.right - 20, (r.top + r.bottom) / 2);
        testkit::pump();
    }

    // Pumps first so that pending painting is done, then reads one pixel near the corner of the
    // method's window. CLR_INVALID stands for a panel without such a window and so differs from a
    // real colour.
    static COLORREF panel_colour() {
        testkit::pump();
        std::vector<HWND> drawn = method_windows(input_panel_window());
        if (drawn.empty())
            return CLR_INVALID;
        HDC dc = GetDC(drawn.front());
        COLORREF c = GetPixel(dc, 5, 5);
        ReleaseDC(drawn.front(), dc);
        return c;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the library can still
    // be asked once the host has stopped.
    TestLibrary m_library;
};

TEST_F(SipHostTest, ARegisteredMethodIsLoadedAndShown) {
    // The false leaves out the keyboard that is otherwise registered along with the list, so A is
    // the only method the host can find.
    ASSERT_TRUE(sip_install_input_methods({kMethodA}, false));
    start_input_panel_host();
    HWND panel = input_panel_window();
    ASSERT_NE(panel, nullptr);
    // The whole text is compared, so the order of the calls is checked as well as their presence.
    // Reading empties the log, and the later checks see only what happened since.
    EXPECT_EQ(m_library.events(), "A:Select\nA:GetInfo\nA:ReceiveSipInfo\nA:RegisterCallback\n")
        << "loaded at once, hidden";
    EXPECT_FALSE(IsWindowVisible(panel));
    std::vector<HWND> drawn_windows = method_windows(panel);
    ASSERT_EQ(drawn_windows.size(), 1u) << "the method's window inside the panel";
    HWND drawn = drawn_windows.front();

    ASSERT_TRUE(SipShowIM(SIPF_ON));
    testkit::pump();
    EXPECT_EQ(m_library.events(), "A:Showing\n");
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_TRUE(IsWindowVisible(drawn));
    // The method's 240 x 80, docked at the bottom and centred.
    const LONG left = (480 - kTestImWidth) / 2;
    // Gives left = (480 - 240) / 2 = 120 and top = 640 - 80 = 560. The panel, the method's window
    // and rcSipRect all have to agree on 120, 560, 360, 640, and the visible desktop ends at 560.
    const LONG top = 640 - kTestImHeight;
    expect_rect(window_rect(panel), left, top, left + kTestImWidth, 640);
    expect_rect(window_rect(drawn), left, top, left + kTestImWidth, 640);
    EXPECT_EQ(panel_colour(), kTestImColourA);
    SIPINFO info = info_now();
    EXPECT_EQ(info.fdwFlags, SIPF_ON | SIPF_DOCKED);
    expect_rect(info.rcSipRect, left, top, left + kTestImWidth, 640);
    expect_rect(info.rcVisibleDesktop, 0, 0, 480, top);
    testkit::save_screenshot("sip_panel_shown");

    ASSERT_TRUE(SipShowIM(SIPF_OFF));
    EXPECT_EQ(m_library.events(), "A:Hiding\n");
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_EQ(m_library.can_unload_now(), S_FALSE) << "still loaded while hidden";

    stop_input_panel_host();
    // Only Deselect is left to log, since the method was already hidden above.
    EXPECT_EQ(m_library.events(), "A:Deselect\n");
    EXPECT_FALSE(IsWindow(drawn));
    EXPECT_EQ(m_library.can_unload_now(), S_OK);
}

TEST_F(SipHostTest, ATapOnThePanelTypesIntoTheFocusedEdit) {
    ASSERT_TRUE(sip_install_input_methods({kMethodA}, false));
    start_input_panel_host();
    HWND edit = nullptr;
    HWND app = make_app(&edit);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    testkit::pump();

    struct Step {
        bool left;
        const char16_t* text;
    };
    // The text is the whole content expected after the tap, not what the tap adds: a, aa, back to
    // a, then aa again.
    const Step steps[] = {{true, u"a"}, {true, u"aa"}, {false, u"a"}, {true, u"aa"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.left ? "letter" : "backspace");
        tap_panel(s.left);
        EXPECT_EQ(testkit::text_of(edit), s.text);
        EXPECT_EQ(GetFocus(), edit) << "the panel takes no focus";
        EXPECT_EQ(GetActiveWindow(), app);
    }
}

// The callback on its own, as a method would call it.
TEST_F(SipHostTest, TheCallbackTypesCharactersAndKeys) {
    HWND edit = nullptr;
    make_app(&edit);
    IMINFO told{};
    int infos = 0;
    SipCallback callback([&](const IMINFO& info) {
        told = info;
        ++infos;
    });
    // QueryInterface adds a reference that is released at once, which brings the count back to 0.
    // The pointer stays usable because the callback lives on the test's stack and is not destroyed
    // by its count.
    IIMCallback* cb = nullptr;
    ASSERT_EQ(callback.QueryInterface(IID_IIMCallback, reinterpret_cast<void**>(&cb)), S_OK);
    ASSERT_EQ(cb, static_cast<IIMCallback*>(&callback));
    cb->Release();

    UINT shifts[3] = {};
    UINT abc[3] = {u'a', u'b', u'c'};
    UINT back = 8;
    UINT enter = 13;
    char16_t text[] = u"xyz";
    struct Step {
        const char* what;
        std::function<HRESULT()> call;
        HRESULT result;
        const char16_t* after;
    };
    // The steps share one edit box and depend on their order. Backspace makes abc into ab, the
    // left arrow puts the caret between a and b, and c typed there gives acb. The string goes in
    // after the c, acxyzb, though 10 characters were announced and only 3 exist. End moves the
    // caret behind the b for the last a.
    const Step steps[] = {
        {"three characters", [&] { return cb->SendCharEvents(0, KeyStateDownFlag, 3, shifts, abc); }, S_OK,
         u"abc"},
        {"a release types nothing", [&] { return cb->SendCharEvents(0, 0, 3, shifts, abc); }, S_OK, u"abc"},
        {"Backspace as its key",
         [&] { return cb->SendCharEvents(VK_BACK, KeyStateDownFlag, 1, shifts, &back); }, S_OK, u"ab"},
        {"an arrow key moves the caret",
         [&] { return cb->SendCharEvents(VK_LEFT, KeyStateDownFlag, 0, shifts, nullptr); }, S_OK, u"ab"},
        {"typed at the caret", [&] { return cb->SendCharEvents(0, KeyStateDownFlag, 1, shifts, abc + 2); },
         S_OK, u"acb"},
        {"no characters, no key", [&] { return cb->SendCharEvents(0, KeyStateDownFlag, 0, shifts, nullptr); },
         S_OK, u"acb"},
        {"characters missing", [&] { return cb->SendCharEvents(0, KeyStateDownFlag, 2, shifts, nullptr); },
         E_INVALIDARG, u"acb"},
        {"a text stops at its end", [&] { return cb->SendString(text, 10); }, S_OK, u"acxyzb"},
        {"a virtual key",
         [&] {
             // Sends the press and then the release, and goes on to the release only if the press
             // succeeded.
             return cb->SendVirtualKey(VK_END, 0) == S_OK ? cb->SendVirtualKey(VK_END, KEYEVENTF_KEYUP)
                                                          : E_FAIL;
         },
         S_OK, u"acxyzb"},
        {"after it", [&] { return cb->SendCharEvents(0, KeyStateDownFlag, 1, shifts, abc); }, S_OK,
         u"acxyzba"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.call(), s.result);
        testkit::pump();
        EXPECT_EQ(testkit::text_of(edit), s.after);
    }
    // Enter goes in as the key: a single-line edit box does not take it as text.
    EXPECT_EQ(cb->SendCharEvents(VK_RETURN, KeyStateDownFlag, 1, shifts, &enter), S_OK);
    testkit::pump();
    EXPECT_EQ(testkit::text_of(edit), u"acxyzba");

    // The handler given to the callback has run by the time SetImInfo returns, as its count is
    // checked without pumping. A null record is refused with E_INVALIDARG.
    IMINFO info{};
    info.cbSize = sizeof(info);
    info.rcSipRect = RECT{0, 0, 200, 60};
    EXPECT_EQ(cb->SetImInfo(&info), S_OK);
    EXPECT_EQ(infos, 1);
    EXPECT_EQ(told.rcSipRect.right, 200);
    EXPECT_EQ(cb->SetImInfo(nullptr), E_INVALIDARG);
    EXPECT_EQ(callback.AddRef(), 1u);
    EXPECT_EQ(callback.Release(), 0u) << "references balance";
}

TEST_F(SipHostTest, SwitchingMethodsAndAMethodThatCannotBeLoaded) {
    ASSERT_TRUE(sip_install_input_methods({kMethodA, kMethodB, kMethodBroken}, false));
    start_input_panel_host();
    HWND edit = nullptr;
    make_app(&edit);
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    // Drops the calls logged while A was loaded and shown, so the next comparison holds the switch
    // alone.
    m_library.events();

    CLSID pick = kTestImB;
    ASSERT_TRUE(SipSetCurrentIM(&pick));
    // The old method is hidden and deselected before the new one is selected, so the two are not
    // active together. Showing follows only because the panel was on when the method changed.
    EXPECT_EQ(m_library.events(), "A:Hiding\nA:Deselect\nB:Select\nB:GetInfo\nB:ReceiveSipInfo\n"
                                  "B:RegisterCallback\nB:Showing\n");
    EXPECT_TRUE(IsWindowVisible(input_panel_window()));
    EXPECT_EQ(method_windows(input_panel_window()).size(), 1u) << "only the new method's window is left";
    EXPECT_EQ(panel_colour(), kTestImColourB);
    tap_panel(true);
    EXPECT_EQ(testkit::text_of(edit), u"b");

    // A method the host cannot load: the first listed one that loads takes its place.
    pick = kBroken;
    // The choice itself succeeds, since the class is listed. The load then fails, the host goes
    // through the list from its start, and A, the first that loads, becomes current instead of B,
    // which was current before.
    EXPECT_TRUE(SipSetCurrentIM(&pick));
    EXPECT_TRUE(current_method() == kTestImA);
    EXPECT_EQ(m_library.events(), "B:Hiding\nB:Deselect\nA:Select\nA:GetInfo\nA:ReceiveSipInfo\n"
                                  "A:RegisterCallback\nA:Showing\n");
    EXPECT_TRUE(sip_is_shown());

    // Only that one left: the panel goes, and cannot be shown again.
    ASSERT_TRUE(sip_install_input_methods({kMethodBroken}, false));
    EXPECT_EQ(m_library.events(), "A:Hiding\nA:Deselect\n");
    EXPECT_FALSE(sip_is_shown());
    EXPECT_FALSE(IsWindowVisible(input_panel_window()));
    // Cleared first, so an error code left by an earlier call cannot pass for the one expected
    // here.
    SetLastError(0);
    EXPECT_FALSE(SipShowIM(SIPF_ON));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(REGDB_E_CLASSNOTREG)) << "the load's failure";
    EXPECT_FALSE(sip_is_shown());
    // The flag for docked stays because a method is still listed, even though it cannot be loaded.
    // With no method listed it would be gone too.
    EXPECT_EQ(info_now().fdwFlags, SIPF_DOCKED);
}

TEST_F(SipHostTest, WithNoMethodTheDeviceHasNoPanel) {
    ASSERT_TRUE(sip_install_input_methods({}, false));
    start_input_panel_host();
    struct Call {
        const char* what;
        BOOL (*call)();
    };
    // Even hiding a panel that is already off is refused here. With a method listed the same call
    // succeeds, so the refusal comes from the empty list and not from the state asked for.
    const Call calls[] = {
        {"show", [] { return SipShowIM(SIPF_ON); }},
        {"hide", [] { return SipShowIM(SIPF_OFF); }},
        {"set info",
         [] {
             SIPINFO info = info_now();
             info.fdwFlags |= SIPF_ON;
             return SipSetInfo(&info);
         }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    }
    SIPINFO info = info_now();
    EXPECT_EQ(info.fdwFlags, 0u) << "off, not docked, not locked";
    expect_rect(info.rcSipRect, 0, 0, 0, 0);
    expect_rect(info.rcVisibleDesktop, 0, 0, 480, 640);
    EXPECT_EQ(SipEnumIM(nullptr), 0);
    CLSID clsid{};
    EXPECT_FALSE(SipGetCurrentIM(&clsid));
    EXPECT_FALSE(sip_is_shown());
    EXPECT_FALSE(IsWindowVisible(input_panel_window()));
    EXPECT_EQ(m_library.events(), "");

    // Methods uninstalled while the panel shows take it with them.
    ASSERT_TRUE(sip_install_input_methods({kMethodA}, false));
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    ASSERT_TRUE(sip_install_input_methods({}, false));
    // The host was started with nothing to load and still picks up a method installed later. The
    // log covers that method's whole life, from loading through showing to being hidden and let go
    // when the list is emptied.
    EXPECT_EQ(m_library.events(),
              "A:Select\nA:GetInfo\nA:ReceiveSipInfo\nA:RegisterCallback\nA:Showing\nA:Hiding\nA:Deselect\n");
    EXPECT_FALSE(IsWindowVisible(input_panel_window()));
    EXPECT_EQ(info_now().fdwFlags, 0u);
}

} // namespace
} // namespace olza::test
