// A network rover whose caster sends more than the rover can relay: a fast caster (32 KB a second
// for 30 s) and a flood of frames with a wrong CRC, through the NTRIP client from a caster on
// loopback, on the manual clock. Every step takes all the client holds and passes on only what the
// receiver's line carries before the next step, the newest: no frame reaches the receiver older
// than the receiver's correction time-out, the status strip says corrections were dropped, and
// good frames after a flood come through at once.
#include "libs/gnsslink/engine/ntrip_caster_link.h"
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/fake_caster.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace gnsssim::test {
namespace {

using olza::castlink::test::FakeCaster;

constexpr uint64_t kReceiverTimeout = 5000; // ms: the bound of a relayed frame's age
constexpr size_t kPayload = 200;

// A frame of the caster's, stamped with the clock when it was sent; with `spoilt` its CRC is wrong.
std::string StampedFrame(uint64_t sent_ms, bool spoilt = false) {
    std::vector<uint8_t> payload(kPayload, 0x55);
    payload[0] = 0x3E;
    payload[1] = 0xD0;
    std::memcpy(payload.data() + 2, &sent_ms, sizeof sent_ms);
    std::vector<uint8_t> frame = olza::gnss::test::rtcm3_frame(payload);
    if (spoilt)
        frame.back() ^= 0x01;
    return std::string(frame.begin(), frame.end());
}

// The stamps of the frames in what the rover wrote to the receiver: each RTCM 3 frame goes in a
// packet of its own after the bytes 0x06 0x03.
std::vector<uint64_t> RelayedStamps(const std::vector<std::vector<uint8_t>>& writes) {
    static constexpr uint8_t kMark[] = {0x06, 0x03, 0xD3, 0x00, kPayload, 0x3E, 0xD0};
    std::vector<uint64_t> stamps;
    for (const auto& w : writes) {
        for (auto at = w.begin();
             (at = std::search(at, w.end(), std::begin(kMark), std::end(kMark))) != w.end();) {
            at += sizeof kMark;
            if (w.end() - at < 8)
                break;
            uint64_t stamp = 0;
            std::memcpy(&stamp, &*at, sizeof stamp);
            stamps.push_back(stamp);
        }
    }
    return stamps;
}

class CasterBacklogTest : public ::testing::Test {
protected:
    void SetUp() override { olza::clock_set_manual(true); }
    void TearDown() override {
        Ntrip_Disconnect();
        olza::clock_reset_for_tests();
    }

    // One second of the window; the frames written meanwhile are checked for their age, the
    // status strip for the notice.
    void second(CollectorWorld& w) {
        for (int i = 0; i < 20; ++i)
            second_tick(w);
    }

    // The clock is the test's, the socket's delivery the kernel's: after a send, the simulated
    // time goes on only once the caster's bytes are there for the client to read (the real time
    // that takes is bounded; the rover may leave the client's buffer full, and then they never are).
    void sent(const std::string& bytes) {
        m_caster.send_more(bytes);
        for (const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
             m_caster.unsent() > 0 && std::chrono::steady_clock::now() < give_up;)
            std::this_thread::yield();
    }
    // One tick; while the caster still holds bytes, until it has passed on some more (bounded).
    void tick_delivered(CollectorWorld& w) {
        const int before = m_caster.unsent();
        second_tick(w);
        for (const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
             before > 0 && m_caster.unsent() == before && std::chrono::steady_clock::now() < give_up;)
            std::this_thread::yield();
    }
    void second_tick(CollectorWorld& w) {
        w.tick();
        for (uint64_t stamp : RelayedStamps(w.port.writes)) {
            ++m_relayed;
            m_oldest = std::max(m_oldest, olza::clock_now_ms() - stamp);
        }
        w.port.writes.clear();
        m_noticed = m_noticed || w.events.line1 == kLateCorrectionsNotice;
    }

    FakeCaster m_caster{[](const std::string& request, bool& keep_open) -> std::string {
        if (request.rfind("GET /FAST ", 0) != 0)
            return "SOURCETABLE 200 OK\r\n\r\nSTR;FAST;FAST;RTCM 3;\r\nENDSOURCETABLE\r\n";
        keep_open = true;
        return "ICY 200 OK\r\n";
    }};
    int m_relayed = 0;
    uint64_t m_oldest = 0;
    bool m_noticed = false;
};

TEST_F(CasterBacklogTest, AFastCasterAndAFloodNeverReachTheReceiverLate) {
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", m_caster.port(), "rover", "secret", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    ASSERT_EQ(Ntrip_Set_MountPoint("FAST"), 0);
    ASSERT_EQ(Ntrip_Login(), 0);

    CollectorScenario scenario;
    scenario.fix_after_frames = 3;
    scenario.correction_timeout_ms = kReceiverTimeout;
    scenario.clock = [] { return olza::clock_now_ms(); };
    CollectorWorld w(scenario, Line{38400, 0, 8, 1}, NetworkRoverSettings());
    olza::gnss::NtripCasterLink caster;
    w.receiver.set_caster(&caster);
    w.start();
    // A frame a second until the rover relays.
    for (int s = 0; s < 60 && w.sim.good_correction_frames() == 0; ++s) {
        sent(StampedFrame(olza::clock_now_ms()));
        second(w);
    }
    ASSERT_GT(w.sim.good_correction_frames(), 0) << "the rover never relayed";
    EXPECT_FALSE(m_noticed);

    // 32 KB a second for 30 s: far more than a 38400-baud line carries.
    m_relayed = 0;
    for (int s = 0; s < 30; ++s) {
        std::string burst;
        while (burst.size() < 32 * 1024)
            burst += StampedFrame(olza::clock_now_ms());
        sent(burst);
        second(w);
    }
    EXPECT_TRUE(m_noticed) << "the status strip never said corrections were dropped";
    EXPECT_GE(m_relayed, 30 * 10) << "the newest frames go on";
    EXPECT_LE(m_oldest, kReceiverTimeout);
    EXPECT_GT(w.receiver.correction_link().late_bytes(), 0u);

    // 4.6 MB of frames with a wrong CRC, sent as fast as the rover takes them, then a good frame
    // a second: those arrive, in time.
    std::atomic<bool> flooded{false};
    std::thread flood([&] {
        const std::string spoilt = StampedFrame(0, true);
        std::string block;
        while (block.size() < 64 * 1024)
            block += spoilt;
        for (size_t sent = 0; sent < 4'600'000; sent += block.size())
            m_caster.send_more(block);
        flooded = true;
    });
    // Until the caster has passed on all of it, a minute at most. The clock moves only once the
    // flood's thread has bytes at the caster (on a busy machine it may start late; bounded).
    for (int t = 0; t < 60 * 20 && !(flooded && m_caster.unsent() == 0); ++t) {
        for (const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             !flooded && m_caster.unsent() == 0 && std::chrono::steady_clock::now() < give_up;)
            std::this_thread::yield();
        tick_delivered(w);
    }
    const bool taken = flooded && m_caster.unsent() == 0;
    if (!taken)
        m_caster.close_stream(); // the flood's sends end
    flood.join();
    ASSERT_TRUE(taken) << "the flood was still being taken after a minute";
    const int before = w.sim.good_correction_frames();
    m_relayed = 0;
    m_oldest = 0;
    for (int s = 0; s < 10; ++s) {
        sent(StampedFrame(olza::clock_now_ms()));
        second(w);
    }
    EXPECT_GE(m_relayed, 8) << "good frames after the flood";
    EXPECT_GE(w.sim.good_correction_frames() - before, 8);
    EXPECT_LE(m_oldest, kReceiverTimeout);
    EXPECT_EQ(w.sim.bad_correction_frames(), 0);
    EXPECT_TRUE(w.host.errors.empty());
}

} // namespace
} // namespace gnsssim::test
