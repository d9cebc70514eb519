// A DGPS rover on a receiver of the packet protocol ZBEX, simulated in process on the manual clock:
// the switch to the packet protocol, the set-up commands, the polling loop and the fix judgement.
#include "libs/gnsslink/engine/zbex_receiver.h"
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "sim/gnss/zbex_responder.h"

#include <gtest/gtest.h>

namespace gnsssim::test {
namespace {

struct ZbexWorld : StepWorld {
    ZbexWorld(ZbexScenario scenario, ZbexSettings settings)
        : sim(std::move(scenario), Line{9600, 0, 8, 1}), port(sim),
          receiver(port, host, port, events, Dispatcher()),
          zbex(port, host, port, events, settings, [this] { return receiver.probe().current; }) {
        host.receiver = &receiver;
        receiver.set_sequence(1, [this](int step) { return zbex.ZbexSequence(step); });
    }
    static CollectorSettings Dispatcher() {
        CollectorSettings s;
        s.packets.protocol_kind = 1;
        return s;
    }

    ZbexResponder sim;
    SimPort port;
    CollectorReceiver receiver;
    ZbexReceiver zbex;
};

class ZbexEngineTest : public ::testing::Test {
protected:
    void SetUp() override { olza::clock_set_manual(true); }
    void TearDown() override { olza::clock_reset_for_tests(); }
    static ZbexSettings Rover() {
        ZbexSettings s;
        s.engine_mode = 2;
        s.positioning_kind = 1;
        s.limits = FixLimits{3, 5, 0};
        return s;
    }
};

TEST_F(ZbexEngineTest, SwitchesToPacketsSetsUpAndJudgesTheDgpsSolution) {
    ZbexScenario scenario;
    scenario.modes = {0, 1, 1, 0, 0, 1};
    ZbexWorld w(scenario, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() >= 1; }, 30000));
    EXPECT_TRUE(w.sim.packet_mode());
    // The packet sequence counts the link up at step 48, before any answer: the first, wrong line
    // (38400) comes up, fails its first query and goes down again; 9600 then answers.
    EXPECT_EQ(w.count("N2"), 2);
    EXPECT_EQ(w.count("N1"), 2);
    // The set-up in order: port configuration read and written twice, sub-command 0x89, output
    // settings, fix dimension, operating parameters, differential mode.
    std::vector<uint8_t> setup(w.sim.commands().begin(), w.sim.commands().begin() + 10);
    EXPECT_EQ(setup, (std::vector<uint8_t>{0x8E, 0x8E, 0x8E, 0x35, 0x8E, 0x8E, 0x22, 0x2C, 0x62, 0x33}));

    std::vector<std::vector<std::string>> per_epoch;
    for (int epoch = 1; epoch <= 6; ++epoch) {
        w.events.log.clear();
        ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() > epoch; }, 3000)) << epoch;
        per_epoch.push_back(w.events.log);
    }
    using L = std::vector<std::string>;
    auto has = [](const L& log, const L& want) {
        return std::search(log.begin(), log.end(), want.begin(), want.end()) != log.end();
    };
    EXPECT_FALSE(has(per_epoch[0], {"N303"})); // autonomous: not usable for DGPS
    EXPECT_TRUE(has(per_epoch[1], {"S483", "N301", "N303", "N12", "B1"}));
    EXPECT_TRUE(has(per_epoch[2], {"N303", "N12"}));
    EXPECT_FALSE(has(per_epoch[2], {"N301"}));
    EXPECT_TRUE(has(per_epoch[3], {"S482", "N302"}));
    EXPECT_TRUE(has(per_epoch[4], {"N302"}));
    EXPECT_FALSE(has(per_epoch[4], {"S482"}));
    EXPECT_TRUE(has(per_epoch[5], {"S483", "N301", "N303"}));
    EXPECT_EQ(w.events.line1, u"PDOP=1.8\nDGPS");

    // Position from the geocentric answer; satellites from the tracking answers.
    EXPECT_NEAR(w.zbex.solution().latitude, 35.7, 0.05);
    EXPECT_NEAR(w.zbex.solution().longitude, 139.8, 0.05);
    ASSERT_EQ(w.zbex.satellites().size(), 6u);
    EXPECT_EQ(w.zbex.satellites()[0].azimuth, 257); // 4.5 rad
    EXPECT_EQ(w.zbex.satellites()[0].elevation, 40);
    EXPECT_EQ(w.zbex.satellites()[6 - 1].number, 12);
    EXPECT_EQ(w.window.warnings, 0);
}

TEST_F(ZbexEngineTest, HealthCodesTellWhyThereIsNoFix) {
    struct Case {
        uint8_t health;
        std::u16string line;
    } cases[] = {{1, u"GPS時刻が未取得\nNOT DGPS"},
                 {10, u"使用可能衛星=2\nNOT DGPS"},
                 {12, u"使用不可衛星あり\nNOT DGPS"}};
    for (const Case& c : cases) {
        ZbexScenario scenario;
        scenario.health = c.health;
        ZbexWorld w(scenario, Rover());
        w.start();
        ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() >= 2; }, 30000));
        EXPECT_EQ(w.events.line1, c.line) << int(c.health);
        EXPECT_EQ(w.count("N303"), 0);
    }
}

TEST_F(ZbexEngineTest, ALowBatteryMakesTheDgpsSolutionUnusable) {
    struct Case {
        float battery;
        float pdop;
        std::u16string line;
        int usable;
    } cases[] = {{0.5f, 1.8f, u"バッテリが不足\nNOT DGPS", 0},
                 {0.5f, 4.0f, u"バッテリが不足\nNOT DGPS", 0}, // the battery is told before the DOP
                 {1.0f, 1.8f, u"PDOP=1.8\nDGPS", 1}};
    for (const Case& c : cases) {
        ZbexScenario scenario;
        scenario.battery = c.battery;
        scenario.pdop = c.pdop;
        ZbexWorld w(scenario, Rover());
        w.start();
        ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() >= 3; }, 30000));
        EXPECT_EQ(w.events.line1, c.line) << c.battery;
        EXPECT_EQ(w.count("N303") > 0, c.usable == 1) << c.battery;
    }
}

} // namespace
} // namespace gnsssim::test
