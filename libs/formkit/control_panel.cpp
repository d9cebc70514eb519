/*
 * Runs a control-panel applet, found by its displayed name, on a separate thread.
 * OpenControlPanelApplet packs the main window's handle and a copy of the name into a request;
 * applet_thread loads the library, asks CPlApplet for one applet's name after another and sends
 * CPL_DBLCLK to the first match. Ownership of the request passes to the thread only once the
 * thread exists.
 */
#include "libs/formkit/control_panel.h"

#include "platform/core/handles.h"
#include "platform/core/text.h"
#include "platform/device/standins.h"
#include "platform/kernel/module.h"
#include "platform/kernel/thread.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/wnd.h"

#include <memory>
#include <string>

namespace olza::formkit {
namespace {

struct AppletRequest {
    HWND parent;
    std::u16string name;
};

DWORD applet_thread(LPVOID parameter) {
    // Taking ownership first frees the request on each way out, including a failed load.
    const std::unique_ptr<AppletRequest> request(static_cast<AppletRequest*>(parameter));
    HMODULE library = LoadLibrary(u"cplmain.cpl");
    if (library == nullptr)
        return 0;
    using AppletFn = LONG (*)(HWND, UINT, LPARAM, LPARAM);
    auto applet = reinterpret_cast<AppletFn>(GetProcAddressA(library, "CPlApplet"));
    if (applet != nullptr && applet(request->parent, CPL_INIT, 0, 0) != 0) {
        const LONG count = applet(request->parent, CPL_GETCOUNT, 0, 0);
        for (LONG i = 0; i < count; ++i) {
            NEWCPLINFO info{};
            info.dwSize = sizeof info;
            applet(request->parent, CPL_NEWINQUIRE, i, reinterpret_cast<LPARAM>(&info));
            if (_wcsicmp(info.szName, request->name.c_str()) == 0) {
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
    if (name == nullptr)
        return;
    CWnd* main = AfxGetMainWnd();
    auto request =
        std::make_unique<AppletRequest>(AppletRequest{main != nullptr ? main->m_hWnd : nullptr, name});
    // The raw pointer is only lent until creation succeeds; on failure the unique_ptr still frees
    // the request.
    HANDLE thread = CreateThread(nullptr, 0, applet_thread, request.get(), 0, nullptr);
    if (thread == nullptr)
        return;
    request.release(); // the thread owns it now
    CloseHandle(thread);
}

} // namespace olza::formkit
