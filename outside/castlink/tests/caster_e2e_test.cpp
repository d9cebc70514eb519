// castlink and the correction cutter against RTKLIB's str2str as an NTRIP caster, replaying a
// recorded RTCM 3 stream. Runs in a private network namespace (CTest starts it under
// `unshare -rn`), so the fixed loopback ports cannot meet anything else on the machine.
#include "libs/gnsslink/relay/correction_relay.h"
#include "libs/gnsslink/tests/shared_data.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/str2str_caster.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using olza::castlink::test::connect_local;
using olza::castlink::test::Str2str;

constexpr int kCasterPort = 2101;
constexpr int kFeedPort = 2102;

std::vector<uint8_t> recording() {
    std::ifstream in(olza::gnss::test::shared_data("gnss/GMSD7_20121014.rtcm3"), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct FrameSink : olza::gnss::RelaySink {
    int send_raw(std::span<const uint8_t> bytes) override {
        frames.emplace_back(bytes.begin(), bytes.end());
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        frames.emplace_back(frame.begin(), frame.end());
        return 0;
    }
    std::vector<std::vector<uint8_t>> frames;
};

class CasterTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        if (std::getenv("OLZA_NETNS") == nullptr)
            GTEST_SKIP()
                << "needs its own network namespace (unshare -rn), which this machine does not offer";
        if (std::system("command -v str2str > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "str2str (Debian rtklib) is not installed";
        m_data = recording();
        if (m_data.empty())
            GTEST_SKIP() << "GMSD7 recording not found beside the checkout (../shared/data/gnss)";
        m_caster = std::make_unique<Str2str>(kCasterPort, kFeedPort, "GMSD7");
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
    }
    void TearDown() override {
        Ntrip_Disconnect();
        m_caster.reset();
        DeviceTest::TearDown();
    }

    std::vector<uint8_t> m_data;
    std::unique_ptr<Str2str> m_caster;
};

TEST_F(CasterTest, RelayedFramesArriveIntact) {
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", kCasterPort, "rover", "secret", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    ASSERT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
    ASSERT_EQ(Ntrip_Login(), 0);

    // What the cutter makes of the recording itself.
    olza::gnss::CorrectionRelay direct;
    FrameSink want;
    direct.relay(m_data, want);
    ASSERT_EQ(want.frames.size(), 1143u - 514u);

    // The base station: the recording, paced, into the caster.
    std::thread feeder([this] {
        int fd = connect_local(kFeedPort);
        for (size_t at = 0; fd >= 0 && at < m_data.size(); at += 4096) {
            size_t n = std::min<size_t>(4096, m_data.size() - at);
            if (::send(fd, m_data.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n))
                break;
            std::this_thread::sleep_for(5ms);
        }
        std::this_thread::sleep_for(500ms);
        if (fd >= 0)
            ::close(fd);
    });
    olza::gnss::CorrectionRelay relay;
    FrameSink got;
    char buffer[1024];
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (got.frames.size() < want.frames.size() && std::chrono::steady_clock::now() < deadline) {
        int n = Ntrip_Get(buffer, sizeof buffer);
        if (n > 0)
            relay.relay(std::span(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n)), got);
        else
            std::this_thread::sleep_for(2ms);
    }
    feeder.join();
    EXPECT_EQ(got.frames, want.frames);
    EXPECT_EQ(relay.cutter().take_oversize_count(), 514u);
}

TEST_F(CasterTest, WrongPasswordAndUnknownMountPoint) {
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", kCasterPort, "rover", "wrong", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    EXPECT_EQ(Ntrip_Set_MountPoint("NOPE"), -1);
    ASSERT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
    EXPECT_EQ(Ntrip_Login(), -1);
}

} // namespace
