// The data-collector engine against the simulated receiver on the manual clock: line probing,
// identification, rover set-up, the monitoring loop and the fix notifications, loss and
// reconnection.
#include "libs/gnsslink/tests/sim/collector_world.h"

#include <gtest/gtest.h>

namespace gnsssim::test {
namespace {

class CollectorEngineTest : public ::testing::Test {
protected:
    void SetUp() override { olza::clock_set_manual(true); }
    void TearDown() override { olza::clock_reset_for_tests(); }

    static CollectorSettings Rover() {
        CollectorSettings s;
        s.requested_mode = 2;
        s.positioning_kind = 0;
        s.limits = FixLimits{3, 5, 2};
        s.packets.correction_format = kRtcm30;
        s.packets.radio_port = 1;
        s.packets.radio = LineSetting{9600, 0, 8, 0, 0};
        s.packets.antenna_height = 1.5f;
        return s;
    }
    static CollectorScenario Epochs(std::vector<int> qualities) {
        CollectorScenario s;
        for (int q : qualities)
            s.epochs.push_back({q, 1.0f});
        return s;
    }
};

TEST_F(CollectorEngineTest, ProbesUntilTheReceiverAnswersThenSwitchesItsLine) {
    Line receiver_line{9600, 1, 8, 1};
    CollectorWorld w(Epochs({4}), receiver_line, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return !w.receiver.link_down(); }, 60000));

    // Standard 38400 none, probe 38400 none, standard 9600 none, probe 38400 odd, standard
    // 9600 odd: the fifth attempt answers.
    std::vector<Line> tried(w.port.lines.begin(), w.port.lines.begin() + 5);
    std::vector<Line> want = {
        {38400, 0, 8, 1}, {38400, 0, 8, 1}, {9600, 0, 8, 1}, {38400, 1, 8, 1}, receiver_line};
    EXPECT_EQ(tried, want);
    // The receiver was told to use the first standard line, and the link followed it.
    EXPECT_EQ(w.sim.line(), (Line{38400, 0, 8, 1}));
    EXPECT_EQ(w.port.lines.back(), (Line{38400, 0, 8, 1}));
    EXPECT_EQ(w.receiver.identity()[0], u"SIM00001");
    EXPECT_EQ(w.receiver.identity()[1], u"SIMRX");
    EXPECT_EQ(w.receiver.options().model_byte, 31);
    // Each attempt reports the link down; the link comes up once, with its sound.
    EXPECT_EQ(w.count("N1"), 5);
    EXPECT_EQ(w.count("N2"), 1);
    EXPECT_EQ(w.count("S480"), 1);
    // Every attempt starts with a break of the line.
    EXPECT_EQ(std::count(w.port.breaks.begin(), w.port.breaks.end(), true), 5);
}

// How long the search takes to find a receiver that answers from the start at each baud rate of
// the probe table (8 data bits, no parity, one stop bit), on the manual clock. The standard and
// probe tables alternate, each failed attempt costing the break (300 ms), the pause (500 ms) and
// the reply wait (3000 ms): a receiver on a standard line answers within the first three
// attempts, the others only when the probe table reaches their line. The times are those
// measured; a change to the order or the timings shows here.
TEST_F(CollectorEngineTest, TheSearchFindsAReceiverAtEachBaudRateOnItsTurn) {
    struct Case {
        int baud;
        int attempt;    // the attempt that answers
        uint64_t found; // ms from the start until the link is up
    };
    const Case cases[] = {{38400, 1, 1600},    {9600, 3, 9800},    {19200, 8, 30300}, {115200, 20, 79500},
                          {57600, 26, 104100}, {4800, 32, 128700}, {2400, 38, 153300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        olza::clock_reset_for_tests();
        olza::clock_set_manual(true);
        const Line line{c.baud, 0, 8, 1};
        CollectorWorld w(Epochs({4}), line, Rover());
        const uint64_t start = olza::clock_now_ms();
        w.start();
        ASSERT_TRUE(w.run_until([&] { return !w.receiver.link_down(); }, c.found + 1000));
        const uint64_t took = olza::clock_now_ms() - start;
        EXPECT_EQ(w.count("N1"), c.attempt);
        EXPECT_EQ(w.port.lines.at(static_cast<size_t>(c.attempt - 1)), line);
        // Within a tenth of a second of the time measured.
        EXPECT_NEAR(static_cast<double>(took), static_cast<double>(c.found), 100.0);
    }
}

// A receiver that takes 2.9 s over each answer is still found on its line at its turn: every try
// sets the break and waits the full 3000 ms for the handshake answer.
TEST_F(CollectorEngineTest, AReceiverSlowToAnswerIsFoundAtItsTurn) {
    const Line line{9600, 0, 8, 1};
    CollectorWorld w(Epochs({4}), line, Rover());
    w.port.answer_delay_ms = 2900;
    w.start();
    ASSERT_TRUE(w.run_until([&] { return !w.receiver.link_down(); }, 120000));
    EXPECT_EQ(w.count("N1"), 3);
    EXPECT_EQ(w.port.lines.at(2), line);
    EXPECT_EQ(std::count(w.port.breaks.begin(), w.port.breaks.end(), true), 3);
}

TEST_F(CollectorEngineTest, WithoutAPortStep1WaitsAndSendsNothing) {
    CollectorWorld w(Epochs({4}), Line{38400, 0, 8, 1}, Rover());
    w.port.open = false;
    w.start();
    w.run_for(200);
    EXPECT_EQ(w.events.line1, u"受信機未接続");
    ASSERT_EQ(w.host.timers.size(), 1u);
    EXPECT_EQ(w.host.timers[0].id, 0x100 + 3);
    EXPECT_TRUE(w.port.lines.empty());
    // After 4950 ms the port is tried again: step 3, then step 1.
    w.run_for(5000);
    EXPECT_EQ(std::count(w.host.steps.begin(), w.host.steps.end(), 1), 2);
    EXPECT_TRUE(w.sim.commands().empty());
}

TEST_F(CollectorEngineTest, RoverSetupThenFixLossAndFixAgain) {
    // Autonomous, float, fixed twice, float twice, fixed.
    CollectorWorld w(Epochs({1, 5, 4, 4, 5, 5, 4}), Line{38400, 0, 8, 1}, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() >= 1; }, 20000));
    EXPECT_EQ(w.receiver.engine_mode(), 2);

    // Rover set-up for RTCM 3 by radio, in the order of the sequence: settings (83, 79, 77), the
    // output and the radio port (73, 72; the NMEA port sends nothing while NMEA output is off),
    // RTCM input (78, 73), the NMEA output settings (100), then the monitoring loop, status first.
    const std::vector<uint8_t>& c = w.sim.commands();
    std::vector<uint8_t> setup(c.begin(), c.end());
    std::vector<uint8_t> identify = {6, 74, 72};
    ASSERT_GE(setup.size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(setup.begin(), setup.begin() + 3), identify);
    std::vector<uint8_t> rover = {83, 79, 77, 73, 72, 78, 73, 100, 8};
    EXPECT_EQ(std::vector<uint8_t>(setup.begin() + 3, setup.begin() + 12), rover);
    EXPECT_TRUE(w.host.errors.empty());

    std::vector<std::vector<std::string>> per_epoch;
    for (int epoch = 1; epoch <= 7; ++epoch) {
        w.events.log.clear();
        // The epoch is judged when its RTK status has been read, after the position request.
        ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() > epoch; }, 3000)) << epoch;
        per_epoch.push_back(w.events.log);
        if (epoch == 4) {
            EXPECT_EQ(w.events.line2, u"H=0.008m V=0.012m\nRTK=FIX");
        }
    }
    using L = std::vector<std::string>;
    auto has = [](const L& log, const L& want) {
        return std::search(log.begin(), log.end(), want.begin(), want.end()) != log.end();
    };
    EXPECT_TRUE(has(per_epoch[2], {"CLOCK", "S483", "N301", "N303", "N12", "B1"})) << per_epoch[2].size();
    EXPECT_TRUE(has(per_epoch[3], {"N303", "N12", "B1"}));
    EXPECT_TRUE(has(per_epoch[4], {"S482", "N302"}));
    // The loss goes on: 302 every epoch, the sound only once.
    EXPECT_TRUE(has(per_epoch[5], {"N302"}));
    EXPECT_FALSE(has(per_epoch[5], {"S482"}));
    EXPECT_TRUE(has(per_epoch[6], {"S483", "N301", "N303", "N12"}));
    // Before the first fix: initialising, nothing lost.
    EXPECT_FALSE(has(per_epoch[1], {"N302"}));
    EXPECT_EQ(w.window.warnings, 0);
}

TEST_F(CollectorEngineTest, PointOfFiveEpochsWithin20mmIsRegistered) {
    CollectorScenario scenario = Epochs({4});
    CollectorWorld w(scenario, Line{38400, 0, 8, 1}, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("N303") >= 1; }, 20000));
    RegistrationConditions c;
    c.flags = kEpochCondition | kDeviationCondition | kSilentRegistration;
    c.epochs = 5;
    c.h_limit = c.v_limit = 0.020;
    w.receiver.registration().set_conditions(c);
    w.events.log.clear();
    w.receiver.StartRegistration(9 * 3600);
    ASSERT_TRUE(w.run_until([&] { return w.count("N321") == 1; }, 15000));
    EXPECT_TRUE(w.sim.averaged_epochs() >= 5);
    // Recording ends with the single registration: the receiver stops averaging.
    ASSERT_TRUE(w.run_until([&] { return !w.sim.averaging(); }, 2000));
    EXPECT_EQ(w.count("N323"), 1);
    EXPECT_EQ(w.count("S485"), 5); // one tick per averaged epoch
    EXPECT_EQ(w.count("S488"), 0); // registered silently
    EXPECT_FALSE(w.receiver.registration().registering());

    GpsPosRec rec{};
    ASSERT_EQ(w.receiver.GetPosRec(rec), 0);
    EXPECT_DOUBLE_EQ(rec.latitude, 36.103);
    EXPECT_DOUBLE_EQ(rec.longitude, 140.087);
    EXPECT_NEAR(rec.height, 65.2 - 1.5, 1e-9); // the ground point below the antenna
    EXPECT_NEAR(rec.horizontal_precision, 0.008, 1e-6);
    EXPECT_NEAR(rec.vertical_precision, 0.012, 1e-6);
    EXPECT_EQ(rec.statistics_valid, 1u);
    EXPECT_GE(rec.epochs, 5);
    EXPECT_EQ(rec.statistics[0], 11u);
    EXPECT_EQ(rec.ten, 10);
    // GPS week 1500 in the first hour of the week: 2008-10-05, 10 o'clock in Japan.
    EXPECT_EQ(rec.first_epoch.wYear, 2008);
    EXPECT_EQ(rec.first_epoch.wMonth, 10);
    EXPECT_EQ(rec.first_epoch.wDay, 5);
    EXPECT_EQ(rec.first_epoch.wHour, 10);
    int first = rec.first_epoch.wMinute * 60 + rec.first_epoch.wSecond;
    int last = rec.last_epoch.wMinute * 60 + rec.last_epoch.wSecond;
    EXPECT_GE(last - first, 5);
}

TEST_F(CollectorEngineTest, MonitoringPacesItsRequests) {
    CollectorWorld w(Epochs({4}), Line{38400, 0, 8, 1}, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() >= 1; }, 20000));
    auto count = [&](uint8_t type) {
        return std::count(w.sim.commands().begin(), w.sim.commands().end(), type);
    };
    auto positions = count(48), satellites = count(22), statuses = count(8);
    w.run_for(9900);
    // Position every 950 ms, satellites every 2950 ms, status every 4950 ms (the steps' own
    // reads take a tick or two on top).
    EXPECT_NEAR(count(48) - positions, 10, 1);
    EXPECT_NEAR(count(22) - satellites, 3, 1);
    EXPECT_NEAR(count(8) - statuses, 2, 1);
    EXPECT_EQ(w.receiver.satellites().size(), 8u);
}

TEST_F(CollectorEngineTest, LostReceiverRestartsTheLinkAndComesBackOnce) {
    CollectorWorld w(Epochs({4}), Line{38400, 0, 8, 1}, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() >= 2; }, 20000));
    w.events.log.clear();
    w.port.unplugged = true;
    ASSERT_TRUE(w.run_until([&] { return w.receiver.link_down(); }, 5000));
    EXPECT_EQ(w.window.warnings, 1); // the failed step above 48
    w.run_for(3000);
    w.port.unplugged = false;
    ASSERT_TRUE(w.run_until([&] { return !w.receiver.link_down(); }, 60000));
    EXPECT_EQ(w.count("N2"), 1);
    EXPECT_EQ(w.count("S480"), 1);
    EXPECT_GE(w.count("N1"), 1);
}

TEST_F(CollectorEngineTest, ARecordingCutOffByASilentReceiverIsEndedAndSaidNotDroppedUnseen) {
    CollectorWorld w(Epochs({4}), Line{38400, 0, 8, 1}, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("N303") >= 1; }, 20000));
    RegistrationConditions c;
    c.flags = kEpochCondition | kSilentRegistration;
    c.epochs = 30; // long enough for the receiver to fall silent in the middle
    w.receiver.registration().set_conditions(c);
    w.events.log.clear();
    w.receiver.StartRegistration(9 * 3600);
    ASSERT_TRUE(w.run_until([&] { return w.count("S485") >= 2; }, 10000));

    // A real reply timeout: the receiver stops answering in the middle of the averaging.
    w.sim.fall_silent(true);
    ASSERT_TRUE(w.run_until([&] { return w.receiver.link_down(); }, 5000));
    // The recording is ended at once and said: 323 to the caller, the surveyor's message, the
    // warning of the failed step; nothing registered.
    EXPECT_FALSE(w.receiver.registration().registering());
    EXPECT_EQ(w.count("N323"), 1);
    EXPECT_EQ(w.count("N321"), 0);
    EXPECT_EQ(w.window.interruptions, 1);
    EXPECT_EQ(w.window.warnings, 1);
    // The record button is off while the link is down, so no position from before is recorded.
    ASSERT_FALSE(w.events.log.empty());
    EXPECT_EQ(w.events.log.back(), "B0");
    const auto down = static_cast<std::ptrdiff_t>(w.events.log.size());
    auto buttons_on = [&] { return std::count(w.events.log.begin() + down, w.events.log.end(), "B1"); };
    // No delayed step of the monitoring loop comes back into the reconnection.
    for (const SimHost::Timer& t : w.host.timers)
        EXPECT_TRUE(t.id == 0x100 + 5 || t.id == 0x100 + 6) << std::hex << t.id;

    // Silence through several attempts, then the receiver speaks again: the link comes back with
    // no registration of its own, and says nothing more.
    w.run_for(8000);
    w.sim.fall_silent(false);
    ASSERT_TRUE(w.run_until([&] { return w.count("N2") == 1; }, 60000));
    EXPECT_EQ(buttons_on(), 0) << "no button before a fix";
    ASSERT_TRUE(w.run_until([&] { return w.count("N301") == 1; }, 60000));
    EXPECT_GE(buttons_on(), 1);
    w.run_for(10000);
    EXPECT_EQ(w.count("N321"), 0);
    EXPECT_EQ(w.count("N323"), 1);
    EXPECT_EQ(w.window.interruptions, 1);

    // Recording again registers the point once.
    c.epochs = 3;
    w.receiver.registration().set_conditions(c);
    w.receiver.StartRegistration(9 * 3600);
    ASSERT_TRUE(w.run_until([&] { return w.count("N321") == 1; }, 15000));
    w.run_for(5000);
    EXPECT_EQ(w.count("N321"), 1);
    EXPECT_EQ(w.window.interruptions, 1);
}

TEST_F(CollectorEngineTest, AFailedStepWithoutARecordingSaysNothingOfOne) {
    CollectorWorld w(Epochs({4}), Line{38400, 0, 8, 1}, Rover());
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("N303") >= 1; }, 20000));
    w.events.log.clear();
    w.sim.fall_silent(true);
    ASSERT_TRUE(w.run_until([&] { return w.receiver.link_down(); }, 5000));
    EXPECT_EQ(w.count("N323"), 0);
    EXPECT_EQ(w.window.interruptions, 0);
}

} // namespace
} // namespace gnsssim::test
