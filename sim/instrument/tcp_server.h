#pragma once
// The instrument endpoint on TCP: a simulator as its own process, reached by the link server's
// TCP/IP link layer. One link server at a time; when it goes, the instrument is detached and
// the next connection gets a fresh session.

#include "sim/instrument/instrument.h"

#include <atomic>
#include <string>
#include <thread>

namespace tssim {

class TcpInstrumentServer {
public:
    explicit TcpInstrumentServer(Instrument& instrument) : m_instrument(instrument) {}
    ~TcpInstrumentServer();
    TcpInstrumentServer(const TcpInstrumentServer&) = delete;
    TcpInstrumentServer& operator=(const TcpInstrumentServer&) = delete;

    // host is a numeric IPv4 address; port 0 picks a free one (see port()).
    bool listen(const std::string& host, uint16_t port, std::string* error);
    uint16_t port() const { return m_port; }
    void start();
    void stop();

private:
    void run();
    void serve(int fd);

    Instrument& m_instrument;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};

// "HOST:PORT" with a numeric IPv4 host; false for anything else.
bool split_address(const std::string& text, std::string& host, uint16_t& port);

} // namespace tssim
