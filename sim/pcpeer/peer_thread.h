#pragma once
// For tests: the receiving computer, or the sending computer of the coordinate list, on the far
// end of a pty, served from a thread until it is done or told to stop; the near end is what the
// collector's port names.

#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/sender.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace pcpeer {

// A pty whose far end a thread serves: what arrives goes to feed until done() says so.
class PtyThread {
public:
    PtyThread() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        EXPECT_TRUE(m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
                    ptsname_r(m_master, name, sizeof name) == 0);
        m_near = name;
    }
    ~PtyThread() {
        join();
        ::close(m_master);
    }
    PtyThread(const PtyThread&) = delete;
    PtyThread& operator=(const PtyThread&) = delete;
    const std::string& near_end() const { return m_near; }
    // Waits until the thread has begun and has taken in and answered every byte that reached its
    // end, or has ended (at most 10 s): for a test stepping the collector on the manual clock,
    // which then finds the answer to what it sent on its next step however busy the machine is.
    void settle() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_thread.joinable() && std::chrono::steady_clock::now() < give_up) {
            {
                std::lock_guard lock(m_busy);
                // The poll first takes in what the kernel is still carrying over from the other
                // end; the count is then whole (a hung-up end polls readable with nothing to read).
                pollfd p{m_master, POLLIN, 0};
                poll(&p, 1, 0);
                int unread = 0;
                if (m_ended || (m_begun && (::ioctl(m_master, FIONREAD, &unread) != 0 || unread == 0)))
                    return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    void join() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

protected:
    std::function<void(const std::string&)> writer() {
        return [this](const std::string& b) {
            EXPECT_EQ(::write(m_master, b.data(), b.size()), static_cast<ssize_t>(b.size()));
        };
    }
    // begin runs first, on the thread (a stream written there never waits on the test's own
    // thread); idle about once a second while nothing arrives.
    void serve(
        std::function<bool()> done, std::function<void(const std::string&)> feed,
        std::function<void()> idle = [] {}, std::function<void()> begin = [] {}) {
        m_thread = std::thread([this, done, feed, idle, begin] {
            {
                std::lock_guard lock(m_busy);
                begin();
                m_begun = true;
            }
            int polls = 0;
            while (!m_stop && !done()) {
                if (polls++ % 20 == 0)
                    idle();
                pollfd p{m_master, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
                    continue;
                // What arrived is read and answered under the lock: settle() sees it either still
                // unread or answered.
                std::lock_guard lock(m_busy);
                char b[2048];
                const ssize_t n = ::read(m_master, b, sizeof b);
                if (n > 0)
                    feed(std::string(b, static_cast<size_t>(n)));
            }
            std::lock_guard lock(m_busy);
            m_ended = true;
        });
    }

private:
    int m_master = -1;
    std::string m_near;
    std::atomic<bool> m_stop{false};
    std::mutex m_busy;
    bool m_begun = false; // both under m_busy
    bool m_ended = false;
    std::thread m_thread;
};

class PeerThread : public PtyThread {
public:
    PeerThread(pcpeer::Protocol protocol, std::deque<pcpeer::Answer> script) {
        m_receiver = std::make_unique<pcpeer::Receiver>(protocol, writer());
        m_receiver->script(std::move(script));
        serve([this] { return m_receiver->done(); },
              [this](const std::string& b) { m_receiver->on_bytes(b); },
              [this] { m_receiver->poll_start(); });
    }
    ~PeerThread() { join(); }
    pcpeer::Receiver& receiver() { return *m_receiver; }

private:
    std::unique_ptr<pcpeer::Receiver> m_receiver;
};

// The sending computer: start() once the collector's port is open (the port drops what came
// before).
class SenderThread : public PtyThread {
public:
    SenderThread(pcpeer::Protocol protocol, const std::string& data, std::deque<pcpeer::Fault> faults) {
        m_sender = pcpeer::MakeSender(protocol, data, writer());
        m_sender->script(std::move(faults));
    }
    ~SenderThread() { join(); }
    void start() {
        serve([this] { return m_sender->done(); }, [this](const std::string& b) { m_sender->on_bytes(b); },
              [] {}, [this] { m_sender->start(); });
    }
    // Read after join().
    pcpeer::Sender& sender() { return *m_sender; }

private:
    std::unique_ptr<pcpeer::Sender> m_sender;
};

} // namespace pcpeer
