#pragma once
// RTKLIB's str2str as an NTRIP caster on loopback, fed a recorded RTCM 3 stream, for the tests
// that run in their own network namespace (CTest starts them under `unshare -rn`).

#include "platform/testkit/shared_data.h"
#include "sim/rtcmfeed/paced_feed.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace olza::castlink::test {

using namespace std::chrono_literals;

constexpr int kCasterPort = 2101;
constexpr int kFeedPort = 2102;
// The RTCM 3 frames a rover relays to its receiver are shorter than this, whole (they must fit in
// one receiver packet); the recording's MSM7 of GPS and BeiDou are longer.
constexpr size_t kRelayedFrameLimit = 254;

inline int connect_local(int port) {
    return rtcmfeed::ConnectLoopback(port);
}

class Str2str {
public:
    explicit Str2str(int caster_port = kCasterPort, int feed_port = kFeedPort,
                     const std::string& mount_point = "GMSD7") {
        std::string out = "ntripc://rover:secret@:" + std::to_string(caster_port) + "/" + mount_point;
        std::string in = "tcpsvr://:" + std::to_string(feed_port);
        const char* argv[] = {"str2str", "-in", in.c_str(), "-out", out.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "str2str", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 100 && m_pid > 0; ++i) {
            int fd = connect_local(caster_port);
            if (fd >= 0) {
                ::close(fd);
                m_ready = true;
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    ~Str2str() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

inline std::vector<uint8_t> recording() {
    std::ifstream in(olza::testkit::shared_data("gnss/GMSD7_20121014.rtcm3"), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Why the caster tests cannot run here; empty when they can.
inline std::string CasterSkipReason() {
    if (std::getenv("OLZA_NETNS") == nullptr)
        return "needs its own network namespace (unshare -rn), which this machine does not offer";
    if (std::system("command -v str2str > /dev/null 2>&1") != 0)
        return "str2str (Debian rtklib) is not installed";
    if (recording().empty())
        return "GMSD7 recording not found beside the checkout (../shared/data/gnss)";
    return {};
}

// The base station streaming live into the caster's feed port: the recording at the pace it was
// recorded (about 1 KB a second), looping until the feed is stopped; the caster passes on only
// what comes while a client is logged in, as a real one does.
inline std::unique_ptr<rtcmfeed::PacedFeed> LiveFeed(int feed_port = kFeedPort) {
    return std::make_unique<rtcmfeed::PacedFeed>(rtcmfeed::CutRecording(recording()), feed_port);
}

// The base station as fast as the caster takes it: the recording, paced (4 KB, then the pause),
// into the caster's feed port.
// The feed ends once the caster has read all of it: it closes its end of the connection after
// ours (at most 10 s).
inline void FeedRecording(const std::vector<uint8_t>& data, std::chrono::milliseconds pause = 5ms) {
    int fd = connect_local(kFeedPort);
    if (fd < 0)
        return;
    for (size_t at = 0; at < data.size(); at += 4096) {
        size_t n = std::min<size_t>(4096, data.size() - at);
        if (::send(fd, data.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n))
            break;
        std::this_thread::sleep_for(pause);
    }
    ::shutdown(fd, SHUT_WR);
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    pollfd p{fd, POLLIN, 0};
    char ignored[256];
    while (std::chrono::steady_clock::now() < give_up && ::poll(&p, 1, 100) >= 0)
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && ::recv(fd, ignored, sizeof ignored, 0) <= 0)
            break;
    ::close(fd);
}

} // namespace olza::castlink::test
