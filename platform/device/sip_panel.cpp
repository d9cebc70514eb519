#include "platform/device/sip_panel.h"

#include "platform/com/com_api.h"
#include "platform/device/sip.h"
#include "platform/device/sip_callback.h"
#include "platform/device/sip_com.h"
#include "platform/device/sip_host.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace olza {
namespace {

constexpr char16_t kPanelTitle[] = u"input panel";
// Sent to the panel window so that the host's work runs on the window's thread.
constexpr UINT kSyncMessage = WM_APP + 0x51;

// COM on the host's thread for as long as a method is loaded. A thread already in the
// multithreaded apartment (RPC_E_CHANGED_MODE) serves as it is.
class ComApartment {
public:
    ComApartment() : m_owned(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (m_owned)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool m_owned;
};

struct LoadedMethod {
    ComApartment com; // first in, last out: the method is released before COM goes
    IInputMethod* method = nullptr;
    CLSID clsid{};
    bool showing = false;
};

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

class PanelHost : public SipHost {
public:
    PanelHost() : m_callback([this](const IMINFO& info) { info_changed(info); }) {}

    // The panel lies over the windows docked at the foot (the instrument's strip), as it lies
    // over the bottom of the screen.
    RECT work_area() override { return display_set_work_area_value(); }

    HRESULT changed() override {
        HWND hwnd = window(true);
        if (!hwnd)
            return E_FAIL;
        return static_cast<HRESULT>(SendMessage(hwnd, kSyncMessage, 0, 0));
    }

    RECT panel_rect() override {
        HWND hwnd = window(false);
        if (hwnd && IsWindowVisible(hwnd)) {
            RECT r{};
            GetWindowRect(hwnd, &r); // where the method may have dragged it
            return r;
        }
        return docked();
    }

    // On the window's thread: the loaded method and the window brought in line with the state.
    // A change made from inside (a method hiding the panel while it is being shown) runs again.
    HRESULT sync(HWND hwnd) {
        if (m_syncing) {
            m_again = true;
            return S_OK;
        }
        m_syncing = true;
        HRESULT hr = S_OK;
        do {
            m_again = false;
            hr = sync_once(hwnd);
        } while (m_again && IsWindow(hwnd));
        m_syncing = false;
        return hr;
    }

    // Hiding (when shown) and Deselect, then the method goes.
    void unload() {
        if (!m_loaded)
            return;
        std::unique_ptr<LoadedMethod> gone = std::move(m_loaded);
        if (gone->showing)
            gone->method->Hiding();
        gone->method->Deselect();
        gone->method->Release();
        set_size(SIZE{});
    }

    // The live window; made on the calling thread when `create` and there is none (a test's reset
    // destroys every window).
    HWND window(bool create) {
        std::lock_guard lock(m_mutex);
        if (m_hwnd && !IsWindow(m_hwnd))
            m_hwnd = nullptr;
        if (!m_hwnd && create) {
            register_class();
            m_hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, SIP_WINDOW_CLASS, kPanelTitle, WS_POPUP,
                                    0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        }
        return m_hwnd;
    }

    void destroy() {
        HWND hwnd = nullptr;
        {
            std::lock_guard lock(m_mutex);
            hwnd = m_hwnd;
            m_hwnd = nullptr;
        }
        if (hwnd && IsWindow(hwnd))
            DestroyWindow(hwnd);
    }

private:
    HRESULT sync_once(HWND hwnd) {
        SipSnapshot snap = sip_snapshot();
        HRESULT hr = S_OK;
        if (!snap.has_method)
            unload();
        else if (!m_loaded || !(m_loaded->clsid == snap.method))
            hr = switch_to(hwnd, snap);
        if (m_loaded && snap.shown)
            show(hwnd);
        else
            hide(hwnd);
        return hr;
    }

    // The chosen method, else the first listed one that loads (which then becomes current).
    HRESULT switch_to(HWND hwnd, const SipSnapshot& snap) {
        unload();
        std::vector<CLSID> order{snap.method};
        for (const SipMethod& m : snap.methods)
            if (!(m.clsid == snap.method))
                order.push_back(m.clsid);
        HRESULT first_failure = S_OK;
        for (const CLSID& clsid : order) {
            HRESULT hr = load(hwnd, clsid);
            if (SUCCEEDED(hr)) {
                if (!(clsid == snap.method))
                    sip_host_loaded(clsid);
                return S_OK;
            }
            if (first_failure == S_OK)
                first_failure = hr;
        }
        return first_failure;
    }

    HRESULT load(HWND hwnd, const CLSID& clsid) {
        auto loaded = std::make_unique<LoadedMethod>();
        IInputMethod* method = nullptr;
        HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IInputMethod,
                                      reinterpret_cast<void**>(&method));
        if (FAILED(hr))
            return hr;
        if (!method)
            return E_NOINTERFACE;
        hr = method->Select(hwnd);
        if (FAILED(hr)) {
            method->Release();
            return hr;
        }
        IMINFO info{};
        info.cbSize = sizeof(IMINFO);
        hr = method->GetInfo(&info);
        if (FAILED(hr)) {
            method->Deselect();
            method->Release();
            return hr;
        }
        loaded->method = method;
        loaded->clsid = clsid;
        m_loaded = std::move(loaded);
        set_size(size_of(info.rcSipRect));
        place(hwnd, true);
        method->RegisterCallback(&m_callback);
        return S_OK;
    }

    // Showing comes before the window shows; the panel docks again each time it is shown.
    void show(HWND hwnd) {
        if (!m_loaded->showing) {
            m_loaded->showing = true;
            m_loaded->method->Showing();
            if (!m_loaded)
                return;
            place(hwnd, false);
        }
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    // Hiding comes before the window hides.
    void hide(HWND hwnd) {
        if (m_loaded && m_loaded->showing) {
            m_loaded->showing = false;
            m_loaded->method->Hiding();
        }
        if (IsWindowVisible(hwnd))
            ShowWindow(hwnd, SW_HIDE);
    }

    // Docks the window; the method hears of a new place (or always, when `tell`).
    void place(HWND hwnd, bool tell) {
        RECT before{};
        GetWindowRect(hwnd, &before);
        RECT r = docked();
        SetWindowPos(hwnd, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
        if (m_loaded && (tell || !same_rect(before, r))) {
            SIPINFO si{};
            si.cbSize = sizeof(si);
            si.fdwFlags = SIPF_DOCKED | (m_loaded->showing ? SIPF_ON : 0u);
            si.rcSipRect = r;
            si.rcVisibleDesktop = display_set_work_area_value();
            si.rcVisibleDesktop.bottom = std::max(si.rcVisibleDesktop.top, r.top);
            m_loaded->method->ReceiveSipInfo(&si);
        }
    }

    // The method's new size (SetImInfo), applied at once while the panel shows.
    void info_changed(const IMINFO& info) {
        set_size(size_of(info.rcSipRect));
        HWND hwnd = window(false);
        if (hwnd && IsWindowVisible(hwnd))
            place(hwnd, false);
    }

    static SIZE size_of(const RECT& r) {
        return SIZE{std::max<LONG>(0, r.right - r.left), std::max<LONG>(0, r.bottom - r.top)};
    }

    void set_size(SIZE size) {
        std::lock_guard lock(m_mutex);
        m_size = size;
    }

    // The method's size (the full width and kSipPanelHeight when it names none), at the bottom of
    // the work area, centred, never larger than the work area.
    RECT docked() {
        SIZE size{};
        {
            std::lock_guard lock(m_mutex);
            size = m_size;
        }
        RECT work = work_area();
        if (size.cx <= 0 || size.cy <= 0)
            return sip_docked_rect(work);
        LONG w = std::min<LONG>(size.cx, work.right - work.left);
        LONG h = std::min<LONG>(size.cy, work.bottom - work.top);
        LONG left = work.left + (work.right - work.left - w) / 2;
        return RECT{left, work.bottom - h, left + w, work.bottom};
    }

    static void register_class() {
        WNDCLASS existing{};
        if (GetClassInfo(nullptr, SIP_WINDOW_CLASS, &existing))
            return;
        WNDCLASS wc{};
        wc.lpfnWndProc = panel_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = SIP_WINDOW_CLASS;
        RegisterClass(&wc);
    }

    std::mutex m_mutex; // m_hwnd and m_size, read from any thread
    HWND m_hwnd = nullptr;
    SIZE m_size{};
    // The rest belongs to the window's thread.
    SipCallback m_callback;
    std::unique_ptr<LoadedMethod> m_loaded;
    bool m_syncing = false;
    bool m_again = false;
};

PanelHost& panel_host() {
    static PanelHost host;
    return host;
}

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case kSyncMessage:
        return static_cast<LRESULT>(panel_host().sync(hwnd));
    case WM_DESTROY:
        // The method's windows are children of this one.
        panel_host().unload();
        return 0;
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace

void start_input_panel_host() {
    PanelHost& host = panel_host();
    host.window(true);
    sip_set_host(&host);
    sip_refresh_host();
}

void stop_input_panel_host() {
    sip_set_host(nullptr);
    panel_host().destroy();
}

HWND input_panel_window() {
    return panel_host().window(false);
}

} // namespace olza
