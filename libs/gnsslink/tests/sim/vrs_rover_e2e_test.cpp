// A VRS rover end to end: the engine logs in to str2str as NTRIP caster (fed the GMSD7 recording),
// tells it the virtual point, relays its corrections to the simulated receiver, which checks each
// frame and fixes once enough have arrived; then a point of five epochs is registered.
#include "libs/gnsslink/engine/ntrip_caster_link.h"
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/str2str_caster.h"

#include <gtest/gtest.h>

namespace gnsssim::test {
namespace {

using namespace olza::castlink::test;

class VrsRoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string reason = CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_caster = std::make_unique<Str2str>();
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
        olza::clock_set_manual(true);
    }
    void TearDown() override {
        Ntrip_Disconnect();
        m_caster.reset();
        olza::clock_reset_for_tests();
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

    std::unique_ptr<Str2str> m_caster;
};

TEST_F(VrsRoverTest, CasterCorrectionsTakeTheRoverFromFloatToFixedAndAPointIsRegistered) {
    ASSERT_EQ(Ntrip_Set_Param("127.0.0.1", kCasterPort, "rover", "secret", 0), 0);
    ASSERT_EQ(Ntrip_Connect("LAN"), 0);
    ASSERT_EQ(Ntrip_Set_MountPoint("GMSD7"), 0);
    ASSERT_EQ(Ntrip_Login(), 0);
    std::vector<uint8_t> data = recording();
    // About 70 KB/s: the rover relays a second's worth of corrections every 950 ms of its clock,
    // so the caster never has to drop data for it.
    std::jthread feeder([&data] { FeedRecording(data, 60ms); });

    CollectorScenario scenario;
    scenario.fix_after_frames = 200;
    // The caster's virtual base station stands at the point the rover asked for.
    scenario.base_latitude = 36.1;
    scenario.base_longitude = 140.08;
    scenario.base_height = 60.0;
    CollectorSettings settings;
    settings.requested_mode = 2;
    settings.limits = FixLimits{3, 5, 0};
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
    EXPECT_GE(frames_at_fix, 200);
    EXPECT_TRUE(w.host.errors.empty());

    // Every frame the receiver can take arrives intact; the recording holds 1143 frames, 514 of
    // them too long for the receiver's packet.
    ASSERT_TRUE(run_until(
        w, [&] { return w.sim.good_correction_frames() >= 1143 - 514 - 2; }, 30s))
        << w.sim.good_correction_frames();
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
}

} // namespace
} // namespace gnsssim::test
