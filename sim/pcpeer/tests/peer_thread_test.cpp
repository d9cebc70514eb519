// The computer on its test thread as a test stepping the collector sees it: once settled, every
// answer already waits at the collector's end; a stream longer than the pty holds goes out as the
// collector reads it, and settling never waits on it.

#include "sim/pcpeer/peer_thread.h"

#include "sim/pcpeer/frames.h"
#include "sim/pcpeer/receiver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <deque>
#include <string>

namespace {

using pcpeer::Answer;
using pcpeer::Protocol;

// The collector's end, raw and never blocking.
class NearEnd {
public:
    explicit NearEnd(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios t{};
        EXPECT_TRUE(m_fd >= 0 && tcgetattr(m_fd, &t) == 0);
        cfmakeraw(&t);
        EXPECT_EQ(tcsetattr(m_fd, TCSANOW, &t), 0);
    }
    ~NearEnd() { ::close(m_fd); }
    NearEnd(const NearEnd&) = delete;
    NearEnd& operator=(const NearEnd&) = delete;
    // What the collector's count of waiting bytes says.
    int waiting() const {
        int n = 0;
        return ::ioctl(m_fd, FIONREAD, &n) == 0 ? n : -1;
    }
    std::string take() {
        std::string got;
        char b[4096];
        for (ssize_t n; (n = ::read(m_fd, b, sizeof b)) > 0;)
            got.append(b, static_cast<size_t>(n));
        return got;
    }
    void put(const std::string& bytes) {
        EXPECT_EQ(::write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

private:
    int m_fd = -1;
};

// 200 APA lines and the end line, one at a time: the reply is counted in full the moment
// settle() returns, the NAKed ones too, with no time allowed for it to travel.
TEST(PeerThread, EveryAnswerWaitsAtTheCollectorsEndOnceSettled) {
    std::deque<Answer> script;
    for (int i = 0; i < 200; ++i) {
        script.push_back(i % 3 == 0 ? Answer::nak : Answer::ok);
        if (i % 3 == 0)
            script.push_back(Answer::ok);
    }
    pcpeer::PeerThread computer(Protocol::apa, script);
    NearEnd collector(computer.near_end());
    std::string sent;
    for (int i = 0; i <= 200; ++i) {
        const std::string line = i < 200 ? "A01," + std::to_string(i) + ",P,1.0,2.0," : "Z,";
        const std::string frame = line + pcpeer::Checksum(line) + ",\r\n";
        std::string reply;
        for (int tries = 0; tries < 2 && reply != pcpeer::ReplyLine(pcpeer::kAck); ++tries) {
            collector.put(frame);
            ASSERT_TRUE(computer.settle());
            const std::string expected =
                pcpeer::ReplyLine(tries == 0 && i < 200 && i % 3 == 0 ? pcpeer::kNak : pcpeer::kAck);
            ASSERT_EQ(collector.waiting(), static_cast<int>(expected.size())) << "line " << i;
            reply = collector.take();
            ASSERT_EQ(reply, expected) << "line " << i;
        }
        sent += frame;
    }
    computer.join();
    EXPECT_TRUE(computer.receiver().done());
    EXPECT_EQ(computer.receiver().accepted(), sent);
}

// About 150 KB of SIMA lines, more than the pty holds: the collector reads what is there after
// each settle() until all of it came, in order.
TEST(PeerThread, AStreamLongerThanThePtyHoldsGoesOutAsTheCollectorReads) {
    std::string data;
    for (int i = 0; data.size() < 150000; ++i)
        data +=
            "A01," + std::to_string(i) + ",P" + std::to_string(i) + ",-42160.1013,10504.5500,275.3456,\r\n";
    data += "G99,\r\n";
    pcpeer::SenderThread computer(Protocol::sima, data, {});
    NearEnd collector(computer.near_end());
    computer.start();
    std::string got;
    for (int i = 0; i < 20000 && got.size() < data.size(); ++i) {
        ASSERT_TRUE(computer.settle());
        got += collector.take();
    }
    computer.join();
    EXPECT_TRUE(computer.sender().done());
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);
}

} // namespace
