#include "platform/device/sip_panel.h"

#include "platform/device/sip_host.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <mutex>

namespace olza {
namespace {

constexpr char16_t kPanelTitle[] = u"input panel";

LRESULT CALLBACK panel_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        SipSnapshot snap = sip_snapshot();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawText(dc, snap.method_name.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

class PanelHost : public SipHost {
public:
    RECT work_area() override { return display_work_area(); }

    void changed() override {
        SipSnapshot snap = sip_snapshot();
        HWND hwnd = window(snap.shown);
        if (!hwnd)
            return;
        if (snap.shown) {
            RECT r = sip_docked_rect(display_work_area());
            SetWindowPos(hwnd, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOACTIVATE | SWP_SHOWWINDOW);
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            ShowWindow(hwnd, SW_HIDE);
        }
    }

    // The live window; made on the calling thread when `create` and there is none (a test's reset
    // destroys every window).
    HWND window(bool create) {
        std::lock_guard lock(m_mutex);
        if (m_hwnd && !IsWindow(m_hwnd))
            m_hwnd = nullptr;
        if (!m_hwnd && create) {
            register_class();
            m_hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, SIP_WINDOW_CLASS, kPanelTitle,
                                    WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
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

    std::mutex m_mutex;
    HWND m_hwnd = nullptr;
};

PanelHost& panel_host() {
    static PanelHost host;
    return host;
}

} // namespace

void start_input_panel_host() {
    PanelHost& host = panel_host();
    host.window(true);
    sip_set_host(&host);
    host.changed();
}

void stop_input_panel_host() {
    sip_set_host(nullptr);
    panel_host().destroy();
}

HWND input_panel_window() {
    return panel_host().window(false);
}

} // namespace olza
