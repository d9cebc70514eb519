#include "programs/handover/program.h"

#include "programs/handover/first_screen.h"
#include "programs/handover/handover_resource.h"
#include "programs/handover/run_screen.h"
#include "programs/handover/station_screen.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/files/registry.h"
#include "platform/user/queue.h"

namespace olza::handover {

Program& Program::Get() {
    static Program program;
    return program;
}

void Program::Start(HWND hostWindow, int number, const char16_t* programTitle) {
    host = hostWindow;
    programNo = number;
    title = programTitle != nullptr ? programTitle : u"";
    station = {};
    stationNo = backsightNo = 0;
    settings = ReadOutputSettings(number);
    fileName.clear();
}

void Program::CloseScreen() {
    m_retired.reset();
    if (m_screen) {
        if (m_screen->GetSafeHwnd() != nullptr)
            m_screen->DestroyWindow();
        m_retired = std::move(m_screen);
    }
}

void Program::ShowScreen(int id) {
    CloseScreen();
    switch (id) {
    case IDD_OUTPUT_SETUP:
        m_screen = std::make_unique<FirstScreen>();
        break;
    case IDD_OUTPUT_RUN:
        m_screen = std::make_unique<RunScreen>();
        break;
    case IDD_STATION:
        m_screen = std::make_unique<StationScreen>();
        break;
    default:
        return;
    }
    m_screen->Create(static_cast<UINT>(id), nullptr);
}

void Program::RequestEnd() {
    PostMessage(host, WM_PROGDONE, 0, 0);
}

void WritePassThroughSpeed() {
    WCHAR system[260] = {};
    GetJknKey(3, system);
    const std::u16string path = std::u16string(system) + u"\\TS";
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        const DWORD rate = 9600;
        RegSetValueEx(key, u"Bps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&rate), sizeof rate);
        RegCloseKey(key);
    }
    BackupJkn(3);
}

void SetUpPassThroughPort() {
    const int kind = TSLINKGetStatus(0) & 0xFFFF;
    TSLINKComInit(kind == 1 ? 1 : kind == 2 ? 3 : 0);
}

} // namespace olza::handover
