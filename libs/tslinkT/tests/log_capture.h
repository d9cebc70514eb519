/*
 * Installs itself as the link log's writer when built and removes that writer when destroyed,
 * keeping a copy of each line under a mutex so that a test can read them while another thread
 * logs.
 */
#pragma once
// For tests: the link layer's log lines, captured while the object lives.

#include "protocols/tswire/link_log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace tslink_test {

class LogCapture {
public:
    LogCapture() {
        SetLinkLogWriter([this](std::string_view line) {
            std::lock_guard g(m_lock);
            m_lines.emplace_back(line);
        });
    }
    ~LogCapture() { SetLinkLogWriter({}); }
    // The installed writer holds this object's address, so the object must stay in one place.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard g(m_lock);
        return m_lines;
    }
    // Lines that start with the text.
    size_t count(const std::string& start) const {
        std::lock_guard g(m_lock);
        // A search from position 0 matches only at the start; an empty text counts every line.
        return static_cast<size_t>(std::count_if(
            m_lines.begin(), m_lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }
    bool has(const std::string& start) const { return count(start) > 0; }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

} // namespace tslink_test
