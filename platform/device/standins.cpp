/*
 * Answers for device programs and control-panel applets by writing each request to one
 * mutex-guarded log. Registration ties program paths to small functions that take the command
 * line, sort it into a kind, record it and return an exit code; the installer's function also
 * installs the package. CPlApplet describes the applets message by message and records an opening
 * in the same log, which callers read back as a copy.
 */
#include "platform/device/standins.h"

#include "platform/device/package_install.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace olza {
namespace {

struct RequestLog {
    std::mutex lock;
    std::vector<DeviceRequest> entries;
};

// Built on first use, so a request recorded while static objects are still being constructed finds
// a live log.
RequestLog& request_log() {
    static RequestLog log;
    return log;
}

void record(DeviceRequest::Kind kind, std::u16string detail) {
    RequestLog& log = request_log();
    std::lock_guard g(log.lock);
    log.entries.push_back({kind, std::move(detail)});
}

// Folds only A to Z, so "BthPnl.CPL" contains "bthpnl.cpl" but accented letters must match
// exactly. An empty word is found in any non-empty text.
bool contains_nocase(std::u16string_view text, std::u16string_view word) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                          [&](char16_t a, char16_t b) { return lower(a) == lower(b); });
    return it != text.end();
}

constexpr const char16_t* kApplets[] = {u"Power", u"Volume & Sounds", u"Keyboard"};
constexpr LONG kAppletCount = static_cast<LONG>(std::size(kApplets));

DWORD unittool(std::u16string command_line) {
    // The kind is settled before the string is moved into the log.
    bool soft_reset = contains_nocase(command_line, u"-softreset");
    record(soft_reset ? DeviceRequest::Kind::SoftReset : DeviceRequest::Kind::DeviceUtility,
           std::move(command_line));
    return 0;
}

DWORD control_panel(std::u16string command_line) {
    record(DeviceRequest::Kind::ControlPanel, std::move(command_line));
    return 0;
}

DWORD ctlpnl(std::u16string command_line) {
    bool bluetooth = contains_nocase(command_line, u"bthpnl.cpl");
    record(bluetooth ? DeviceRequest::Kind::BluetoothManager : DeviceRequest::Kind::ControlPanel,
           std::move(command_line));
    return 0;
}

DWORD package_installer(std::u16string command_line) {
    // Passes a copy because the installer still needs the text. The request stays in the log even
    // when the installation fails and the exit code is 1.
    record(DeviceRequest::Kind::PackageInstaller, command_line);
    return install_package(command_line) ? 0 : 1;
}

// Registered once when the library loads.
[[maybe_unused]] const bool g_registered = (device_register_standins(), true);

} // namespace

void device_register_standins() {
    register_process_standin(u"\\Windows\\unittool.exe", unittool);
    register_process_standin(u"\\Windows\\control.exe", control_panel);
    register_process_standin(u"\\Windows\\ctlpnl.exe", ctlpnl);
    // Callers name the installer bare, without ".exe".
    register_process_standin(u"\\Windows\\wceload.exe", package_installer);
    register_process_standin(u"\\Windows\\wceload", package_installer);
    register_builtin_module(u"cplmain", {{"CPlApplet", 0, reinterpret_cast<void*>(&CPlApplet)}});
}

void device_record_request(DeviceRequest::Kind kind, std::u16string detail) {
    record(kind, std::move(detail));
}

std::vector<DeviceRequest> device_request_log() {
    RequestLog& log = request_log();
    std::lock_guard g(log.lock);
    return log.entries;
}

bool soft_reset_requested() {
    // Searches a snapshot, so the log's lock is already released here.
    auto entries = device_request_log();
    return std::any_of(entries.begin(), entries.end(),
                       [](const DeviceRequest& r) { return r.kind == DeviceRequest::Kind::SoftReset; });
}

void device_requests_reset_for_tests() {
    RequestLog& log = request_log();
    std::lock_guard g(log.lock);
    log.entries.clear();
}

} // namespace olza

extern "C" LONG CPlApplet(HWND, UINT message, LPARAM param1, LPARAM param2) {
    switch (message) {
    case CPL_INIT:
        return 1;
    case CPL_GETCOUNT:
        return olza::kAppletCount;
    case CPL_NEWINQUIRE: {
        auto* info = reinterpret_cast<NEWCPLINFO*>(param2);
        // param1 is signed, so both ends are checked; with three applets the valid indexes are 0
        // to 2.
        if (param1 < 0 || param1 >= olza::kAppletCount || info == nullptr)
            return 1;
        *info = NEWCPLINFO{};
        info->dwSize = sizeof(NEWCPLINFO);
        info->lData = param1;
        std::u16string_view name = olza::kApplets[param1];
        // Copies no terminator: the zeroed structure supplies it. "Volume & Sounds" fills 15 of
        // the 32 characters, and a longer name in kApplets must stay below 32.
        std::copy(name.begin(), name.end(), info->szName);
        return 0;
    }
    case CPL_DBLCLK:
        if (param1 >= 0 && param1 < olza::kAppletCount)
            olza::record(olza::DeviceRequest::Kind::Applet, olza::kApplets[param1]);
        return 0;
    default:
        return 0;
    }
}
