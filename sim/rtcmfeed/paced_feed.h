#pragma once
// A base station's stream, live: a recording sent epoch by epoch at the pace it was recorded, into
// a TCP port on loopback (a caster's input, such as str2str's "tcpsvr://:PORT"), looping until it
// is stopped. The corrections keep the times they were recorded with; the loop starts again from
// the first epoch after one epoch interval.
//
//     PacedFeed feed(CutRecording(bytes), kFeedPort);
//     ...                       // the caster streams it to its clients as it comes
//     feed.pause(true);         // the base goes quiet: what falls due meanwhile is lost
//     feed.stop();              // and its connection is closed

#include "sim/rtcmfeed/recording_epochs.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace rtcmfeed {

// A TCP connection to 127.0.0.1:port (its descriptor), or -1 when nothing listens there.
int ConnectLoopback(int port);

class PacedFeed {
public:
    // Connects to 127.0.0.1:port (trying for up to 10 s) on a thread of its own and sends the
    // first epoch at once.
    PacedFeed(Recording recording, int port);
    ~PacedFeed() { stop(); }
    PacedFeed(const PacedFeed&) = delete;
    PacedFeed& operator=(const PacedFeed&) = delete;

    // Sends no more and closes the connection; returns once the thread has ended.
    void stop();
    // While paused, the epochs that fall due are dropped (the schedule runs on): resuming goes on
    // with the epoch due then, not with a burst of what was held.
    void pause(bool paused);
    // False until connected, and again once the peer closed or the feed stopped.
    bool connected() const { return m_connected; }
    // Epochs sent (each pass counts again), their frames and bytes.
    uint64_t epochs_sent() const { return m_epochs_sent; }
    // Epochs that fell due while paused, not sent; and the tries to connect so far.
    uint64_t epochs_dropped() const { return m_epochs_dropped; }
    uint64_t connect_tries() const { return m_connect_tries; }
    uint64_t bytes_sent() const { return m_bytes_sent; }
    // Frames sent that are shorter than `shorter_than` bytes in all (header and CRC counted).
    uint64_t frames_sent(size_t shorter_than = kMaxFrame + 1) const;
    const Recording& recording() const { return m_recording; }

    static constexpr size_t kMaxFrame = 1029; // 1023 bytes of message, header and CRC

private:
    void run(int port);
    bool send_all(int fd, const std::vector<uint8_t>& bytes);

    const Recording m_recording;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_connected{false};
    std::atomic<uint64_t> m_epochs_sent{0}, m_bytes_sent{0}, m_epochs_dropped{0}, m_connect_tries{0};
    std::array<std::atomic<uint64_t>, kMaxFrame + 1> m_sent_by_length{};
    std::thread m_thread;
};

} // namespace rtcmfeed
