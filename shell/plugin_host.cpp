/*
 * Runs plug-in libraries through entry points found by name. A started program stays loaded in the
 * members until EndProgram, which StartProgram also uses to clear the previous program and to undo
 * a failed start. Events are passed on in between. Recalculations and utilities load their library
 * into a local handle instead, so they leave the running program's state alone. The pass-through
 * flag is set at the start and makes both the port set-up and its closing take effect.
 */
#include "shell/plugin_host.h"

#include "libs/formkit/message_box.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/kernel/module.h"
#include "platform/user/user.h"

#include <algorithm>
#include <string>

namespace olza::shell {
namespace {

// A program missing from this list starts without the pass-through port, as m_passThrough then
// stays 0.
constexpr int kPassThroughPrograms[] = {32, 34, 35, 36, 107, 111, 112, 113, 301, 302, 350, 351, 352};

void report(HWND owner, std::u16string_view library, const char16_t* title_format, DWORD error) {
    std::u16string text(library);
    std::u16string title = format(title_format, static_cast<long>(error));
    TMessageBox(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

HMODULE load(std::u16string_view library) {
    std::u16string name(library);
    return LoadLibrary(name.c_str());
}

template <typename Fn>
Fn bind(HMODULE module, const char* name) {
    // Null when the library does not export the name, so callers test the pointer; the type is
    // taken on trust and must match the exported function.
    return reinterpret_cast<Fn>(GetProcAddressA(module, name));
}

// The running program's front screen: the first window from the top that shows, takes the
// activation and is not the main window the program was started from.
void bring_program_forward(HWND owner) {
    // The owner may be a page deep inside the frame, so the climb goes on until a window without
    // WS_CHILD is reached.
    HWND main = owner;
    while (main != nullptr && (GetWindowLong(main, GWL_STYLE) & WS_CHILD))
        main = GetParent(main);
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == main || !IsWindowVisible(w) || !IsWindowEnabled(w) ||
            (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
            continue;
        SetForegroundWindow(w);
        return;
    }
}

} // namespace

void DrainPassThroughPort() {
    char byte = 0;
    // TSLINKComRecv returns 0 for each byte it delivers; the first other result ends the loop.
    while (TSLINKComRecv(&byte) == 0) {
    }
}

PluginHost::~PluginHost() {
    if (m_module != nullptr)
        FreeLibrary(m_module);
}

bool PluginHost::UsesPassThroughPort(int programNo) {
    return std::find(std::begin(kPassThroughPrograms), std::end(kPassThroughPrograms), programNo) !=
           std::end(kPassThroughPrograms);
}

int PluginHost::StartProgram(HWND owner, std::u16string_view library, int programNo,
                             std::u16string_view title, int workRecord) {
    // Ended and started afresh, a program would find its own live, unsaved work as if it had
    // been cut off, and a surveyor's answer there could drop it.
    if (m_module != nullptr && programNo == m_programNo) {
        bring_program_forward(owner);
        return -1;
    }
    TSLINKStopDist();
    EndProgram();
    HMODULE module = load(library);
    if (module == nullptr) {
        report(owner, library, u"プログラム起動 (%ld)", GetLastError());
        return -1;
    }
    m_module = module;
    m_programNo = programNo;
    m_init = bind<JAppInitFn>(module, "JAppInit");
    // Kept at once, because the two lookups that follow can overwrite the last error.
    DWORD init_error = m_init == nullptr ? GetLastError() : 0;
    m_exit = bind<JAppExitFn>(module, "JAppExit");
    m_event = bind<JAppEventFn>(module, "JAppEvent");
    int result = -1;
    if (m_init == nullptr) {
        report(owner, library, u"アドレス取得 (%ld)", init_error);
    } else {
        if (UsesPassThroughPort(programNo))
            m_passThrough = 1;
        // The port is set up before JAppInit, so the program finds it ready in its first call.
        SetUpPassThroughPort(m_passThrough);
        // A string view need not end in a zero, and JAppInit takes a plain pointer, so the title
        // is copied.
        std::u16string title_text(title);
        result = m_init(owner, programNo, title_text.c_str(), workRecord);
    }
    // EndProgram also calls JAppExit, when exported, after a start that failed, then frees the
    // library and closes the port.
    if (result != 0)
        EndProgram();
    return result;
}

// The link status picks the port mode: status 1 opens mode 1 and status 2 opens mode 3. At any
// other status nothing is opened, and event code 1 brings a later attempt through
// PassProgramEvent.
void PluginHost::SetUpPassThroughPort(uint8_t flag) {
    if (flag == 0)
        return;
    switch (TSLINKGetStatus(0)) {
    case 1:
        TSLINKComInit(1);
        break;
    case 2:
        TSLINKComInit(3);
        break;
    default:
        break;
    }
}

int PluginHost::EndProgram() {
    TSLINKStopDist();
    // Measuring is stopped and the settings are backed up even when no program is loaded.
    BackupJkn(-1);
    if (m_module == nullptr)
        return -1;
    if (m_exit != nullptr)
        m_exit();
    // The members are cleared before the library is freed, so no pointer into code that may be
    // gone is left behind, and loaded() is already false.
    HMODULE module = m_module;
    m_module = nullptr;
    m_programNo = 0;
    m_init = nullptr;
    m_exit = nullptr;
    m_event = nullptr;
    FreeLibrary(module);
    if (m_passThrough != 0) {
        TSLINKComInit(0);
        m_passThrough = 0;
    }
    return 0;
}

int PluginHost::PassProgramEvent(int code, int datum) {
    if (m_module == nullptr)
        return -1;
    if (m_event != nullptr)
        m_event(code, datum);
    // The program may have ended itself inside its event (a modal one posting its end): the
    // port set-up and the drain still belong to this event.
    if (code == 1)
        SetUpPassThroughPort(m_passThrough);
    if (code == 60)
        DrainPassThroughPort();
    return 0;
}

int PluginHost::RecalcWorkRecord(HWND owner, std::u16string_view library, int programNo,
                                 std::u16string_view title, int workRecord) {
    TSLINKStopDist();
    // If this is the running program's own library, loading it adds a reference and the free below
    // takes that one away, so the program stays loaded.
    HMODULE module = load(library);
    if (module == nullptr) {
        report(owner, library, u"プログラム起動 (%ld)", GetLastError());
        return -1;
    }
    auto calc = bind<JAppCalcFn>(module, "JAppCalc");
    int result = -1;
    if (calc == nullptr) {
        report(owner, library, u"アドレス取得 (%ld)", GetLastError());
    } else {
        std::u16string title_text(title);
        result = calc(owner, programNo, title_text.c_str(), workRecord);
    }
    FreeLibrary(module);
    return result;
}

// Unlike a recalculation, a utility starts without stopping the distance measurement.
int PluginHost::RunUtility(HWND owner, std::u16string_view library, int item) {
    HMODULE module = load(library);
    if (module == nullptr) {
        report(owner, library, u"ユーティリティ起動 (%ld)", GetLastError());
        return -1;
    }
    auto main = bind<UtlMainFn>(module, "UtlMain");
    int result = -1;
    if (main == nullptr)
        report(owner, library, u"アドレス取得 (%ld)", GetLastError());
    else
        result = main(owner, item);
    FreeLibrary(module);
    return result;
}

} // namespace olza::shell
