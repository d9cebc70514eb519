// A VRS rover end to end: the engine logs in to str2str as NTRIP caster (fed the GMSD7 recording
// live, at the pace it was recorded), tells it the virtual point, relays its corrections to the
// simulated receiver, which checks each frame and fixes once enough have arrived; what the caster
// sent before the rover's correction link was set up never reaches the receiver. Then a point of
// five epochs is registered, and the caster goes away: the fix goes with its corrections.
#include "libs/gnsslink/engine/ntrip_caster_link.h"
#include "libs/gnsslink/tests/sim/caster_world.h"

#include <gtest/gtest.h>

namespace gnsssim::test {
namespace {

using namespace olza::castlink::test;

class VrsRoverTest : public CasterWorldTest {
protected:
    // Waits on the real clock (the caster's) alone; false after 30 s.
    static bool run_until_real(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return done();
    }
    // Ticks with a little real time for the caster between them; false when the deadline passed.
    static bool run_until(CollectorWorld& w, const std::function<bool()>& done, std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            w.tick();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

TEST_F(VrsRoverTest, CasterCorrectionsTakeTheRoverFromFloatToFixedAndAPointIsRegistered) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // The base streams live; what comes before the rover's link is set up is held by the client.
    m_feed = LiveFeed();
    ASSERT_TRUE(run_until_real([&] { return m_feed->frames_sent(kRelayedFrameLimit) >= 6; }));
    const uint64_t stale = m_feed->frames_sent(kRelayedFrameLimit);

    CollectorScenario scenario;
    scenario.fix_after_frames = 10;
    // The caster's virtual base station stands at the point the rover asked for.
    scenario.base_latitude = 36.1;
    scenario.base_longitude = 140.08;
    scenario.base_height = 60.0;
    CollectorSettings settings;
    settings.requested_mode = 2;
    settings.limits = FixLimits{3, 5, 3};
    settings.vrs_point_kind = 2;
    settings.vrs_server = true;
    settings.ntrip_form = 1;
    settings.point_latitude = 36.1;
    settings.point_longitude = 140.08;
    settings.point_height = 60.0;
    settings.packets.correction_flags = kNetworkInput | kCasterInput;
    settings.packets.antenna_height = 1.5f;
    CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
    NtripCasterLink caster;
    w.receiver.set_caster(&caster);
    w.start();

    int frames_at_fix = -1;
    bool float_seen = false;
    ASSERT_TRUE(run_until(
        w,
        [&] {
            float_seen = float_seen || w.events.line1.starts_with(u"初期化中");
            if (w.count("N303") > 0 && frames_at_fix < 0)
                frames_at_fix = w.sim.good_correction_frames();
            return frames_at_fix >= 0;
        },
        30s));
    EXPECT_TRUE(float_seen);
    EXPECT_GE(frames_at_fix, 10);
    EXPECT_TRUE(w.host.errors.empty());

    // The frames the receiver can take arrive intact, and none of those the caster sent before
    // the link was set up.
    const int relayed = w.sim.good_correction_frames();
    ASSERT_TRUE(run_until(
        w, [&] { return w.sim.good_correction_frames() >= relayed + 5; }, 30s));
    EXPECT_LE(static_cast<uint64_t>(w.sim.good_correction_frames()),
              m_feed->frames_sent(kRelayedFrameLimit) - stale);
    EXPECT_EQ(w.sim.bad_correction_frames(), 0);

    RegistrationConditions c;
    c.flags = kEpochCondition | kDeviationCondition | kSilentRegistration;
    c.epochs = 5;
    c.h_limit = c.v_limit = 0.020;
    w.receiver.registration().set_conditions(c);
    w.receiver.StartRegistration(9 * 3600);
    ASSERT_TRUE(run_until(
        w, [&] { return w.count("N321") == 1; }, 30s));
    olza::gnss::GpsPosRec rec{};
    ASSERT_EQ(w.receiver.GetPosRec(rec), 0);
    EXPECT_DOUBLE_EQ(rec.latitude, scenario.latitude);
    EXPECT_DOUBLE_EQ(rec.longitude, scenario.longitude);
    EXPECT_NEAR(rec.height, scenario.height - 1.5, 1e-9);
    EXPECT_GE(rec.epochs, 5);
    EXPECT_EQ(rec.statistics_valid, 1u);

    // The caster goes away: once the corrections are older than the limit (3 s), the fix is
    // refused and says why.
    w.events.log.clear();
    m_feed.reset();
    m_caster.reset();
    ASSERT_TRUE(run_until(
        w, [&] { return w.count("N302") > 0; }, 30s));
    EXPECT_TRUE(w.events.line2.starts_with(u"H=0.0m V=0.0m\n補正遅延=")) << w.events.line2.size();
    EXPECT_EQ(w.count("S482"), 1);
}

} // namespace
} // namespace gnsssim::test
