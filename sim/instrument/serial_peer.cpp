/*
 * Carries bytes between the instrument and what is plugged into its serial connector. The loopback
 * peer hands written bytes to the receiver on the caller's own thread; the pty peer writes them to
 * a pseudo-terminal's master, while a thread of its own reads the master and passes the device's
 * bytes on. A caller takes a peer from a factory, gives start a receiver, and ends with stop.
 */
#include "sim/instrument/serial_peer.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace tssim {

namespace {

class LoopbackPeer final : public SerialPeer {
public:
    void start(Receiver receiver) override {
        std::lock_guard g(m_lock);
        m_receiver = std::move(receiver);
    }
    void stop() override {
        std::lock_guard g(m_lock);
        m_receiver = nullptr;
    }
    bool write(const uint8_t* bytes, size_t count) override {
        // Copied under the lock but called outside it, so the receiver may itself call write or
        // stop without deadlock. A delivery already under way can outlast stop.
        Receiver r;
        {
            std::lock_guard g(m_lock);
            r = m_receiver;
        }
        if (r)
            r(bytes, count);
        // True even without a receiver, when the bytes are simply dropped.
        return true;
    }

private:
    std::mutex m_lock;
    Receiver m_receiver;
};

// The master side of a pseudo-terminal in raw mode; the slave path is the device's end.
class PtyPeer final : public SerialPeer {
public:
    // Must succeed before start. A failure part way leaves the open descriptors to the destructor,
    // which skips those still -1.
    bool open_pty() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0)
            return false;
        // Both calls are needed before the slave can be opened.
        if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return false;
        char name[128];
        if (::ptsname_r(m_master, name, sizeof name) != 0)
            return false;
        m_path = name;
        // The simulator holds the device's end open itself: the line stays up (no hang-up
        // while no device program is there) and bytes wait until one reads them.
        m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_slave < 0)
            return false;
        termios t{};
        // Without raw mode the terminal layer would echo bytes and translate line ends, spoiling
        // binary data.
        if (::tcgetattr(m_slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_slave, TCSANOW, &t);
        }
        return ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) == 0;
    }

    ~PtyPeer() override {
        // The thread must be gone before the descriptors it polls are closed.
        stop();
        for (int fd : {m_master, m_slave, m_wake[0], m_wake[1]})
            if (fd >= 0)
                ::close(fd);
    }

    void start(Receiver receiver) override {
        stop();
        // Set while no thread runs, which is why run can use it without a lock.
        m_receiver = std::move(receiver);
        m_running = true;
        m_thread = std::thread([this] { run(); });
    }

    // Must not be called from the receiver: that runs on the thread joined here.
    void stop() override {
        if (!m_thread.joinable())
            return;
        m_running = false;
        // run polls without a timeout, so clearing the flag alone would not wake it.
        const char c = 0;
        (void)!::write(m_wake[1], &c, 1);
        m_thread.join();
        char drain[16];
        // A byte left over would end the next run at once. The pipe is non-blocking, so the loop
        // stops when it is empty.
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
    }

    bool write(const uint8_t* bytes, size_t count) override {
        // Held for the whole loop, so a write split into parts is not mixed with another caller's.
        std::lock_guard g(m_write_lock);
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::write(m_master, bytes + done, count - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    std::string device_path() const override { return m_path; }

private:
    void run() {
        uint8_t buffer[256];
        while (m_running) {
            pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            const int r = ::poll(fds, 2, -1);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 || (fds[1].revents & POLLIN))
                break;
            // Tested before the hang-up, so bytes that arrive together with one are still
            // delivered.
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0)
                    m_receiver(buffer, static_cast<size_t>(n));
            } else if (fds[0].revents & (POLLHUP | POLLERR)) {
                break;
            }
        }
    }

    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = {-1, -1};
    std::string m_path;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
    std::mutex m_write_lock;
    Receiver m_receiver;
};

} // namespace

std::unique_ptr<SerialPeer> make_loopback_peer() {
    return std::make_unique<LoopbackPeer>();
}

std::unique_ptr<SerialPeer> make_pty_peer() {
    auto p = std::make_unique<PtyPeer>();
    if (!p->open_pty())
        return nullptr;
    return p;
}

} // namespace tssim
