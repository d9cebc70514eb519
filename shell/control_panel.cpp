/*
 * Passes the main window's handle and an applet name to a new thread, which loads the applet
 * library, asks each applet in turn for its name and sends a double-click to the first that
 * matches. The heap-allocated request is all that the two threads share. It belongs to the caller
 * until CreateThread succeeds and to the thread from then on, so exactly one side frees it on
 * every path.
 */
#include "shell/control_panel.h"

#include "platform/core/handles.h"
#include "platform/device/standins.h"
#include "platform/kernel/module.h"
#include "platform/kernel/thread.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/wnd.h"

#include <memory>

#include <string>

namespace olza::shell {
namespace {

struct AppletRequest {
    HWND parent;
    std::u16string name;
};

// Ignores case for A to Z only, by adding 32: "P" (80) becomes "p" (112). Other characters,
// full-width letters included, must match exactly.
bool same_name(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

DWORD applet_thread(LPVOID parameter) {
    std::unique_ptr<AppletRequest> request(static_cast<AppletRequest*>(parameter));
    HMODULE library = LoadLibrary(u"cplmain.cpl");
    if (library == nullptr)
        return 0;
    using AppletFn = LONG (*)(HWND, UINT, LPARAM, LPARAM);
    auto applet = reinterpret_cast<AppletFn>(GetProcAddressA(library, "CPlApplet"));
    if (applet != nullptr && applet(request->parent, CPL_INIT, 0, 0) != 0) {
        LONG count = applet(request->parent, CPL_GETCOUNT, 0, 0);
        for (LONG i = 0; i < count; ++i) {
            NEWCPLINFO info{};
            info.dwSize = sizeof info;
            applet(request->parent, CPL_NEWINQUIRE, i, reinterpret_cast<LPARAM>(&info));
            if (same_name(info.szName, request->name)) {
                applet(request->parent, CPL_DBLCLK, i, 0);
                break;
            }
        }
    }
    FreeLibrary(library);
    return 0;
}

} // namespace

void OpenControlPanelApplet(const char16_t* name) {
    // Looked up before the thread starts, because AfxGetMainWnd answers for the calling thread.
    CWnd* main = AfxGetMainWnd();
    auto request =
        std::make_unique<AppletRequest>(AppletRequest{main != nullptr ? main->m_hWnd : nullptr, name});
    HANDLE thread = CreateThread(nullptr, 0, applet_thread, request.get(), 0, nullptr);
    if (thread == nullptr)
        return;
    request.release(); // the thread owns it now
    CloseHandle(thread);
}

} // namespace olza::shell
