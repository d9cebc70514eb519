// siptestim: the test input methods of sip_test_im.h.

#include "platform/device/tests/sip_test_im.h"

#include "platform/com/ref_counted.h"
#include "platform/device/sip_com.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Methods count themselves in their constructor and destructor, and LockServer adds or takes one.
// The two static factories are not counted, so DllCanUnloadNow can answer S_OK while they exist.
std::atomic<int> g_module_count{0}; // live methods and server locks

std::mutex g_log_mutex;
std::string g_log;

// Adds one line, so log('A', "Select") appends "A:Select" and a newline. The lock is held for the
// whole line, so calls from several threads can't mix their parts.
void log(char which, const char* event) {
    std::lock_guard lock(g_log_mutex);
    g_log += which;
    g_log += ':';
    g_log += event;
    g_log += '\n';
}

class TestIm;

// Null until Select has stored the pointer, so a caller must check the result.
TestIm* method_of(HWND hwnd) {
    return reinterpret_cast<TestIm*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

// Declared ahead because Select registers it, while its body needs the complete TestIm.
LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Starts with a count of 0: the first reference comes from the QueryInterface call in
// CreateInstance. Select stores a plain pointer to the object in its panel, which holds no
// reference.
class TestIm final : public RefCounted<IInputMethod, IID_IInputMethod> {
public:
    explicit TestIm(char which) : RefCounted(0), m_which(which) { ++g_module_count; }
    ~TestIm() override { --g_module_count; }

    HRESULT STDMETHODCALLTYPE Select(HWND hwndSip) override {
        log(m_which, "Select");
        WNDCLASS existing{};
        // Both methods share one window class, so it is registered only by the first Select; a
        // second registration of the same name would fail.
        if (!GetClassInfo(nullptr, kTestImPanelClass, &existing)) {
            WNDCLASS wc{};
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = panel_proc;
            wc.lpszClassName = kTestImPanelClass;
            if (!RegisterClass(&wc))
                return E_FAIL;
        }
        m_panel = CreateWindowEx(0, kTestImPanelClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, kTestImWidth,
                                 kTestImHeight, hwndSip, nullptr, nullptr, nullptr);
        if (!m_panel)
            return E_FAIL;
        // Messages sent during CreateWindowEx arrive before this line, and panel_proc finds no
        // method for them.
        SetWindowLongPtr(m_panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Deselect() override {
        log(m_which, "Deselect");
        // The panel is a child of the host's window and is destroyed along with it, so the handle
        // may already be dead here.
        if (m_panel && IsWindow(m_panel))
            DestroyWindow(m_panel);
        m_panel = nullptr;
        // From here on a tap does nothing, because tapped returns early without a callback.
        m_callback = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Showing() override {
        log(m_which, "Showing");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Hiding() override {
        log(m_which, "Hiding");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetInfo(IMINFO* pimi) override {
        // A wrong cbSize only changes the logged line, which lets a test see it; the fields are
        // still filled. A null pointer logs the same text and then fails.
        log(m_which, pimi && pimi->cbSize == sizeof(IMINFO) ? "GetInfo" : "GetInfo without its size");
        if (!pimi)
            return E_POINTER;
        pimi->hImageNarrow = nullptr;
        pimi->hImageWide = nullptr;
        pimi->iNarrow = 0;
        pimi->iWide = 0;
        pimi->fdwFlags = SIPF_DOCKED;
        pimi->rcSipRect = RECT{0, 0, kTestImWidth, kTestImHeight};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ReceiveSipInfo(SIPINFO* psi) override {
        log(m_which, "ReceiveSipInfo");
        if (!psi)
            return E_POINTER;
        // The panel fills its parent.
        if (m_panel)
            MoveWindow(m_panel, 0, 0, psi->rcSipRect.right - psi->rcSipRect.left,
                       psi->rcSipRect.bottom - psi->rcSipRect.top, TRUE);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RegisterCallback(IIMCallback* lpIMCallback) override {
        log(m_which, "RegisterCallback");
        // Kept without AddRef, so the callback must stay valid until Deselect or the next
        // RegisterCallback.
        m_callback = lpIMCallback;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetImData(DWORD, void*) override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE SetImData(DWORD, void*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UserOptionsDlg(HWND) override { return S_OK; }

    void paint(HWND hwnd) {
        PAINTSTRUCT ps{};
        // BeginPaint also marks the window as painted; without it and its EndPaint, WM_PAINT would
        // keep coming.
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(m_which == 'A' ? kTestImColourA : kTestImColourB);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        // Test A shows "A <-". The closing 0 is needed because DrawText gets -1 as length and
        // looks for the end itself.
        char16_t text[] = {static_cast<char16_t>(m_which), u' ', u'<', u'-', 0};
        DrawText(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
    }

    // The left half types the letter, the right half sends Backspace.
    void tapped(HWND hwnd, int x) {
        if (!m_callback)
            return;
        RECT client{};
        GetClientRect(hwnd, &client);
        UINT shift = 0;
        // With a client width of 240 the border is 120: x = 119 types the letter, x = 120 sends
        // Backspace.
        if (x < client.right / 2) {
            UINT ch = static_cast<UINT>(m_which == 'A' ? 'a' : 'b');
            m_callback->SendCharEvents(0, KeyStateDownFlag, 1, &shift, &ch);
        } else {
            // Backspace passes 8 both as key and as character, while a letter passes key 0 and
            // only its character.
            UINT back = 8;
            m_callback->SendCharEvents(8, KeyStateDownFlag, 1, &shift, &back);
        }
    }

private:
    char m_which;
    HWND m_panel = nullptr;
    IIMCallback* m_callback = nullptr;
};

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    TestIm* method = method_of(hwnd);
    switch (message) {
    case WM_PAINT:
        if (method) {
            method->paint(hwnd);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        // LOWORD is unsigned; the cast to short restores the sign, so 0xFFFF becomes -1 and counts
        // as left.
        if (method)
            method->tapped(hwnd, static_cast<short>(LOWORD(lparam)));
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class Factory final : public IClassFactory {
public:
    explicit Factory(char which) : m_which(which) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        return query_one_interface<IClassFactory, IID_IClassFactory>(this, riid, ppv);
    }
    // Factories live as long as the library.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // If QueryInterface refuses the riid, the unique_ptr deletes the method and its destructor
        // takes the module count back down.
        auto method = std::make_unique<TestIm>(m_which);
        HRESULT hr = method->QueryInterface(riid, ppv);
        if (SUCCEEDED(hr))
            method.release(); // now owned by its reference count
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        g_module_count += lock ? 1 : -1;
        return S_OK;
    }

private:
    char m_which;
};

Factory g_factory_a('A');
Factory g_factory_b('B');

} // namespace

extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid == kTestImA)
        return g_factory_a.QueryInterface(riid, ppv);
    if (rclsid == kTestImB)
        return g_factory_b.QueryInterface(riid, ppv);
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllCanUnloadNow() {
    return g_module_count == 0 ? S_OK : S_FALSE;
}

// Answers the full length even when less fits. With "A:Select" and its newline logged (9 bytes),
// size 5 copies "A:Se" and the terminator, answers 9 and drops the rest.
extern "C" size_t SipTestImTakeEvents(char* out, size_t size) {
    std::lock_guard lock(g_log_mutex);
    size_t n = g_log.size();
    // Leaves the log as it is and never touches out, which may then be null.
    if (size == 0)
        return n;
    size_t copied = std::min(n, size - 1);
    std::memcpy(out, g_log.data(), copied);
    out[copied] = '\0';
    g_log.clear();
    return n;
}
