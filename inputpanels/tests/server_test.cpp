// The panel libraries as in-process servers: their registration, the COM contract, the host's
// call order, and the panel window's pointer rules driven with the window's own messages.

#include "inputpanels/panel_keys.h"
#include "inputpanels/panel_registry.h"
#include "inputpanels/panel_window.h"
#include "inputpanels/tests/panel_library.h"

#include "platform/com/com_api.h"
#include "platform/device/sip.h"
#include "platform/device/sip_testing.h"
#include "platform/files/registry.h"
#include "platform/screen/screen.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace olza::panels::test {
namespace {

// Narrows the name unit by unit for SCOPED_TRACE, which keeps the text intact only for ASCII names
// such as u"olza KeyPad(Roman)".
std::string trace_name(const PanelKind& kind) {
    std::u16string name(kind.name);
    return std::string(name.begin(), name.end());
}

// The default value of HKEY_CLASSES_ROOT\path, or "(missing)".
std::u16string class_text(const std::u16string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return u"(missing)";
    char16_t text[MAX_PATH] = {};
    // The size goes in as bytes, not characters. A value too long for the buffer makes the query
    // fail and so reads as "(missing)".
    DWORD size = sizeof text;
    DWORD type = 0;
    LONG rc = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_SZ ? std::u16string(text) : u"(missing)";
}

// "KBMode", or -1 when it is missing.
long stored_page(const PanelKind& kind) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, class_key(kind).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    DWORD value = 0, size = sizeof value, type = 0;
    LONG rc = RegQueryValueEx(key, u"KBMode", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type reads as -1 too, the same as an absent value or an absent class key.
    return rc == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long>(value) : -1;
}

// Creates the class key if it is not there yet, so a test can plant a page without registering the
// library. The ASSERT_EQ leaves only this helper, so the calling test runs on after a failure.
void store_page(const PanelKind& kind, DWORD page) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, class_key(kind).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, u"KBMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&page), sizeof page);
    RegCloseKey(key);
}

// collect receives nothing but the entry itself, so the results have to pass through a static
// list. It keeps its contents between enumerations.
std::vector<IMENUMINFO>& enumerated() {
    static std::vector<IMENUMINFO> list;
    return list;
}

int collect(IMENUMINFO* info) {
    enumerated().push_back(*info);
    // Nonzero keeps the enumeration going to the next input method.
    return 1;
}

// The parent adds no behaviour of its own, so a move, a resize or a style change seen by a test
// comes from the panel or from the test.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class PanelServerTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WNDCLASS existing{};
        // A window class can outlive the windows made from it, and registering the same name twice
        // fails, so the class is looked up first.
        if (!GetClassInfo(nullptr, u"PanelTestParent", &existing)) {
            WNDCLASS wc{};
            wc.lpfnWndProc = plain_proc;
            wc.lpszClassName = u"PanelTestParent";
            RegisterClass(&wc);
        }
    }
    void TearDown() override {
        // The hook set in ComContract refers to a local of that test, so it must be gone before
        // another test can raise a message box.
        message_box_set_hook({});
        ScreenTest::TearDown();
    }

    // A visible stand-in for the host's input-panel window.
    static HWND make_parent(int width = kPanelWidth, int height = kPanelHeight) {
        // A popup without a border has a client area as large as the window itself, so the panel
        // can fill it exactly. The position is only a start, as Select moves the window.
        return CreateWindowEx(0, u"PanelTestParent", u"sip", WS_POPUP | WS_VISIBLE, 120, 560, width, height,
                              nullptr, nullptr, nullptr, nullptr);
    }

    // Returns one reference that the caller must release before lib goes, or null if either step
    // fails: method starts out null, so a failed CreateInstance shows as well. The factory can be
    // released at once because the new object holds the library by itself.
    static IInputMethod* create_method(const PanelLibrary& lib, const PanelKind& kind) {
        IClassFactory* factory = nullptr;
        if (FAILED(lib.get_class_object(kind.clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
            return nullptr;
        IInputMethod* method = nullptr;
        factory->CreateInstance(nullptr, IID_IInputMethod, reinterpret_cast<void**>(&method));
        factory->Release();
        return method;
    }
};

// All three registrations have to be done before the enumeration, which expects exactly 3. Each
// PanelLibrary has been unloaded again by then, so the host works from what registration left in
// the registry.
TEST_F(PanelServerTest, RegistrationIsExactAndTheHostListsTheThree) {
    for (const PanelLibraryName& p : kPanelLibraries) {
        SCOPED_TRACE(trace_name(*p.kind));
        PanelLibrary lib(p.library);
        ASSERT_TRUE(lib.loaded());
        ASSERT_EQ(lib.register_server(), S_OK);
        char16_t path[MAX_PATH] = {};
        // The expected path is asked of the loaded module, so the test does not depend on where
        // the program folder is.
        ASSERT_GT(GetModuleFileName(lib.module(), path, MAX_PATH), 0u);
        const std::u16string server(path);
        const std::u16string key = u"CLSID\\" + std::u16string(p.kind->clsid_text);
        EXPECT_EQ(class_text(key), p.kind->name);
        EXPECT_EQ(class_text(key + u"\\IsSIPInputMethod"), u"1");
        EXPECT_EQ(class_text(key + u"\\InProcServer32"), server);
        EXPECT_EQ(class_text(key + u"\\DefaultIcon"), server + u",0");
        std::u16string file = std::u16string(p.library);
        // The leading backslash makes the whole file name match; without it a longer name that
        // merely ends in numboard.dll would pass too.
        EXPECT_TRUE(server.ends_with(u"\\" + file)) << "the library's device path";
    }
    // These literals pin the ids and names independently of PanelKind. The loop above compares
    // with the PanelKind constants and would simply follow a change in them.
    EXPECT_EQ(class_text(u"CLSID\\{965B0B85-C998-11d4-8266-00A024F092AF}"), u"olza KeyPad(T-)");
    EXPECT_EQ(class_text(u"CLSID\\{6A716420-047C-4cc0-B8C0-5997107F7A22}"), u"olza KeyPad(Roman)");
    EXPECT_EQ(class_text(u"CLSID\\{6E69E007-C588-11d4-8262-00A024F092AF}"), u"olza KeyPad(Kana)");

    enumerated().clear();
    EXPECT_EQ(SipEnumIM(collect), 3);
    std::vector<std::u16string> names;
    for (const IMENUMINFO& info : enumerated()) {
        names.emplace_back(info.szName);
        bool known = std::any_of(std::begin(kPanelLibraries), std::end(kPanelLibraries),
                                 [&](const PanelLibraryName& p) { return p.kind->clsid == info.clsid; });
        EXPECT_TRUE(known);
    }
    // Sorting takes the host's enumeration order out of the comparison; the expected list is in
    // code unit order, K before R before T.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"olza KeyPad(Kana)", u"olza KeyPad(Roman)", u"olza KeyPad(T-)"}));

    // Unregistering deletes the whole key; a second time there is nothing to delete.
    PanelLibrary roman(u"romanboard.dll");
    EXPECT_EQ(roman.unregister_server(), S_OK);
    EXPECT_EQ(class_text(u"CLSID\\{6A716420-047C-4cc0-B8C0-5997107F7A22}\\InProcServer32"), u"(missing)");
    EXPECT_EQ(class_text(u"CLSID\\{6A716420-047C-4cc0-B8C0-5997107F7A22}"), u"(missing)");
    EXPECT_EQ(roman.unregister_server(), E_FAIL);
    // Without a callback only the count comes back: the three registered above less the Roman one.
    EXPECT_EQ(SipEnumIM(nullptr), 2);
}

// The steps build on each other. can_unload_now is asked after each change of what holds the
// library, first with a factory alone, then with a lock, then with a living object, and at the end
// with nothing.
TEST_F(PanelServerTest, ComContract) {
    for (const PanelLibraryName& p : kPanelLibraries) {
        SCOPED_TRACE(trace_name(*p.kind));
        PanelLibrary lib(p.library);
        ASSERT_TRUE(lib.loaded());
        // out starts as a non-null address, so the null check after a failed call shows that the
        // call itself cleared it.
        void* out = &out;
        // Another panel's class is not this library's.
        const CLSID& other = p.kind == &kNumboard ? kKanaboard.clsid : kNumboard.clsid;
        // The id asked for is a real panel class but a foreign one: Kanaboard's for the keypad
        // library, Numboard's for the other two.
        EXPECT_EQ(lib.get_class_object(other, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(out, nullptr);
        out = &out;
        // The class is the right one here, but the class object is a factory and not an input
        // method, so it is the interface that is refused.
        EXPECT_EQ(lib.get_class_object(p.kind->clsid, IID_IInputMethod, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);

        IClassFactory* factory = nullptr;
        ASSERT_EQ(lib.get_class_object(p.kind->clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
                  S_OK);
        EXPECT_EQ(lib.can_unload_now(), S_OK) << "a factory alone does not hold the library";
        // Any non-null outer object will do, since aggregation is refused; the factory is simply
        // at hand.
        IUnknown* outer = factory;
        out = &out;
        EXPECT_EQ(factory->CreateInstance(outer, IID_IInputMethod, &out), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);

        // The lock holds the library while no object exists, and the answer goes back to S_OK once
        // TRUE and FALSE are paired.
        EXPECT_EQ(factory->LockServer(TRUE), S_OK);
        EXPECT_EQ(lib.can_unload_now(), S_FALSE);
        EXPECT_EQ(factory->LockServer(FALSE), S_OK);
        EXPECT_EQ(lib.can_unload_now(), S_OK);

        IUnknown* unknown = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
        // The factory goes first, so the S_FALSE that follows can only come from the object.
        factory->Release();
        EXPECT_EQ(lib.can_unload_now(), S_FALSE) << "an object lives";
        IInputMethod* method = nullptr;
        ASSERT_EQ(unknown->QueryInterface(IID_IInputMethod, reinterpret_cast<void**>(&method)), S_OK);
        // The object lives on through method. Its count goes 1 at creation, 2 after
        // QueryInterface, 1 here, and the final Release must return 0; any other number means a
        // reference was leaked or dropped.
        unknown->Release();
        EXPECT_EQ(method->QueryInterface(IID_IIMCallback, &out), E_NOINTERFACE);
        char data[8] = {};
        EXPECT_EQ(method->GetImData(sizeof data, data), E_FAIL);
        EXPECT_EQ(method->SetImData(sizeof data, data), E_NOTIMPL) << "nothing is stored";

        MessageBoxRequest box;
        // The hook answers in the user's place and keeps the request for the checks below. It
        // writes to this turn's box, and the next turn installs its own hook over it.
        message_box_set_hook([&](const MessageBoxRequest& r) {
            box = r;
            return 1; // OK
        });
        EXPECT_EQ(method->UserOptionsDlg(nullptr), S_OK);
        EXPECT_EQ(box.text, u"選択した入力方法のｵﾌﾟｼｮﾝはありません。");
        EXPECT_EQ(box.caption, u"入力方法");
        // The mask keeps only the icon bits, so the set of buttons is left unchecked.
        EXPECT_EQ(box.type & 0xF0u, static_cast<UINT>(MB_ICONHAND));

        EXPECT_EQ(method->Release(), 0u);
        EXPECT_EQ(lib.can_unload_now(), S_OK);
    }
}

TEST_F(PanelServerTest, TheHostsCallOrderLeavesNothingBehind) {
    for (const PanelLibraryName& p : kPanelLibraries) {
        SCOPED_TRACE(trace_name(*p.kind));
        PanelLibrary lib(p.library);
        ASSERT_TRUE(lib.loaded());
        HWND parent = make_parent();
        // Read before Select touches the window, so the comparison after Deselect has the original
        // style to go by.
        const LONG_PTR style = GetWindowLong(parent, GWL_STYLE);
        IInputMethod* method = create_method(lib, *p.kind);
        ASSERT_NE(method, nullptr);
        // Nothing in this test registers the library or stores a page, so the 0 found after Select
        // must have been written by Select.
        EXPECT_EQ(stored_page(*p.kind), -1);
        ASSERT_EQ(method->Select(parent), S_OK);
        RECT placed{};
        // make_parent put the window at 120, 560. Finding it at 80, 134 with 240 by 80 pixels
        // shows that Select both moves and sizes it.
        GetWindowRect(parent, &placed);
        EXPECT_EQ(placed.left, 80);
        EXPECT_EQ(placed.top, 134);
        EXPECT_EQ(placed.right - placed.left, 240);
        EXPECT_EQ(placed.bottom - placed.top, 80);
        // The panel window is reached as the parent's child, since none of the interface calls
        // made here hands out its handle.
        HWND panel = GetWindow(parent, GW_CHILD);
        ASSERT_NE(panel, nullptr);
        char16_t class_name[64] = {};
        GetClassName(panel, class_name, 64);
        EXPECT_EQ(std::u16string(class_name), p.kind->window_class);
        EXPECT_EQ(stored_page(*p.kind), 0) << "a missing page is created as 0";

        IMINFO info{};
        // GetInfo has to accept the caller's 40 and leave sizeof(IMINFO) in the field.
        info.cbSize = 40; // what a device host would fill
        ASSERT_EQ(method->GetInfo(&info), S_OK);
        EXPECT_EQ(info.cbSize, sizeof(IMINFO));
        EXPECT_EQ(info.fdwFlags, SIPF_DOCKED);
        EXPECT_EQ(info.rcSipRect.right - info.rcSipRect.left, 240);
        EXPECT_EQ(info.rcSipRect.bottom - info.rcSipRect.top, 80);
        EXPECT_EQ(ImageList_GetImageCount(info.hImageNarrow), 1);
        EXPECT_EQ(ImageList_GetImageCount(info.hImageWide), 1);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(info.hImageWide, &cx, &cy);
        EXPECT_EQ(cx, 32);
        EXPECT_EQ(cy, 16);

        SIPINFO sip{};
        sip.cbSize = sizeof sip;
        // The rectangle has the panel's own size, 360 - 120 = 240 by 640 - 560 = 80.
        sip.rcSipRect = RECT{120, 560, 360, 640};
        // The callback lives for this turn of the loop only, so the method has to be deselected
        // and released before the turn ends, as it is below.
        RecordingCallback callback;
        EXPECT_EQ(method->ReceiveSipInfo(&sip), S_OK);
        EXPECT_EQ(method->RegisterCallback(&callback), S_OK);
        EXPECT_EQ(method->Showing(), S_OK);
        // Lets messages posted by Showing be handled before the panel is told to hide.
        testkit::pump();
        EXPECT_EQ(method->Hiding(), S_OK);
        EXPECT_EQ(method->Deselect(), S_OK);

        EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr) << "the panel window is gone";
        WNDCLASS wc{};
        // The class is looked up under the library's module. One left registered would keep a
        // window procedure inside a DLL that is about to be unloaded.
        EXPECT_FALSE(GetClassInfo(lib.module(), std::u16string(p.kind->window_class).c_str(), &wc));
        EXPECT_EQ(GetWindowLong(parent, GWL_STYLE), style) << "the input-panel window's style is given back";
        EXPECT_EQ(method->Release(), 0u);
        EXPECT_EQ(lib.can_unload_now(), S_OK);
        // A second selection works as the first did.
        method = create_method(lib, *p.kind);
        // The same parent is used again, so anything the first selection left on it or in the
        // library would get in the way here.
        ASSERT_EQ(method->Select(parent), S_OK);
        EXPECT_EQ(method->Deselect(), S_OK);
        method->Release();
        DestroyWindow(parent);
    }
}

// One panel selected into a visible stand-in parent, driven with the window's own messages.
class OpenPanel {
public:
    // grown: the input-panel window's size after Select (which makes it the panel's), as a host
    // that docks it otherwise would leave it.
    OpenPanel(const PanelLibraryName& p, HWND parent, SIZE grown = {}) : m_kind(*p.kind), m_lib(p.library) {
        // Each early return leaves m_panel null, which is what ok() reports. A method that was
        // created but could not be selected is still released by close().
        IClassFactory* factory = nullptr;
        if (!m_lib.loaded() || FAILED(m_lib.get_class_object(m_kind.clsid, IID_IClassFactory,
                                                             reinterpret_cast<void**>(&factory))))
            return;
        factory->CreateInstance(nullptr, IID_IInputMethod, reinterpret_cast<void**>(&m_method));
        factory->Release();
        if (!m_method || FAILED(m_method->Select(parent)))
            return;
        m_panel = GetWindow(parent, GW_CHILD);
        // The resize has to follow Select, which would otherwise set the parent back to 240 by 80.
        // With 360 by 140 at 120, 500 the bottom edge is 640, the same as that of make_parent's
        // 560 + 80.
        if (grown.cx > 0)
            MoveWindow(parent, 120, 500, grown.cx, grown.cy, TRUE);
        SIPINFO sip{};
        sip.cbSize = sizeof sip;
        m_method->ReceiveSipInfo(&sip);
        m_method->RegisterCallback(&callback);
        testkit::pump();
    }
    // The destructor body runs before the members go, so the method is released while m_lib still
    // has its code loaded and callback still exists.
    ~OpenPanel() { close(); }
    OpenPanel(const OpenPanel&) = delete;
    OpenPanel& operator=(const OpenPanel&) = delete;

    // May be called by the test and again by the destructor; the null m_method makes the second
    // call do nothing. Tests call it before destroying the parent. Do not use the pointer methods
    // afterwards, as m_panel keeps the old handle.
    void close() {
        if (!m_method)
            return;
        m_method->Deselect();
        m_method->Release();
        m_method = nullptr;
    }

    bool ok() const { return m_panel != nullptr; }
    HWND panel() const { return m_panel; }

    void down(int x, int y) { send(WM_LBUTTONDOWN, x, y); }
    void double_down(int x, int y) { send(WM_LBUTTONDBLCLK, x, y); }
    void move(int x, int y) { send(WM_MOUSEMOVE, x, y); }
    void up(int x, int y) { send(WM_LBUTTONUP, x, y); }
    void tap(int x, int y) {
        down(x, y);
        up(x, y);
    }
    // The centre of a key's cell.
    POINT key(int index) const {
        POINT c = key_cell(m_kind, index);
        // A cell at the right edge can be cut off by the picture, so the centre is taken from the
        // width that is left: with a key width of 30 and only 20 pixels remaining, the offset is
        // 10 and not 15.
        return POINT{c.x + std::min(m_kind.key_width, kPictureWidth - c.x) / 2, c.y + 12};
    }
    void tap_key(int index) {
        POINT k = key(index);
        tap(k.x, k.y);
    }
    COLORREF pixel(POINT client) const {
        // client is a copy, so the conversion to screen coordinates does not reach the caller's
        // point.
        ClientToScreen(m_panel, &client);
        return screen_pixel(client.x, client.y);
    }

    RecordingCallback callback;

private:
    void send(UINT message, int x, int y) {
        // The casts carry negative coordinates through: -60 is packed as 0xFFC4 and reads back as
        // -60. A move is sent without MK_LBUTTON, so a drag has to rest on the earlier press. The
        // pump afterwards lets pending paints finish, so that pixel() sees their result.
        SendMessage(
            m_panel, message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON,
            MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y))));
        testkit::pump();
    }

    const PanelKind& m_kind;
    PanelLibrary m_lib;
    IInputMethod* m_method = nullptr;
    HWND m_panel = nullptr;
};

// One panel goes through all the steps and keeps its state, so their order matters. Steps that
// check the typed text or count calls need an empty list, either cleared first or shown empty by
// the step before.
TEST_F(PanelServerTest, PointerRules) {
    HWND parent = make_parent();
    OpenPanel num(kPanelLibraries[0], parent);
    ASSERT_TRUE(num.ok());
    testkit::pump();

    // A tap types its key with shift state 0 and the key-down flag.
    num.tap_key(0);
    // Asserted, not just expected, because the checks below index the first call.
    ASSERT_EQ(num.callback.calls.size(), 1u);
    EXPECT_EQ(num.callback.calls[0].chars, u"7");
    EXPECT_EQ(num.callback.calls[0].flags, KeyStateDownFlag);
    EXPECT_EQ(num.callback.calls[0].shifts, std::vector<UINT>{0});
    EXPECT_EQ(num.callback.calls[0].vk, 0u);

    // Pressed on one key and released on another: the pressed key.
    num.callback.calls.clear();
    POINT eight = num.key(1), nine = num.key(2);
    num.down(eight.x, eight.y);
    num.up(nine.x, nine.y);
    EXPECT_EQ(num.callback.typed(), u"8");

    // Released over the strip: nothing, and the cell is drawn as before.
    num.callback.calls.clear();
    POINT five = num.key(6);
    // The same point, 20 left of and 10 above the cell's centre, is read three times: before the
    // press, while pressed and after the release.
    const COLORREF before = num.pixel(POINT{five.x - 20, five.y - 10});
    num.down(five.x, five.y);
    EXPECT_NE(num.pixel(POINT{five.x - 20, five.y - 10}), before) << "the pressed cell is inverted";
    num.up(10, five.y);
    EXPECT_TRUE(num.callback.calls.empty());
    EXPECT_EQ(num.pixel(POINT{five.x - 20, five.y - 10}), before);

    // A double tap: the second press comes as a double click, its release types again.
    POINT one = num.key(10);
    // The list is already empty from the step above. Windows reports the second press as
    // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so a panel that handled only the latter would
    // type u"1" and not u"11".
    num.down(one.x, one.y);
    num.up(one.x, one.y);
    num.double_down(one.x, one.y);
    num.up(one.x, one.y);
    EXPECT_EQ(num.callback.typed(), u"11");

    // The drag handle and the page strip take their presses: nothing is typed.
    num.callback.calls.clear();
    num.tap(5, 5);
    // The same spot leads from the keypad to page 1 and from page 1 back, so the two taps must
    // stay paired; with one of them the steps below would run on a page of strings.
    num.tap(10, 30); // to the strings of page 1
    num.tap(10, 30); // back to the keypad
    EXPECT_TRUE(num.callback.calls.empty());

    // The hide key hides the panel without inverting its cell.
    ASSERT_TRUE(sip_install_input_methods({{u"olza KeyPad(T-)", kNumboard.clsid}}, false));
    ASSERT_TRUE(SipShowIM(SIPF_ON));
    POINT hide = num.key(kNumboard.hide_key);
    const COLORREF hide_before = num.pixel(POINT{hide.x, hide.y + 8});
    num.down(hide.x, hide.y);
    // Read between press and release, the only moment at which an ordinary key's cell is inverted.
    EXPECT_EQ(num.pixel(POINT{hide.x, hide.y + 8}), hide_before);
    num.up(hide.x, hide.y);
    EXPECT_FALSE(sip_is_shown());
    EXPECT_TRUE(num.callback.calls.empty());

    // A drag moves the input-panel window to where the frame was left, wherever it is released.
    RECT r{};
    GetWindowRect(parent, &r);
    // The press at 10, 10 is on the drag handle and the release is at -60, -110, so the window
    // must shift by -60 - 10 = -70 and -110 - 10 = -120 with its size unchanged.
    num.down(10, 10);
    num.move(-30, -50);
    num.move(-60, -110);
    num.up(-60, -110);
    RECT after{};
    GetWindowRect(parent, &after);
    EXPECT_EQ(after.left, r.left - 70);
    EXPECT_EQ(after.top, r.top - 120);
    EXPECT_EQ(after.right - after.left, 240);
    EXPECT_EQ(after.bottom - after.top, 80);
    EXPECT_TRUE(num.callback.calls.empty());
    // Closed by hand because num's destructor would run only at the end of the test, after the
    // parent has been destroyed.
    num.close();
    DestroyWindow(parent);
}

TEST_F(PanelServerTest, RegisteredStringCellsAndAnEmptyString) {
    HKEY key = nullptr;
    // The strings are written before the panel opens, so they are in place whenever it reads them.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\Joken\\Common", 0, nullptr,
                             0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string twelve = u"No12", twenty_four = u"No.24";
    // The byte count includes the terminating null, at two bytes a unit: u"No12" takes (4 + 1) * 2
    // = 10.
    RegSetValueEx(key, u"Toroku12", 0, REG_SZ, reinterpret_cast<const BYTE*>(twelve.c_str()),
                  static_cast<DWORD>((twelve.size() + 1) * 2));
    RegSetValueEx(key, u"Toroku24", 0, REG_SZ, reinterpret_cast<const BYTE*>(twenty_four.c_str()),
                  static_cast<DWORD>((twenty_four.size() + 1) * 2));
    RegCloseKey(key);
    HWND parent = make_parent();
    OpenPanel num(kPanelLibraries[0], parent);
    ASSERT_TRUE(num.ok());
    num.tap(10, 30); // page 1
    // tap_key works out its point from the keypad's cells whatever page is shown, so the index is
    // a place and not a string number. Place 13 is string 12 on page 1 and string 24 on page 2.
    num.tap_key(13);
    num.tap(10, 60); // page 2
    num.tap_key(13);
    num.tap_key(0); // string 13 is empty
    // The empty string still makes a call, one with no characters, so there are three and not two.
    ASSERT_EQ(num.callback.calls.size(), 3u);
    EXPECT_EQ(num.callback.calls[0].chars, u"No12");
    EXPECT_EQ(num.callback.calls[0].shifts, (std::vector<UINT>{0, 0, 0, 0}));
    EXPECT_EQ(num.callback.calls[1].chars, u"No.24");
    EXPECT_EQ(num.callback.calls[2].chars, u"");
    EXPECT_EQ(num.callback.calls[2].vk, 0u);
    num.close();
    EXPECT_EQ(stored_page(kNumboard), 2) << "the page shown when the panel closed";
    DestroyWindow(parent);
}

// A panel window as large as a larger parent's client area and a stored page the panel does
// not have: presses off the key grid type nothing, and the panel opens on its first page.
TEST_F(PanelServerTest, PressesOffTheGridAndUnknownPagesAreHarmless) {
    for (const PanelLibraryName& p : kPanelLibraries) {
        SCOPED_TRACE(trace_name(*p.kind));
        // The page has to be stored before the panel opens. The 0 expected after closing shows
        // that the unknown 9 is replaced and not written back.
        store_page(*p.kind, 9);
        HWND parent = make_parent();
        OpenPanel panel(p, parent, SIZE{360, 140});
        ASSERT_TRUE(panel.ok());
        RECT client{};
        GetClientRect(panel.panel(), &client);
        EXPECT_GT(client.right, kPictureWidth) << "the panel took its parent's size";
        // All three presses fall inside the 360 by 140 window but off the grid: well to the right,
        // on the first column past the picture (its last is kPictureWidth - 1), and below the
        // keys.
        panel.tap(300, 10);
        panel.tap(kPictureWidth, 10);
        panel.tap(100, 120);
        EXPECT_TRUE(panel.callback.calls.empty());
        panel.tap_key(0);
        EXPECT_EQ(panel.callback.typed(), std::u16string(1, p.kind->keys[0])) << "the first page";
        // A press off the grid does not make its release repeat the last key.
        panel.tap(330, 30);
        // The count is still the one call from key 0; a panel that remembered that key would have
        // made it 2.
        EXPECT_EQ(panel.callback.calls.size(), 1u);
        panel.close();
        EXPECT_EQ(stored_page(*p.kind), 0);
        DestroyWindow(parent);
    }
}

} // namespace
} // namespace olza::panels::test
