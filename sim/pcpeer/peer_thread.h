#pragma once
// For tests: the receiving computer, or the sending computer of the coordinate lines, on the far
// end of a pty, served from a thread until it is done or told to stop; the near end is what the
// collector's port names.

#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/sender.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace pcpeer {

class PeerThread {
public:
    PeerThread(pcpeer::Protocol protocol, std::deque<pcpeer::Answer> script) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        EXPECT_TRUE(m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
                    ptsname_r(m_master, name, sizeof name) == 0);
        m_near = name;
        m_receiver = std::make_unique<pcpeer::Receiver>(protocol, [this](const std::string& b) {
            EXPECT_EQ(::write(m_master, b.data(), b.size()), static_cast<ssize_t>(b.size()));
        });
        m_receiver->script(std::move(script));
        m_thread = std::thread([this] { run(); });
    }
    ~PeerThread() {
        join();
        ::close(m_master);
    }
    const std::string& near_end() const { return m_near; }
    pcpeer::Receiver& receiver() { return *m_receiver; }
    void join() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run() {
        int polls = 0;
        while (!m_stop && !m_receiver->done()) {
            if (polls++ % 20 == 0)
                m_receiver->poll_start();
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
                continue;
            char b[2048];
            const ssize_t n = ::read(m_master, b, sizeof b);
            if (n > 0)
                m_receiver->on_bytes(std::string(b, static_cast<size_t>(n)));
        }
    }

    int m_master = -1;
    std::string m_near;
    std::unique_ptr<pcpeer::Receiver> m_receiver;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The sending computer: start() once the collector's port is open (the port drops what came
// before), then its replies are served from a thread.
class SenderThread {
public:
    SenderThread(pcpeer::Protocol protocol, const std::string& data, std::deque<pcpeer::Fault> faults) {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        EXPECT_TRUE(m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
                    ptsname_r(m_master, name, sizeof name) == 0);
        m_near = name;
        m_sender = pcpeer::MakeSender(protocol, data, [this](const std::string& b) {
            EXPECT_EQ(::write(m_master, b.data(), b.size()), static_cast<ssize_t>(b.size()));
        });
        m_sender->script(std::move(faults));
    }
    ~SenderThread() {
        join();
        ::close(m_master);
    }
    const std::string& near_end() const { return m_near; }
    void start() {
        m_thread = std::thread([this] { run(); });
    }
    // Read after join().
    pcpeer::Sender& sender() { return *m_sender; }
    void join() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void run() {
        m_sender->start();
        while (!m_stop && !m_sender->done()) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
                continue;
            char b[256];
            const ssize_t n = ::read(m_master, b, sizeof b);
            if (n > 0)
                m_sender->on_bytes(std::string(b, static_cast<size_t>(n)));
        }
    }

    int m_master = -1;
    std::string m_near;
    std::unique_ptr<pcpeer::Sender> m_sender;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace pcpeer
