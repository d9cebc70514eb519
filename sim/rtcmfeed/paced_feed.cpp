/*
 * Plays a cut recording into a loopback TCP port from one thread, which connects, waits for each
 * epoch's due time and sends it whole. The mutex guards m_stop and pairs with m_wake, so stop()
 * can cut any wait short; the pause flag and the counters are atomics, read without the lock.
 */
#include "sim/rtcmfeed/paced_feed.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rtcmfeed {

using Clock = std::chrono::steady_clock;

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    ::close(fd);
    return -1;
}

PacedFeed::PacedFeed(Recording recording, int port) : m_recording(std::move(recording)) {
    // Started in the body, once every other member that run() uses is set up.
    m_thread = std::thread([this, port] { run(port); });
}

void PacedFeed::stop() {
    {
        // Set under the mutex, or the thread could test m_stop, miss the notify and sleep on.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void PacedFeed::pause(bool paused) {
    m_paused = paused;
}

uint64_t PacedFeed::frames_sent(size_t shorter_than) const {
    uint64_t sum = 0;
    for (size_t length = 0; length < shorter_than && length < m_sent_by_length.size(); ++length)
        sum += m_sent_by_length[length];
    return sum;
}

bool PacedFeed::send_all(int fd, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the
        // process.
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

void PacedFeed::run(int port) {
    const auto& epochs = m_recording.epochs;
    int fd = -1;
    std::unique_lock lock(m_mutex);
    for (const auto give_up = Clock::now() + std::chrono::seconds(10); fd < 0 && !m_stop;) {
        fd = ConnectLoopback(port);
        ++m_connect_tries;
        if (fd < 0 && (Clock::now() > give_up ||
                       m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })))
            break;
    }
    if (fd < 0 || epochs.empty()) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_connected = true;
    const auto start = Clock::now();
    for (uint64_t k = 0; !m_stop; ++k) {
        // epochs is not empty here, so the modulo is defined. Due times count from start, so
        // delays do not add up: with 3 epochs 40 ms apart and a period of 120, k = 4 is due at 120
        // + 40 = 160 ms.
        const FeedEpoch& e = epochs[k % epochs.size()];
        const auto due =
            start + std::chrono::milliseconds((k / epochs.size()) * m_recording.period_ms + e.at_ms);
        if (m_wake.wait_until(lock, due, [this] { return m_stop; }))
            break;
        if (m_paused) {
            ++m_epochs_dropped;
            continue;
        }
        // Unlocked while sending, so that stop() can set m_stop meanwhile.
        lock.unlock();
        const bool sent = send_all(fd, e.bytes);
        lock.lock();
        if (!sent)
            break; // the caster is gone
        for (uint16_t size : e.frame_sizes)
            ++m_sent_by_length[std::min<size_t>(size, kMaxFrame)];
        m_bytes_sent += e.bytes.size();
        ++m_epochs_sent;
    }
    m_connected = false;
    ::close(fd);
}

} // namespace rtcmfeed
