#pragma once
// The instrument endpoint on TCP: a simulator as its own process, reached by the link server's
// TCP/IP link layer. One link server at a time; when it goes, the instrument is detached and
// the next connection gets a fresh session.

#include "sim/instrument/instrument.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace tssim {

// One TCP endpoint of a simulator process: a listening socket served on a thread of its own,
// one connection after the other (serve() runs each to its end).
class TcpListener {
public:
    TcpListener() = default;
    virtual ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // host is a numeric IPv4 address; port 0 picks a free one (see port()).
    bool listen(const std::string& host, uint16_t port, std::string* error);
    uint16_t port() const { return m_port; }
    void start();
    // Ends the connection being served and the thread. A subclass calls it in its destructor.
    void stop();

protected:
    // Serves one connection until it ends or stopping() (wake_fd() becomes readable then).
    virtual void serve(int fd) = 0;
    bool stopping() const { return m_stopping; }
    int wake_fd() const { return m_wake[0]; }

private:
    void run();

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};

class TcpInstrumentServer final : public TcpListener {
public:
    explicit TcpInstrumentServer(Instrument& instrument) : m_instrument(instrument) {}
    ~TcpInstrumentServer() override { stop(); }

private:
    void serve(int fd) override;

    Instrument& m_instrument;
    // The connection being served, for the `drop` control (-1 between connections).
    std::mutex m_serving_lock;
    int m_serving = -1;
};

// A listening socket at host (numeric IPv4) and port (0 picks a free one, given in bound_port);
// -1 with the reason in error.
int listen_socket(const std::string& host, uint16_t port, uint16_t& bound_port, std::string* error);

} // namespace tssim
