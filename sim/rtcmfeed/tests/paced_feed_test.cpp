#include "sim/rtcmfeed/paced_feed.h"

#include "sim/rtcmfeed/tests/rtcm_frames.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace rtcmfeed::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A caster's input port on loopback, at a free port: what the feed sends, with the time each
// piece came.
class Input {
public:
    Input() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::listen(m_listener, 1) == 0 &&
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~Input() {
        close_peer();
        ::close(m_listener);
    }
    int port() const { return m_port; }
    // Reads until `done` holds or the peer closes, for at most 10 s; false on the time-out.
    bool read_until(const std::function<bool()>& done) {
        const auto give_up = Clock::now() + 10s;
        if (m_peer < 0) {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, 10000) != 1)
                return false;
            m_peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        }
        while (!done()) {
            if (Clock::now() > give_up || closed)
                return done();
            pollfd p{m_peer, POLLIN, 0};
            if (::poll(&p, 1, 50) != 1)
                continue;
            uint8_t buffer[4096];
            const ssize_t n = ::recv(m_peer, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed = true;
                continue;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return true;
    }
    void close_peer() {
        if (m_peer >= 0)
            ::close(m_peer);
        m_peer = -1;
    }

    std::vector<uint8_t> bytes;
    bool closed = false;

private:
    int m_listener = -1, m_peer = -1, m_port = 0;
};

// Three epochs 40 ms apart: a pass takes 120 ms.
Recording ThreeEpochs() {
    std::vector<uint8_t> stream;
    for (uint32_t tow : {5000u, 5040u, 5080u}) {
        Append(stream, GpsObservation(tow));
        Append(stream, Other(1087, 300)); // longer than the rover's receiver takes
    }
    return CutRecording(stream);
}

TEST(PacedFeed, SendsTheRecordingAtItsPaceAndLoops) {
    Input input;
    ASSERT_GT(input.port(), 0);
    const Recording r = ThreeEpochs();
    ASSERT_EQ(r.period_ms, 120u);
    std::vector<uint8_t> pass;
    for (const FeedEpoch& e : r.epochs)
        Append(pass, e.bytes);

    const auto start = Clock::now();
    PacedFeed feed(r, input.port());
    ASSERT_TRUE(input.read_until([&] { return input.bytes.size() >= 2 * pass.size() + 1; }));
    const auto elapsed = Clock::now() - start;
    // Two whole passes and the first epoch of the third, in order; never ahead of the recording.
    std::vector<uint8_t> expected = pass;
    Append(expected, pass);
    Append(expected, r.epochs[0].bytes);
    ASSERT_GE(input.bytes.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), input.bytes.begin()));
    EXPECT_GE(elapsed, 240ms);
    EXPECT_TRUE(feed.connected());
    feed.stop();
    EXPECT_FALSE(feed.connected());
    // The stop closes the connection; all it counted as sent came.
    ASSERT_TRUE(input.read_until([&] { return input.closed; }));
    EXPECT_GE(feed.epochs_sent(), 7u);
    EXPECT_EQ(feed.bytes_sent(), input.bytes.size());
    EXPECT_EQ(feed.frames_sent(), 2 * feed.epochs_sent());
    EXPECT_EQ(feed.frames_sent(254), feed.epochs_sent()); // the observations; the 309-byte ones not
}

TEST(PacedFeed, PausedTheEpochsDueAreDroppedAndTheStreamGoesOnAfterwards) {
    Input input;
    const Recording r = ThreeEpochs();
    PacedFeed feed(r, input.port());
    ASSERT_TRUE(input.read_until([&] { return feed.epochs_sent() >= 1; }));
    feed.pause(true);
    const uint64_t sent = feed.epochs_sent();
    // Three passes fall due meanwhile.
    ASSERT_TRUE(input.read_until([&] { return feed.epochs_dropped() >= 9; }));
    ASSERT_TRUE(input.read_until([&] { return input.bytes.size() >= feed.bytes_sent(); }));
    EXPECT_LE(feed.epochs_sent(), sent + 1); // at most the one being sent as the pause came
    const size_t held = input.bytes.size();
    feed.pause(false);
    ASSERT_TRUE(input.read_until([&] { return input.bytes.size() > held; }));
    EXPECT_TRUE(feed.connected());
}

TEST(PacedFeed, ACasterThatGoesAwayEndsTheFeed) {
    Input input;
    PacedFeed feed(ThreeEpochs(), input.port());
    ASSERT_TRUE(input.read_until([&] { return feed.epochs_sent() >= 2; }));
    input.close_peer();
    const auto give_up = Clock::now() + 10s;
    while (feed.connected() && Clock::now() < give_up)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(feed.connected());
}

TEST(PacedFeed, NoCasterNoConnection) {
    int port = 0;
    {
        Input gone; // a port that was free a moment ago
        port = gone.port();
    }
    PacedFeed feed(ThreeEpochs(), port);
    // The second try comes after the first failed.
    const auto give_up = Clock::now() + 10s;
    while (feed.connect_tries() < 2 && Clock::now() < give_up)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(feed.connect_tries(), 2u);
    feed.stop();
    EXPECT_FALSE(feed.connected());
    EXPECT_EQ(feed.epochs_sent(), 0u);
}

} // namespace
} // namespace rtcmfeed::test
