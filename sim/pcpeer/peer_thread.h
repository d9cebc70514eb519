#pragma once
// For tests: the receiving computer, or the sending computer of the coordinate list, on the far
// end of a pty, served from a thread until it is done or told to stop; the near end is what the
// collector's port names.

#include "sim/pcpeer/receiver.h"
#include "sim/pcpeer/sender.h"

#include <gtest/gtest.h>

#include <errno.h>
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

// A pty whose far end a thread serves: what arrives goes to feed until done() says so and all it
// wrote has gone out. The far end never blocks: what the collector has no room for yet waits in
// the thread's queue, so a long stream cannot stall a test stepping the collector.
class PtyThread {
public:
    PtyThread() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        char name[128] = {};
        EXPECT_TRUE(m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
                    ptsname_r(m_master, name, sizeof name) == 0);
        m_near = name;
    }
    ~PtyThread() {
        join();
        ::close(m_master);
        if (m_watch >= 0)
            ::close(m_watch);
    }
    PtyThread(const PtyThread&) = delete;
    PtyThread& operator=(const PtyThread&) = delete;
    const std::string& near_end() const { return m_near; }
    // For a test stepping the collector on the manual clock, before each step: waits until the
    // thread has taken in and answered all the collector sent and its answers have reached the
    // collector's end (or the collector must read before more fits), or the thread has ended.
    // A thread that does not get there within 10 s fails the test; later calls then return false
    // at once, so the run still comes to its own end.
    bool settle() {
        if (m_stuck)
            return false;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!quiet()) {
            if (std::chrono::steady_clock::now() > give_up) {
                m_stuck = true;
                ADD_FAILURE() << "the computer at " << m_near << " did not answer within 10 s";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        // Polling the collector's end takes in what the kernel still carries towards it, so the
        // collector's count of waiting bytes sees the answers.
        if (m_watch < 0)
            m_watch = ::open(m_near.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_watch >= 0) {
            pollfd p{m_watch, POLLIN, 0};
            poll(&p, 1, 0);
        }
        return true;
    }
    void join() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

protected:
    // Queued on the thread, written as the collector's end has room.
    std::function<void(const std::string&)> writer() {
        return [this](const std::string& b) { m_out += b; };
    }
    // begin runs first, on the thread; idle about once a second while nothing arrives.
    void serve(
        std::function<bool()> done, std::function<void(const std::string&)> feed,
        std::function<void()> idle = [] {}, std::function<void()> begin = [] {}) {
        m_thread = std::thread([this, done, feed, idle, begin] {
            {
                std::lock_guard lock(m_busy);
                begin();
                flush();
                m_begun = true;
            }
            int polls = 0;
            for (;;) {
                bool waiting = false;
                {
                    std::lock_guard lock(m_busy);
                    if (m_stop || (done() && m_out.empty()))
                        break;
                    if (polls++ % 20 == 0) {
                        idle();
                        flush();
                    }
                    waiting = !m_out.empty();
                }
                pollfd p{m_master, static_cast<short>(POLLIN | (waiting ? POLLOUT : 0)), 0};
                poll(&p, 1, waiting ? 1 : 50);
                // What arrived is read and answered under the lock: settle() sees it either still
                // unread or answered.
                std::lock_guard lock(m_busy);
                if (p.revents & POLLIN) {
                    char b[2048];
                    const ssize_t n = ::read(m_master, b, sizeof b);
                    if (n > 0)
                        feed(std::string(b, static_cast<size_t>(n)));
                }
                flush();
            }
            std::lock_guard lock(m_busy);
            m_ended = true;
        });
    }

private:
    // Under m_busy: as much of the queue as the collector's end takes now.
    void flush() {
        while (!m_out.empty()) {
            const ssize_t n = ::write(m_master, m_out.data(), m_out.size());
            if (n <= 0) {
                EXPECT_TRUE(n < 0 && (errno == EAGAIN || errno == EINTR)) << "writing to " << m_near;
                return;
            }
            m_out.erase(0, static_cast<size_t>(n));
        }
    }
    // The thread has nothing to do until the collector acts: ended, or begun with nothing unread
    // at its end and nothing queued that would fit now.
    bool quiet() {
        if (!m_thread.joinable())
            return true;
        std::lock_guard lock(m_busy);
        if (m_ended)
            return true;
        if (!m_begun)
            return false;
        // The poll first takes in what the kernel is still carrying over from the collector; the
        // count is then whole.
        pollfd p{m_master, static_cast<short>(POLLIN | POLLOUT), 0};
        poll(&p, 1, 0);
        int unread = 0;
        if (::ioctl(m_master, FIONREAD, &unread) == 0 && unread > 0)
            return false;
        return m_out.empty() || !(p.revents & POLLOUT);
    }

    int m_master = -1;
    int m_watch = -1; // a second descriptor on the collector's end, for settle()
    std::string m_near;
    std::atomic<bool> m_stop{false};
    bool m_stuck = false;
    std::mutex m_busy;
    bool m_begun = false; // these three under m_busy
    bool m_ended = false;
    std::string m_out;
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
