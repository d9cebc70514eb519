// VRS観測 in the real olza by script (headless) against a hostile caster on loopback, with the
// simulated receiver as a process of its own (olza-gnsssim): once the rover relays, the caster
// sends 32 KB a second for 30 s and falls silent, then floods 4.6 MB of frames with a wrong CRC
// and sends a good frame a second. The status strip says corrections were dropped ("補正遅延"); no
// frame reaches the receiver later than its correction time-out (5 s) after the caster sent it;
// and the good frames after the flood come through. And a caster that stalls inside a frame until
// the receiver gives its corrections up (12 s), then sends the frame's rest and another frame:
// the stalled frame never reaches the receiver, the strip says corrections were dropped, and the
// frame after it comes through.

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
// Every frame is a 1005 but the one that marks the end of a phase, the one a stall cuts and the
// one after that.
constexpr int kFrameMessage = 1005, kMarkMessage = 1006, kStalledMessage = 1007, kAfterStallMessage = 1008;
// Bounds the waits for what the rover relays: only a broken run reaches it.
constexpr auto kRelayBound = 60s;
// Of the fifteen good frames sent a second after the flood, at least this many come through.
constexpr int kGoodAfterFlood = 10;

std::string Frame(bool spoilt = false, int message = kFrameMessage) {
    std::vector<uint8_t> payload(200, 0x55);
    payload[0] = static_cast<uint8_t>(message >> 4);
    payload[1] = static_cast<uint8_t>((message & 0x0F) << 4);
    std::vector<uint8_t> frame = gnss::test::rtcm3_frame(payload);
    if (spoilt)
        frame.back() ^= 0x01;
    return std::string(frame.begin(), frame.end());
}

// From the menu to the observation screen, the network's base as it comes registered
// (cancelled, it would end the observation); then "<prefix>observing.png".
std::string ToObserving(const std::string& prefix) {
    return test::vrs_to_observation(prefix) +
           "wait-for 仮想基準点 120000\ntap-id 1068\ntype 1001\ntap-id 1069\ntype VRS1\ntap-id 1\n"
           "wait-for 1001：VRS1 30000\nshot " +
           prefix + "observing.png\n";
}

class CasterFloodOlzaRun : public ::testing::Test {
protected:
    explicit CasterFloodOlzaRun(std::chrono::seconds receiver_timeout = kReceiverTimeout)
        : m_receiver_timeout(receiver_timeout) {}
    void SetUp() override {
        m_receiver = std::make_unique<gnsscommon::test::ReceiverProcess>(
            m_device.outside() / "receiver.log",
            // Never fixed: the virtual base's registration would cover the status strip.
            std::vector<std::string>{"--fix-after-frames", "100000", "--correction-timeout",
                                     std::to_string(m_receiver_timeout.count())});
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
    // Plays the script in olza until the watcher writes `done` (or olza fails); the watcher
    // stopped, the screenshots kept. "" when the run came to its end, else olza's log.
    std::string run(const std::string& script, const std::string& done) {
        const std::string failed = shell::test::run_killed_olza_with(
            m_device, {"--world", m_world.string()}, script, done, nullptr, std::chrono::seconds(280));
        m_stop = true;
        m_watcher.join();
        std::filesystem::remove(m_device.outside() / done);
        shell::test::keep_screenshots(m_device, "kinobs_olza_caster_");
        return failed;
    }
    bool quiet_for(Clock::duration span) {
        return wait_until([] { return false; }, span);
    }
    // Waits until `done` holds or `limit` ran out; false when the test stopped.
    bool wait_until(const std::function<bool()>& done, Clock::duration limit) {
        for (const auto end = Clock::now() + limit; !m_stop && !done() && Clock::now() < end;)
            std::this_thread::sleep_for(50ms);
        return !m_stop;
    }

    std::chrono::seconds m_receiver_timeout;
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
        ToObserving("c-") +
        // The fast caster's corrections dropped, said on the strip.
        "wait-for 補正遅延\\n転送できない補正データを破棄 120000\nshot c-late.png\nwait 600000\n";

    // Beside the run: the caster's phases and the receiver's counts.
    std::array<int, 2> at_silence{}, bound_after_silence{}, at_mark{};
    int before_good = -1, after_good = -1;
    bool mark_came = false, watched = false;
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
        // after the last send was relayed late. The time-out runs on real time, as the receiver's.
        at_silence = m_receiver->corrections();
        if (!quiet_for(kReceiverTimeout + 1500ms))
            return;
        bound_after_silence = m_receiver->corrections();
        // A frame of its own kind: what the rover still relays of the fast phase comes before it.
        m_caster.send_more(Frame(false, kMarkMessage));
        if (!wait_until([&] { return m_receiver->last_good_message() == kMarkMessage; }, kRelayBound))
            return;
        mark_came = m_receiver->last_good_message() == kMarkMessage;
        at_mark = m_receiver->corrections();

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
        if (!wait_until([&] { return m_receiver->corrections()[0] - before_good >= kGoodAfterFlood; },
                        kRelayBound))
            return;
        after_good = m_receiver->corrections()[0];
        watched = true;
        std::ofstream(m_device.outside() / "c-done.png") << "";
    });
    ASSERT_EQ(run(script, "c-done.png"), "");
    ASSERT_TRUE(watched);
    std::printf(
        "at the silence %d good; %d after the time-out; %d with the mark; after the flood %d, then %d\n",
        at_silence[0], bound_after_silence[0], at_mark[0], before_good, after_good);
    EXPECT_TRUE(shot("c-late.png")) << "the strip never said corrections were dropped";
    ASSERT_TRUE(mark_came) << "the frame sent after the silence never reached the receiver";
    EXPECT_EQ(at_mark[0], bound_after_silence[0] + 1)
        << "frames reached the receiver later than its time-out after the caster sent them";
    EXPECT_GE(after_good - before_good, kGoodAfterFlood) << "good frames after the flood";
    EXPECT_EQ(at_mark[1], 0) << "spoilt frames";
}

// A receiver that gives its corrections up 12 s after the last one: its link down on the strip
// is the sign that the stall has lasted that long.
class CasterStallOlzaRun : public CasterFloodOlzaRun {
protected:
    CasterStallOlzaRun() : CasterFloodOlzaRun(12s) {}
};

TEST_F(CasterStallOlzaRun, AFrameCutByAStallIsToldAndNeverRelayed) {
    const std::string script =
        ToObserving("s-") +
        // Corrections reach the receiver: its link is up.
        "wait-for 初期化中\\n 120000\nshot s-link-up.png\n"
        // The caster stalls inside a frame until the receiver gives up.
        "wait-for 初期化中\\n無線リンクダウン 120000\nshot s-link-down.png\n"
        // The frame's rest comes, too late: dropped, said on the strip.
        "wait-for 補正遅延\\n転送できない補正データを破棄 60000\nshot s-stale.png\nwait 600000\n";

    const std::string stalled = Frame(false, kStalledMessage);
    std::array<int, 2> at_stall{}, after_stall{};
    bool watched = false;
    m_watcher = std::thread([&] {
        if (!trickle_until([&] { return shot("s-link-up.png"); }))
            return;
        // The last frame before the stall reaches the receiver; the first half of the next comes at
        // once, and its rest only once the receiver's link is down.
        m_caster.send_more(Frame(false, kMarkMessage));
        if (!wait_until([&] { return m_receiver->last_good_message() == kMarkMessage; }, kRelayBound))
            return;
        m_caster.send_more(stalled.substr(0, stalled.size() / 2));
        if (!wait_until([&] { return shot("s-link-down.png"); }, kRelayBound))
            return;
        at_stall = m_receiver->corrections();
        m_caster.send_more(stalled.substr(stalled.size() / 2) + Frame(false, kAfterStallMessage));
        if (!wait_until([&] { return m_receiver->last_good_message() == kAfterStallMessage; }, kRelayBound))
            return;
        after_stall = m_receiver->corrections();
        if (!wait_until([&] { return shot("s-stale.png"); }, kRelayBound))
            return;
        watched = true;
        std::ofstream(m_device.outside() / "s-done.png") << "";
    });
    ASSERT_EQ(run(script, "s-done.png"), "");
    ASSERT_TRUE(watched);
    EXPECT_TRUE(shot("s-stale.png")) << "the strip never said corrections were dropped";
    EXPECT_EQ(after_stall[0], at_stall[0] + 1) << "the stalled frame reached the receiver";
    EXPECT_EQ(after_stall[1], 0) << "spoilt frames";
}

} // namespace
} // namespace olza::kinobs
