/*
 * Finds a control-panel applet by name and opens it. OpenControlPanel turns the kind into a name
 * and passes it with the main window to panel_thread in a heap request. The thread owns that
 * request, loads the library, asks each applet for its name and sends the matching one a double
 * click before unloading the library.
 */
#include "libs/gnsslink/face/control_panel.h"

#include "platform/core/handles.h"
#include "platform/core/text.h"
#include "platform/device/standins.h"
#include "platform/kernel/module.h"
#include "platform/kernel/thread.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/wnd.h"

#include <memory>
#include <string>

namespace olza::gnss {

namespace {

// The name points at a string literal, so it stays valid after OpenControlPanel has returned.
struct PanelRequest {
    HWND main;
    const char16_t* name;
};

DWORD panel_thread(LPVOID parameter) {
    const std::unique_ptr<PanelRequest> request(static_cast<PanelRequest*>(parameter));
    HMODULE library = LoadLibrary(u"cplmain.cpl");
    if (library == nullptr)
        return 0;
    using Entry = LONG (*)(HWND, UINT, LPARAM, LPARAM);
    // CPL_INIT has to succeed before the applets are counted or queried. If the entry is missing
    // or returns 0, only the unloading is left to do.
    if (auto entry = reinterpret_cast<Entry>(GetProcAddressA(library, "CPlApplet"));
        entry != nullptr && entry(request->main, CPL_INIT, 0, 0) != 0) {
        const LONG applets = entry(request->main, CPL_GETCOUNT, 0, 0);
        LONG index = 0;
        for (; index < applets; ++index) {
            NEWCPLINFO info{};
            info.dwSize = sizeof info;
            entry(request->main, CPL_NEWINQUIRE, index, reinterpret_cast<LPARAM>(&info));
            if (_wcsicmp(info.szName, request->name) == 0)
                break;
        }
        // An index equal to the count means that no name matched, and nothing is opened.
        if (index < applets)
            entry(request->main, CPL_DBLCLK, index, 0);
    }
    FreeLibrary(library);
    return 0;
}

} // namespace

void OpenControlPanel(int kind) {
    static constexpr const char16_t* kNames[] = {u"Power", u"Volume & Sounds", u"Keyboard"};
    if (kind < kPowerPanel || kind > kKeyboardPanel)
        return;
    CWnd* main = AfxGetMainWnd();
    // Kinds count from 1 and the table from 0, so kVolumePanel (2) takes kNames[1].
    auto request =
        std::make_unique<PanelRequest>(PanelRequest{main ? main->m_hWnd : nullptr, kNames[kind - 1]});
    // Ownership passes only once the thread exists; if creation fails, the unique_ptr frees the
    // request. Closing the handle does not stop the thread.
    if (HANDLE thread = CreateThread(nullptr, 0, panel_thread, request.get(), 0, nullptr)) {
        request.release(); // the thread's now
        CloseHandle(thread);
    }
}

} // namespace olza::gnss
