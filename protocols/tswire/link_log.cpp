/*
 * Passes log lines to one process-wide writer, with an atomic flag that spares callers the mutex
 * while logging is off.
 */
#include "protocols/tswire/link_log.h"

#include <atomic>
#include <mutex>

namespace {

struct LogState {
    std::mutex lock;
    LinkLogWriter writer;
    std::atomic<bool> on{false};
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

void SetLinkLogWriter(LinkLogWriter writer) {
    LogState& s = state();
    std::lock_guard g(s.lock);
    s.on = static_cast<bool>(writer);
    s.writer = std::move(writer);
}

bool LinkLogOn() {
    return state().on.load(std::memory_order_relaxed);
}

void LinkLog(std::string_view line) {
    LogState& s = state();
    if (!s.on.load(std::memory_order_relaxed))
        return;
    // The writer runs with this lock held, so it must not log or replace itself.
    std::lock_guard g(s.lock);
    // It may have been removed since the flag was read.
    if (s.writer)
        s.writer(line);
}
