/*
 * Appends diagnostic lines to one log file, which is opened and closed again for each line.
 * LogInit settles the file name and the on flag and hands link_writer to the link layer, so that
 * layer's lines and the direct calls of TsLogLine take the same path: escape, format, convert to
 * code page 932, append under the lock. The flag is read without the lock, the name only with it.
 */
#include "libs/tslinkT/core/ts_log.h"

#include "protocols/tswire/link_log.h"

#include "platform/core/codepage.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

constexpr char k_cut_mark[] = "\r\n//\r\n:\r\n//\r\n";

struct Log {
    std::mutex lock; // one writer at a time, so a cut never meets a line
    std::atomic<bool> on{false};
    std::u16string name = u"\\Disk\\olzadata\\tslink.log";
};

Log& log() {
    static Log l;
    return l;
}

// Control characters 1 to 31 become their hex code: CR LF gives <0D><0A>, so a text cannot spread
// its entry over several lines.
std::u16string escaped(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c >= 1 && c <= 31)
            out += olza::format(u"<%02X>", static_cast<unsigned>(c));
        else
            out += c;
    }
    return out;
}

bool write_all(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Keeps the file's first bytes and marks the cut; the line being written follows the mark.
void cut(HANDLE file) {
    // The file ends where the pointer stands, so the move has to come before SetEndOfFile. The
    // caller holds the lock.
    SetFilePointer(file, static_cast<LONG>(kLogKeep), nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    write_all(file, k_cut_mark);
}

void link_writer(std::string_view line) {
    TsLogLine(std::u16string(line.begin(), line.end()));
}

} // namespace

void LogInit(std::u16string_view command_line) {
    Log& l = log();
    const bool on = command_line.find(u"logconventional") != std::u16string_view::npos;
    {
        std::lock_guard g(l.lock);
        if (on) {
            SYSTEMTIME t{};
            GetLocalTime(&t);
            l.name = olza::format(u"\\Disk\\olzadata\\tslink%04u%02u%02u_%02u%02u%02u.log", t.wYear, t.wMonth,
                                  t.wDay, t.wHour, t.wMinute, t.wSecond);
        }
        l.on = on;
    }
    SetLinkLogWriter(on ? LinkLogWriter(link_writer) : LinkLogWriter());
}

void LogOff() {
    log().on = false;
    SetLinkLogWriter({});
}

bool LogOn() {
    return log().on;
}

std::u16string LogFileName() {
    Log& l = log();
    std::lock_guard g(l.lock);
    return l.name;
}

void TsLogLine(std::u16string_view text) {
    Log& l = log();
    if (!l.on)
        return;
    // The remainder keeps the seconds below 100000, which is what nine places with three decimals
    // hold: tick 1234567 prints as 01234.567.
    const double seconds = static_cast<double>(GetTickCount() % 100000000u) * 0.001;
    const std::u16string line = olza::format(u"00:%09.3f %s\r\n", seconds, escaped(text).c_str());
    const std::string bytes = olza::utf16_to_cp932(line);
    std::lock_guard g(l.lock);
    HANDLE file =
        CreateFile(l.name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    // A line whose file cannot be opened is dropped; the log stays on and the next line tries
    // again.
    if (file == INVALID_HANDLE_VALUE)
        return;
    const DWORD size = GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE && size > kLogLimit)
        cut(file);
    // Needed with and without a cut: a file just opened stands at byte 0, and the line would
    // overwrite its start.
    SetFilePointer(file, 0, nullptr, FILE_END);
    write_all(file, bytes);
    CloseHandle(file);
}
