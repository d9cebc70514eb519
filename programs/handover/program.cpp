/*
 * Keeps the tool's state, swaps its screens and borrows the pass-through port's speed setting.
 * ShowScreen closes the open screen before it creates the next, and the closed one is held until
 * the move after. WritePassThroughSpeed saves the registry's speed in the tool's settings before
 * setting 9600; RestorePassThroughSpeed puts it back and clears the saved copy. An empty copy
 * means that no speed is kept.
 */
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

#include <optional>
#include <string>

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
    // Frees the screen closed by the previous move, not the current one, whose handler may be the
    // caller. A handler must therefore make one move at most: a second would free the object it is
    // running in.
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
    // Posted, not sent, so the caller does not wait for the host to act on it.
    PostMessage(host, WM_PROGDONE, 0, 0);
}

namespace {

// The surveyor's own pass-through speed while the tool has the port at 9600, kept in the tool's
// settings (the registry survives a killed process): "none" when there was no speed set.
constexpr char16_t kKeptSpeed[] = u"KeptBps";
constexpr char16_t kNoSpeed[] = u"none";

std::u16string speed_key() {
    WCHAR system[260] = {};
    GetJknKey(3, system);
    return std::u16string(system) + u"\\TS";
}

std::optional<DWORD> read_speed() {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, speed_key().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD rate = 0, type = 0, size = sizeof rate;
    const LONG r = RegQueryValueEx(key, u"Bps", nullptr, &type, reinterpret_cast<BYTE*>(&rate), &size);
    RegCloseKey(key);
    // A value of another type or size counts as no speed, so a restore deletes it rather than
    // writing it back.
    if (r != ERROR_SUCCESS || type != REG_DWORD || size != sizeof rate)
        return std::nullopt;
    return rate;
}

// Writes the speed, or takes the value away when there is none to give back.
void write_speed(std::optional<DWORD> rate) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, speed_key().c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    if (rate)
        RegSetValueEx(key, u"Bps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*rate), sizeof *rate);
    else
        RegDeleteValue(key, u"Bps");
    RegCloseKey(key);
    BackupJkn(3);
}

std::optional<std::u16string> kept_speed(int programNo) {
    WCHAR text[32] = {};
    if (GetAppJkn(programNo, kKeptSpeed, text) != 0 || text[0] == 0)
        return std::nullopt;
    return std::u16string(text);
}

} // namespace

void WritePassThroughSpeed(int programNo) {
    // A run that was killed left the surveyor's speed kept: that one is given back, not our 9600.
    if (!kept_speed(programNo)) {
        const std::optional<DWORD> own = read_speed();
        const std::string digits = own ? std::to_string(*own) : std::string();
        const std::u16string text = own ? std::u16string(digits.begin(), digits.end()) : kNoSpeed;
        // Stored before 9600 is written: the other way round, a kill in between would leave 9600
        // to be read as the surveyor's own next time. With 38400 set, a killed run leaves "38400"
        // kept, the next run skips this block, and its restore writes 38400.
        SetAppJkn(programNo, kKeptSpeed, text.c_str());
        BackupJkn(2);
    }
    write_speed(DWORD{9600});
}

void RestorePassThroughSpeed(int programNo) {
    const std::optional<std::u16string> kept = kept_speed(programNo);
    if (!kept)
        return;
    if (*kept == kNoSpeed) {
        write_speed(std::nullopt);
    } else {
        unsigned long rate = 0;
        for (char16_t c : *kept)
            if (c >= u'0' && c <= u'9')
                rate = rate * 10 + static_cast<unsigned long>(c - u'0');
        write_speed(static_cast<DWORD>(rate));
    }
    // Cleared last, so a run killed before this line leaves the kept speed to be restored again.
    SetAppJkn(programNo, kKeptSpeed, u"");
    BackupJkn(2);
}

void SetUpPassThroughPort() {
    const int kind = TSLINKGetStatus(0) & 0xFFFF;
    // Link kind 1 maps to 1, kind 2 to 3, and anything else, no link included, to 0.
    TSLINKComInit(kind == 1 ? 1 : kind == 2 ? 3 : 0);
}

} // namespace olza::handover
