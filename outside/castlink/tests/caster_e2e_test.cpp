// castlink and the correction cutter against RTKLIB's str2str as an NTRIP caster, replaying a
// recorded RTCM 3 stream. Runs in a private network namespace (CTest starts it under
// `unshare -rn`), so the fixed loopback ports cannot meet anything else on the machine.
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/str2str_caster.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/shared_data.h"
#include "protocols/rtcmrelay/correction_relay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace olza::castlink::test;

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
        if (std::string reason = CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_data = recording();
        m_caster = std::make_unique<Str2str>();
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
    direct.relay(m_data, 0, want);
    ASSERT_EQ(want.frames.size(), 1143u - 514u);

    // The base station: the recording, paced, into the caster.
    std::thread feeder([this] { FeedRecording(m_data); });
    olza::gnss::CorrectionRelay relay;
    FrameSink got;
    char buffer[1024];
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (got.frames.size() < want.frames.size() && std::chrono::steady_clock::now() < deadline) {
        int n = Ntrip_Get(buffer, sizeof buffer);
        if (n > 0)
            relay.relay(std::span(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n)), 0, got);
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
