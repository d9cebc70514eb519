#pragma once
// The script's sim lines over TCP, to olza-tssim --control HOST:PORT: one connection, made at
// the first line and kept; each line's answer is read up to its closing empty line.

#include <functional>
#include <string>

namespace olza::shell {

class SimControl {
public:
    // `stopping`: true once the program is asked to end, which gives up a line's wait at once.
    explicit SimControl(std::string address, std::function<bool()> stopping = nullptr)
        : m_address(std::move(address)), m_stopping(std::move(stopping)) {}
    ~SimControl();
    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    // The answer's lines joined by "\n"; "error: ..." when the simulator cannot be reached.
    std::string send(const std::string& line);

private:
    bool connect_once(std::string& why);
    bool wait_for(int fd, short events) const;

    std::string m_address;
    std::function<bool()> m_stopping;
    int m_fd = -1;
};

} // namespace olza::shell
