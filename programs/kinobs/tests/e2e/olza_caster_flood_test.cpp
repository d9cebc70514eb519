// VRS観測 in the real olza by script (headless) against a hostile caster on loopback, with the
// simulated receiver as a process of its own (olza-gnsssim): once the rover relays, the caster
// sends 32 KB a second for 30 s and falls silent, then floods 4.6 MB of frames with a wrong CRC
// and sends a good frame a second. The status strip says corrections were dropped ("補正遅延"); no
// frame reaches the receiver later than its correction time-out (5 s) after the caster sent it;
// and the good frames after the flood come through.

#include "libs/gnsslink/gnsslink.h"
#include "libs/prefstore/prefstore.h"
#include "outside/castlink/tests/fake_caster.h"
#include "programs/gnss-common/tests/receiver_process.h"
#include "programs/kinobs/tests/e2e/vrs_script.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace olza::kinobs {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kReceiverTimeout = 5s; // the simulated receiver's correction time-out

std::string Frame(bool spoilt = false) {
    std::vector<uint8_t> payload(200, 0x55);
    payload[0] = 0x3E;
    payload[1] = 0xD0;
    std::vector<uint8_t> frame = gnss::test::rtcm3_frame(payload);
    if (spoilt)
        frame.back() ^= 0x01;
    return std::string(frame.begin(), frame.end());
}

class CasterFloodOlzaRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_receiver = std::make_unique<gnsscommon::test::ReceiverProcess>(
            m_device.outside() / "receiver.log",
            // Never fixed: the virtual base's registration would cover the status strip.
            std::vector<std::string>{"--fix-after-frames", "100000", "--correction-timeout",
                                     std::to_string(kReceiverTimeout.count())});
        ASSERT_NO_FATAL_FAILURE(
            gnsscommon::test::prepare_receiver_run(*m_receiver, m_device.root(), m_world, 330));
        std::ofstream(m_device.root() / "Disk/olzadata/castlink.conf") << "LAN\r\n";
        SetIntJkn(u"DisplayMode", 1);
        SetGpsRadio(1, 3);
        SetVrsServer(1);
        SetVrsService(0);
        ASSERT_EQ(
            GpsCommNtripSetParam(u"LAN", u"127.0.0.1", m_caster.port(), u"rover", u"secret", 1, 1, u"FAST"),
            0);
    }
    void TearDown() override {
        m_stop = true;
        if (m_watcher.joinable())
            m_watcher.join();
        ::unsetenv("OLZA_COM2");
    }
    bool shot(const char* name) const { return std::filesystem::exists(m_device.outside() / name); }
    // Sends a good frame a second until `done` holds or the test stops; false when it stopped.
    bool trickle_until(const std::function<bool()>& done) {
        auto next = Clock::now();
        while (!m_stop && !done()) {
            if (Clock::now() >= next) {
                m_caster.send_more(Frame());
                next += 1s;
            }
            std::this_thread::sleep_for(50ms);
        }
        return !m_stop;
    }
    bool quiet_for(Clock::duration span) {
        for (const auto end = Clock::now() + span; !m_stop && Clock::now() < end;)
            std::this_thread::sleep_for(50ms);
        return !m_stop;
    }

    testkit::TempDevice m_device{{.manual_clock = false}};
    castlink::test::FakeCaster m_caster{[](const std::string& request, bool& keep_open) -> std::string {
        if (request.rfind("GET /FAST ", 0) != 0)
            return "SOURCETABLE 200 OK\r\n\r\nSTR;FAST;FAST;RTCM 3;\r\nENDSOURCETABLE\r\n";
        keep_open = true;
        return "ICY 200 OK\r\n";
    }};
    std::unique_ptr<gnsscommon::test::ReceiverProcess> m_receiver;
    std::filesystem::path m_world = m_device.outside() / "vrs.world";
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;
};

TEST_F(CasterFloodOlzaRun, AFastCasterAndAFloodAreToldAndNeverRelayedLate) {
    const std::string script =
        test::vrs_to_observation("c-") +
        // The network's base as it comes, registered (cancelled, it would end the observation).
        "wait-for 仮想基準点 120000\ntap-id 1068\ntype 1001\ntap-id 1069\ntype VRS1\ntap-id 1\n"
        "wait-for 1001：VRS1 30000\nshot c-observing.png\n"
        // The fast caster's corrections dropped, said on the strip.
        "wait-for 補正遅延\\n転送できない補正データを破棄 120000\nshot c-late.png\nwait 600000\n";

    // Beside the run: the caster's phases and the receiver's counts.
    std::array<int, 2> at_silence{}, bound_after_silence{}, long_after_silence{};
    int before_good = -1, after_good = -1;
    bool watched = false;
    m_watcher = std::thread([&] {
        if (!trickle_until([&] { return shot("c-observing.png") && m_receiver->corrections()[0] > 0; }))
            return;
        // 32 KB a second for 30 s.
        std::string burst;
        while (burst.size() < 32 * 1024)
            burst += Frame();
        for (int s = 0; s < 30 && !m_stop; ++s) {
            const auto next = Clock::now() + 1s;
            m_caster.send_more(burst);
            std::this_thread::sleep_until(next);
        }
        // Silence: what reaches the receiver later than its time-out (and the log's half second)
        // after the last send was relayed late.
        at_silence = m_receiver->corrections();
        if (!quiet_for(kReceiverTimeout + 1500ms))
            return;
        bound_after_silence = m_receiver->corrections();
        if (!quiet_for(15s))
            return;
        long_after_silence = m_receiver->corrections();

        // 4.6 MB of frames with a wrong CRC as fast as the rover takes them, then a good frame a
        // second for 15 s.
        std::string block;
        while (block.size() < 64 * 1024)
            block += Frame(true);
        for (size_t sent = 0; sent < 4'600'000 && !m_stop; sent += block.size())
            m_caster.send_more(block);
        before_good = m_receiver->corrections()[0];
        if (!trickle_until([end = Clock::now() + 15s] { return Clock::now() >= end; }))
            return;
        if (!quiet_for(2s))
            return;
        after_good = m_receiver->corrections()[0];
        watched = true;
        std::ofstream(m_device.outside() / "c-done.png") << "";
    });
    const std::string failed = shell::test::run_killed_olza_with(
        m_device, {"--world", m_world.string()}, script, "c-done.png", nullptr, std::chrono::seconds(280));
    m_stop = true;
    m_watcher.join();
    std::filesystem::remove(m_device.outside() / "c-done.png");
    shell::test::keep_screenshots(m_device, "kinobs_olza_caster_");
    ASSERT_EQ(failed, "");
    ASSERT_TRUE(watched);
    std::printf("at the silence %d good; %d after the time-out; %d 15 s later; after the flood %d, then %d\n",
                at_silence[0], bound_after_silence[0], long_after_silence[0], before_good, after_good);
    EXPECT_TRUE(shot("c-late.png")) << "the strip never said corrections were dropped";
    EXPECT_EQ(long_after_silence[0], bound_after_silence[0])
        << "frames reached the receiver later than its time-out after the caster sent them";
    EXPECT_GE(after_good - before_good, 10) << "good frames after the flood";
    EXPECT_EQ(long_after_silence[1], 0) << "spoilt frames";
}

} // namespace
} // namespace olza::kinobs
