#pragma once
// The device's serial line: a terminal device (the simulated instrument's pseudo-terminal) in
// raw mode.

#include <string>

namespace extdev {

class PtyPort {
public:
    // Opens the device; ok() tells whether it worked.
    explicit PtyPort(const std::string& path);
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool ok() const { return m_fd >= 0; }
    void write(const std::string& bytes);
    // What arrives within timeout_ms (returns as soon as something came).
    std::string read(int timeout_ms);

private:
    int m_fd = -1;
};

} // namespace extdev
