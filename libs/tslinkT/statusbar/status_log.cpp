/*
 * Keeps the log lines in memory behind one mutex; switching logging on or off empties the list,
 * and readers get their own copy to use unlocked.
 */
#include "libs/tslinkT/statusbar/status_log.h"

#include <mutex>

namespace {

std::mutex g_lock;
bool g_on = false;
std::vector<std::u16string> g_lines;

} // namespace

void SetLoggingOn(bool on) {
    std::lock_guard g(g_lock);
    g_on = on;
    g_lines.clear();
}

bool LoggingOn() {
    std::lock_guard g(g_lock);
    return g_on;
}

void LogLine(const std::u16string& text) {
    std::lock_guard g(g_lock);
    if (g_on)
        g_lines.push_back(text);
}

std::vector<std::u16string> LoggedLines() {
    std::lock_guard g(g_lock);
    return g_lines;
}
