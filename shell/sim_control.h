#pragma once
// The script's sim lines over TCP, to olza-tssim --control HOST:PORT: one connection, made at
// the first line and kept; each line's answer is read up to its closing empty line.

#include <string>

namespace olza::shell {

class SimControl {
public:
    explicit SimControl(std::string address) : m_address(std::move(address)) {}
    ~SimControl();
    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    // The answer's lines joined by "\n"; "error: ..." when the simulator cannot be reached.
    std::string send(const std::string& line);

private:
    bool connect_once(std::string& why);

    std::string m_address;
    int m_fd = -1;
};

} // namespace olza::shell
