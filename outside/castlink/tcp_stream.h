#pragma once
// A TCP connection with bounded waits: connecting and waiting for an answer never take longer
// than the time given, and reading without waiting never blocks.

#include <chrono>
#include <string>
#include <string_view>

namespace olza::castlink {

class TcpStream {
public:
    TcpStream() = default;
    ~TcpStream() { close(); }
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    bool connect(const std::string& host, int port, std::chrono::milliseconds limit);
    bool send_all(std::string_view bytes);
    // Waits up to the limit for bytes; appends what came. 1 bytes came, 0 time-out, -1 closed.
    int receive(std::string& into, std::chrono::milliseconds limit);
    // Takes what has arrived without waiting: bytes appended (0 none), -1 when the peer closed.
    int receive_now(std::string& into, size_t most);
    bool is_open() const { return m_fd >= 0; }
    void close();

private:
    int m_fd = -1;
};

} // namespace olza::castlink
