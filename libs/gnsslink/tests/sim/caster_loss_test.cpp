// A network rover whose caster falls silent while it works: the receiver ages its corrections
// from the last frame that reached it; the link refuses the fix once their age passes the limit
// (or, without a limit, when the receiver gives the fix up after its own time-out and reports its
// link down), stops a registration and takes none while they are stale; corrections that come
// again give the fix back.
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

#include <string>

namespace gnsssim::test {
namespace {

// A caster streaming live: one correction frame each second of the clock while it streams. What
// fell due while it was silent never comes.
struct LiveCaster : CasterLink {
    void put(std::string_view) override {}
    CasterBytes take(size_t keep) override {
        std::vector<uint8_t> out;
        for (; streaming && next_ms <= olza::clock_now_ms(); next_ms += 1000) {
            const auto frame = olza::gnss::test::rtcm3_frame({0x3E, 0xD0, sequence++});
            out.insert(out.end(), frame.begin(), frame.end());
        }
        return KeepNewest(std::move(out), keep);
    }
    void clear() override {
        while (next_ms <= olza::clock_now_ms())
            next_ms += 1000;
    }
    void resume() {
        streaming = true;
        next_ms = olza::clock_now_ms();
    }
    bool streaming = true;
    uint64_t next_ms = 0;
    uint8_t sequence = 0;
};

class CasterLossTest : public ::testing::Test {
protected:
    void SetUp() override { olza::clock_set_manual(true); }
    void TearDown() override { olza::clock_reset_for_tests(); }
};

// The age in a status line "...\n補正遅延=5.3"; -1 without one.
double AgeShown(const std::u16string& line) {
    const std::u16string mark = u"補正遅延=";
    const size_t at = line.find(mark);
    if (at == std::u16string::npos)
        return -1;
    return std::stod(std::string(line.begin() + static_cast<std::ptrdiff_t>(at + mark.size()), line.end()));
}

TEST_F(CasterLossTest, StaleCorrectionsLoseTheFixInTheTimeTheLimitGivesAndComingBackRestoreIt) {
    constexpr uint64_t kReceiverTimeout = 12000;
    const struct {
        uint32_t age_limit; // seconds
        uint64_t lost_after_ms;
        const char16_t* told; // what the second status line says at the loss
    } cases[] = {
        // Refused at the first position whose corrections are older than the limit (+ 0.1 s).
        {5, 5100, u"補正遅延="},
        // No age test: the fix lasts until the receiver itself gives up its corrections.
        {0, kReceiverTimeout, u"無線リンクダウン"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age_limit);
        CollectorScenario scenario;
        scenario.fix_after_frames = 3;
        scenario.correction_timeout_ms = kReceiverTimeout;
        scenario.clock = [] { return olza::clock_now_ms(); };
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, NetworkRoverSettings(c.age_limit));
        LiveCaster caster;
        w.receiver.set_caster(&caster);
        w.start();
        ASSERT_TRUE(w.run_until([&] { return w.count("N303") > 0; }, 30000));

        // Points every two seconds while the fix holds.
        RegistrationConditions interval;
        interval.mode = 1;
        interval.interval = 2;
        w.receiver.registration().set_conditions(interval);
        w.receiver.StartRegistration(9 * 3600);
        ASSERT_TRUE(w.run_until([&] { return w.count("N321") >= 2; }, 10000));

        // The caster falls silent; when its last frame reached the receiver is watched.
        caster.streaming = false;
        int good = w.sim.good_correction_frames();
        uint64_t last = olza::clock_now_ms();
        const auto watch = [&] {
            if (w.sim.good_correction_frames() != good) {
                good = w.sim.good_correction_frames();
                last = olza::clock_now_ms();
            }
        };
        w.events.log.clear();
        ASSERT_TRUE(w.run_until(
            [&] {
                watch();
                return w.count("N302") > 0;
            },
            30000));
        const uint64_t lost = olza::clock_now_ms() - last;
        // Not before the time given, and at the first position after it (one a second, with its
        // RTK status answer).
        EXPECT_GE(lost, c.lost_after_ms);
        EXPECT_LE(lost, c.lost_after_ms + 950 + 300);
        EXPECT_EQ(w.events.line1, u"PDOP=1.5\nRTK=FLOAT");
        EXPECT_TRUE(w.events.line2.starts_with(std::u16string(u"H=0.0m V=0.0m\n") + c.told))
            << w.events.line2.size();
        if (c.age_limit > 0) {
            const double age = AgeShown(w.events.line2);
            EXPECT_GT(age, c.age_limit + 0.1);
            EXPECT_LE(age, c.age_limit + 0.1 + 1.0);
        }
        EXPECT_EQ(w.count("S482"), 1) << "the loss sounds once";
        EXPECT_EQ(w.count("N323"), 1) << "the registration stops";
        EXPECT_EQ(w.events.log.back(), "B0") << "and the record button goes off";

        // Stale on: every position refused, none registered; the receiver gives its corrections up
        // and says the link is down.
        w.events.log.clear();
        ASSERT_TRUE(w.run_until([&] { return w.events.line2.ends_with(u"無線リンクダウン"); }, 20000));
        EXPECT_GE(olza::clock_now_ms() - last, kReceiverTimeout);
        w.run_for(3000);
        EXPECT_GE(w.count("N302"), 3);
        EXPECT_EQ(w.count("N303") + w.count("N321") + w.count("N301"), 0);
        EXPECT_EQ(w.events.line1, u"PDOP=1.5\nRTK=FLOAT");

        // The caster streams again: the fix comes back.
        caster.resume();
        ASSERT_TRUE(w.run_until([&] { return w.count("N301") == 1; }, 10000));
        EXPECT_EQ(w.events.line2, u"H=0.008m V=0.012m\nRTK=FIX");
        EXPECT_EQ(w.sim.bad_correction_frames(), 0);
        EXPECT_TRUE(w.host.errors.empty());
    }
}

} // namespace
} // namespace gnsssim::test
