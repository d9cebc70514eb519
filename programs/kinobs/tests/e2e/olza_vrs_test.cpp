// VRS観測 as a surveyor runs it in the real olza process playing a script (headless), with the
// simulated receiver as a process of its own (olza-gnsssim) and RTKLIB str2str as the network's
// caster on loopback, in a private network namespace (CTest runs this suite under
// `unshare -rn`; elsewhere it skips). The network's base streams the GMSD7 recording live all
// along, as a real one does: 通話接続 connects to the caster, 仮想基準点算出 goes from the antenna
// page to the observation screen, the network's base is registered as 1001 with 座標領域へも登録
// once the rover fixes, and GPS-REC records 1 where the receiver stands. The receiver fixes only
// after 10 good correction frames reached it through olza, and none of those the caster held for
// the rover before its correction link was set up does. The relay keeps delivering past its first
// minute; then the base falls silent: the fix goes once the corrections are older than the age
// limit (5 s), and the receiver's link is down once it gives them up (10 s).

#include "common/records/rtk_records.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/castlink/tests/str2str_caster.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "programs/gnss-common/tests/receiver_process.h"
#include "programs/kinobs/tests/e2e/vrs_script.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace olza::kinobs {
namespace {

constexpr int kAgeLimit = 5; // seconds, the mask settings' "InitAge"
// The run's own limit, which bounds the watch beside it too.
constexpr auto kRunLimit = std::chrono::seconds(260);
// Bounds the waits for what the rover relays: only a broken run reaches it.
constexpr auto kRelayBound = std::chrono::seconds(60);

class VrsOlzaRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string reason = castlink::test::CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_caster = std::make_unique<castlink::test::Str2str>();
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
        m_receiver = std::make_unique<gnsscommon::test::ReceiverProcess>(
            m_device.outside() / "receiver.log",
            std::vector<std::string>{"--fix-after-frames", "10", "--correction-timeout", "10"});
        ASSERT_NO_FATAL_FAILURE(
            gnsscommon::test::prepare_receiver_run(*m_receiver, m_device.root(), m_world, 330));
        std::ofstream(m_device.root() / "Disk/olzadata/castlink.conf") << "LAN\r\n";
        // The menu first; corrections from the caster, the virtual base computed; positions refused
        // once their corrections are older than the limit.
        SetIntJkn(u"DisplayMode", 1);
        SetIntJkn(u"InitAge", kAgeLimit);
        SetGpsRadio(1, 3);
        SetVrsServer(1);
        SetVrsService(0);
        ASSERT_EQ(GpsCommNtripSetParam(u"LAN", u"127.0.0.1", castlink::test::kCasterPort, u"rover", u"secret",
                                       1, 1, u"GMSD7"),
                  0);
        m_feed = castlink::test::LiveFeed();
    }
    void TearDown() override {
        m_stop = true;
        if (m_watcher.joinable())
            m_watcher.join();
        m_feed.reset();
        ::unsetenv("OLZA_COM2");
    }
    bool shot(const char* name) const { return std::filesystem::exists(m_device.outside() / name); }
    // Olza, the receiver and the caster are processes of their own, on real time: asks `done`
    // every 50 ms until it holds. False when the test stopped, or when `limit` ran out first
    // (m_unmet then says what was waited for).
    bool wait_for(const std::function<bool()>& done, const char* what, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_stop && !done()) {
            if (std::chrono::steady_clock::now() >= end) {
                m_unmet = what;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !m_stop;
    }

    testkit::TempDevice m_device{{.manual_clock = false}};
    std::unique_ptr<castlink::test::Str2str> m_caster;
    std::unique_ptr<gnsscommon::test::ReceiverProcess> m_receiver;
    std::unique_ptr<rtcmfeed::PacedFeed> m_feed;
    std::filesystem::path m_world = m_device.outside() / "vrs.world";
    std::atomic<bool> m_stop{false};
    std::thread m_watcher;
    std::string m_unmet; // the watcher's, read once it has ended
};

// 通話接続 with a mount point the caster does not serve: the caster's answer is said in its box,
// its code whole on a line of its own (the box's line would have broken inside "[-1]").
TEST_F(VrsOlzaRun, AMountPointTheCasterDoesNotServeIsSaidWithItsCodeWhole) {
    ASSERT_EQ(GpsCommNtripSetParam(u"LAN", u"127.0.0.1", castlink::test::kCasterPort, u"rover", u"secret", 1,
                                   1, u"GMSD9"),
              0);
    const std::string script =
        shell::test::olza_start_up("VRS観測") +
        "tap-id 1003\nwait-enabled 観測開始 60000\n"
        "tap-id 1004 beside 1010\nwait-for 配信サーバーに接続します。 10000\ntap-id 1007\n"
        "wait-for マウントポイントが存在しません。\\n[-1] 30000\nshot m-mount.png\n"
        "wait-for never-shown 600000\n";
    const std::string failed =
        shell::test::run_killed_olza_with(m_device, {"--world", m_world.string()}, script, "m-mount.png");
    shell::test::keep_screenshots(m_device, "kinobs_olza_vrs_");
    ASSERT_EQ(failed, "");
}

TEST_F(VrsOlzaRun, ConnectedToTheCasterTheVirtualBaseIsRegisteredAPointRecordedAndASilentBaseLosesTheFix) {
    const std::string script =
        test::vrs_to_observation("v-") +
        // The network's base once the rover fixes: 1001 "VRS1", into the coordinate list too (the
        // screen offers 座標領域へも登録 on).
        "wait-for 仮想基準点 120000\ntap-id 1068\ntype 1001\ntap-id 1069\ntype VRS1\n"
        "shot v-virtual-base.png\ntap-id 1\nwait-for 1001：VRS1 30000\n"
        // GPS-REC on point 1.
        "tap-id 1089\ntype 1\nexpect-text 1089 1\nwait-enabled-id 1007 120000\n"
        "tap-id 1007\nwait-for 2 60000\nshot v-recorded.png\n"
        // The fix until the base falls silent (the test silences it past the relay's first
        // minute); then the corrections' age refuses it (the strip's two lines take turns: the
        // class, then the age), and the receiver gives them up.
        "wait-for PDOP=1.5\\nRTK=FLOAT 180000\nwait-gone PDOP=1.5\\nRTK=FLOAT\nshot v-stale.png\n"
        "wait-for H=0.0m V=0.0m\\n無線リンクダウン 60000\nshot v-link-down.png\n";

    // Beside the run: what the caster had sent before the rover's link was set up; the
    // relay over 15 s past its first minute; the moment the base fell silent, and the moment the
    // screen showed the fix gone.
    using Clock = std::chrono::steady_clock;
    uint64_t held = 0;
    std::array<int, 2> before{}, after{};
    uint64_t sent_before = 0, sent_after = 0;
    Clock::time_point silenced{}, stale_shown{};
    bool watched = false;
    m_watcher = std::thread([&] {
        if (!wait_for([&] { return shot("v-virtual.png"); }, "the virtual base's screen", kRunLimit))
            return;
        held = m_feed->frames_sent(castlink::test::kRelayedFrameLimit);
        if (!wait_for([&] { return m_receiver->corrections()[0] >= 0; }, "the first relayed frame",
                      kRelayBound))
            return;
        const auto first = Clock::now();
        if (!wait_for(
                [&] { return shot("v-recorded.png") && Clock::now() >= first + std::chrono::seconds(60); },
                "the recorded point, past the relay's first minute", kRunLimit))
            return;
        before = m_receiver->corrections();
        sent_before = m_feed->frames_sent(castlink::test::kRelayedFrameLimit);
        // The relay is measured over 15 s of the base's stream.
        const auto window = Clock::now() + std::chrono::seconds(15);
        if (!wait_for([&] { return Clock::now() >= window; }, "the end of the 15 s",
                      std::chrono::seconds(20)))
            return;
        after = m_receiver->corrections();
        sent_after = m_feed->frames_sent(castlink::test::kRelayedFrameLimit);
        m_feed->pause(true);
        silenced = Clock::now();
        if (!wait_for([&] { return shot("v-stale.png"); }, "the fix gone", kRelayBound))
            return;
        stale_shown = Clock::now();
        watched = true;
    });
    const std::string failed = shell::test::run_killed_olza_with(
        m_device, {"--world", m_world.string()}, script, "v-link-down.png", nullptr, kRunLimit);
    m_stop = true;
    m_watcher.join();
    shell::test::keep_screenshots(m_device, "kinobs_olza_vrs_");
    ASSERT_EQ(failed, "");
    ASSERT_TRUE(watched) << (m_unmet.empty() ? "the run ended before the watch"
                                             : "the watch ran out waiting for " + m_unmet);

    const std::array<int, 2> total = m_receiver->corrections();
    const auto stale_after = std::chrono::duration_cast<std::chrono::milliseconds>(stale_shown - silenced);
    std::printf(
        "%llu frames sent before the link was set up; relayed %d of %d sent in 15 s past the first minute; "
        "%d in all of %llu sent; the fix shown gone %lld ms after the silence\n",
        static_cast<unsigned long long>(held), after[0] - before[0],
        static_cast<int>(sent_after - sent_before), total[0],
        static_cast<unsigned long long>(m_feed->frames_sent(castlink::test::kRelayedFrameLimit)),
        static_cast<long long>(stale_after.count()));
    // None of what the caster held before the correction link was set up reached the receiver:
    // it took at most what was sent after the menu's choice of the virtual base.
    EXPECT_LE(static_cast<uint64_t>(total[0]), m_feed->frames_sent(castlink::test::kRelayedFrameLimit) - held)
        << held << " frames sent before the link was set up";
    EXPECT_EQ(total[1], 0) << "spoilt frames";
    // Past the first minute the relay delivers what the base sends, as it sends it (a second's
    // frames may be on the way at either end of the 15 s).
    const int relayed = after[0] - before[0];
    const auto sent = static_cast<int>(sent_after - sent_before);
    EXPECT_GE(sent, 25) << "the base's stream, about 2.5 frames the receiver takes a second";
    EXPECT_GE(relayed, sent - 6) << "relayed " << relayed << " of " << sent;
    EXPECT_LE(relayed, sent + 6) << "relayed " << relayed << " of " << sent;
    // The fix went no sooner than its corrections could be older than the limit (the last frame
    // came at most a second before the silence) and soon after (the relay's step, a position and
    // the screen's own time).
    EXPECT_GE(stale_after.count(), (kAgeLimit - 1) * 1000);
    EXPECT_LE(stale_after.count(), (kAgeLimit + 10) * 1000);

    ASSERT_EQ(JZaInit(), 0);
    // The network's base where the simulated service puts it (36.1 N 140.08 E, 60 m).
    double bx = 0, by = 0, bh = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, 36.1, 140.08, 60.0, &bx, &by, &bh), 0);
    const int base = JZaSearchNo(1001);
    ASSERT_GE(base, 0) << "the virtual base in the coordinate list";
    double vx = 0, vy = 0;
    ASSERT_EQ(JZaGetXY(base, &vx, &vy), 0);
    EXPECT_NEAR(vx, bx, 0.0005);
    EXPECT_NEAR(vy, by, 0.0005);
    // Point 1 where the receiver stands, less the antenna, rounded to the millimetre.
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, 36.103, 140.087, 65.2 - 1.565, &x, &y, &h), 0);
    const int i = JZaSearchNo(1);
    ASSERT_GE(i, 0);
    double px = 0, py = 0, pz = 0;
    ASSERT_EQ(JZaGetXY(i, &px, &py), 0);
    ASSERT_EQ(JZaGetZ(i, &pz), 0);
    EXPECT_NEAR(px, std::round(x * 1000) / 1000, 1e-9);
    EXPECT_NEAR(py, std::round(y * 1000) / 1000, 1e-9);
    EXPECT_NEAR(pz, std::round(h * 1000) / 1000, 1e-9);
}

} // namespace
} // namespace olza::kinobs
