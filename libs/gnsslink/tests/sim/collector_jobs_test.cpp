// Jobs the data-collector engine runs on request against the simulated receiver: a phone modem
// behind the receiver, a base-station transfer, and a refused end-of-settings command.
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/cmdline.h"
#include "platform/testkit/device_test.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace gnsssim::test {
namespace {

// These tests run the collector engine against a simulated receiver on the manual clock, each case
// in a CollectorWorld of its own. A scenario says how the receiver behaves and the settings say
// what the engine is to do with it. The usual path is to bring the link up, start a job by posting
// a step message or calling the receiver, and run the clock until the outcome shows. The outcome
// is then read from the commands and texts that reached the receiver, the notices in the event
// log, and the steps and errors kept by the host. The clock is shared by the whole process, so it
// is made manual before a world is built and reset after the test.
class CollectorJobsTest : public ::testing::Test {
protected:
    void SetUp() override { olza::clock_set_manual(true); }
    void TearDown() override { olza::clock_reset_for_tests(); }

    // Mode 2 is used here for the rover and mode 1 for the base station. The modem texts carry no
    // line end: "ATZ" reaches the modem as "ATZ\r\n". Tests change single fields of this result,
    // so a new default here touches the cases that leave that field alone.
    static CollectorSettings Settings(int mode) {
        CollectorSettings s;
        s.requested_mode = mode;
        s.limits = FixLimits{3, 5, 2};
        s.packets.correction_format = kCmr;
        s.packets.radio_port = 1;
        s.packets.radio = LineSetting{9600, 0, 8, 0, 0};
        s.modem_init = "ATZ";
        s.modem_dial = "ATDT0123456789";
        s.modem_hangup = "ATH";
        s.modem_answer = "CONNECT 9600";
        return s;
    }
    // One epoch of quality 4, a fixed solution, so that fix notices can be expected without a
    // phase of searching first.
    static CollectorScenario Scenario() {
        CollectorScenario s;
        s.epochs = {{4, 1.0f}};
        return s;
    }
    // Brings the link up and lets the monitoring loop run.
    static void Connect(CollectorWorld& w) {
        w.start();
        // The first position request shows that the set-up is over and the monitoring loop is
        // running. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(w.run_until([&] { return w.sim.position_requests() >= 1; }, 20000));
    }
};

TEST_F(CollectorJobsTest, DialUpThroughTheReceiverEndsWithTheSuccessSoundOnlyOnConnect) {
    // Only the first answer equals the modem_answer of the settings. "OK" is a proper modem reply
    // too, but it means no data connection, so it must not count as success.
    struct Case {
        std::string answer;
        bool success;
    } cases[] = {{"CONNECT 9600", true}, {"NO CARRIER", false}, {"BUSY", false}, {"OK", false}};
    for (const Case& c : cases) {
        CollectorScenario scenario = Scenario();
        scenario.dial_answer = c.answer;
        CollectorSettings settings = Settings(2);
        settings.phone_mode = 1;
        settings.answer_wait_seconds = 5;
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
        Connect(w);
        w.events.log.clear();
        // The message packs the sequence into the upper part and the step into the low byte, so a
        // step number has to stay below 256. Step 145 starts the phone job.
        w.runner.on_step_message(kAppendMain * 256 + 145);
        ASSERT_TRUE(w.run_until([&] { return !w.window.phone_jobs.empty(); }, 30000)) << c.answer;
        // The flag tells whether the job failed. A busy or dropped call still ends the job
        // normally with false; whether the modem connected is told by modem_success and the sound
        // S484.
        EXPECT_EQ(w.window.phone_jobs, std::vector<bool>{false}) << c.answer; // ended, not failed
        EXPECT_EQ(w.receiver.modem_success(), c.success) << c.answer;
        EXPECT_EQ(w.count("S484"), c.success ? 1 : 0) << c.answer;
        // Escape, initialisation and dial texts reach the modem in order.
        std::vector<std::string> want = {"+++", "ATZ\r\n", "ATDT0123456789\r\n"};
        // The size is asserted first because the next check reads up to begin() + 3. More texts
        // may follow the three.
        ASSERT_GE(w.sim.modem_texts().size(), 3u);
        EXPECT_EQ(std::vector<std::string>(w.sim.modem_texts().begin(), w.sim.modem_texts().begin() + 3),
                  want);
    }
}

TEST_F(CollectorJobsTest, OlderReceiverHandsThePortToTheModemForPlainText) {
    const struct {
        int phone_mode;
        std::string dial_answer;
        std::vector<std::string> texts;
        bool success;
    } cases[] = {
        {1, "CONNECT", {"ATZ\r\n", "ATDT0123456789\r\n"}, true},
        {1, "OK", {"ATZ\r\n", "ATDT0123456789\r\n"}, false}, // no data call
        {2, "", {"+++", "ATH\r\n"}, true},
    };
    // The first two rows differ only in the dial answer. With "OK" as the expected answer,
    // "CONNECT" still succeeds and "OK" still fails, so a dial is not judged by the configured
    // text alone. The third row hangs up instead of dialling.
    for (const auto& c : cases) {
        CollectorScenario scenario = Scenario();
        scenario.model_byte = 6; // a model before the newer command forms
        scenario.options_byte = 0x08;
        scenario.dial_answer = c.dial_answer;
        CollectorSettings settings = Settings(2);
        settings.phone_mode = c.phone_mode;
        // The modem's standard answer, "OK", expected: it stands for no connection at the dial.
        settings.modem_answer = c.phone_mode == 1 ? "OK" : "NO CARRIER";
        settings.answer_wait_seconds = 5;
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
        Connect(w);
        w.runner.on_step_message(kAppendMain * 256 + 145);
        ASSERT_TRUE(w.run_until([&] { return !w.window.phone_jobs.empty(); }, 30000)) << c.phone_mode;
        // The whole list is compared here, so an extra text fails the case, such as a "+++" ahead
        // of "ATZ" in the dialling rows.
        EXPECT_EQ(w.sim.modem_texts(), c.texts) << c.phone_mode;
        EXPECT_EQ(w.receiver.modem_success(), c.success) << c.phone_mode;
        // The break at the end gave the port back to the receiver.
        EXPECT_FALSE(w.sim.modem_direct());
    }
}

TEST_F(CollectorJobsTest, MissingModemTextFailsTheJob) {
    CollectorSettings settings = Settings(2);
    settings.phone_mode = 2;
    // Phone mode 2 hangs up and needs this text. Without it the job must report failure (true) and
    // name the missing disconnect setting, where an unanswered dial would only end without
    // success.
    settings.modem_hangup.clear();
    CollectorWorld w(Scenario(), Line{38400, 0, 8, 1}, settings);
    Connect(w);
    w.runner.on_step_message(kAppendMain * 256 + 145);
    ASSERT_TRUE(w.run_until([&] { return !w.window.phone_jobs.empty(); }, 5000));
    EXPECT_EQ(w.window.phone_jobs, std::vector<bool>{true});
    ASSERT_FALSE(w.host.errors.empty());
    EXPECT_EQ(w.host.errors.back(), u"モデム切断パラメータが\n設定されていません。");
    // The link starts again.
    EXPECT_TRUE(w.run_until([&] { return w.receiver.link_down(); }, 1000));
}

TEST_F(CollectorJobsTest, BaseTransferWithAnUnknownFormatSendsOnlyThePortOutput) {
    CollectorSettings settings = Settings(1);
    settings.packets.correction_format = 7;
    CollectorWorld w(Scenario(), Line{38400, 0, 8, 1}, settings);
    Connect(w);
    // Marks where the job's commands begin, so that those of the connection set-up are not
    // counted.
    size_t before = w.sim.commands().size();
    w.runner.on_step_message(kAppendMain * 256 + 193);
    ASSERT_TRUE(w.run_until([&] { return !w.window.phone_jobs.empty(); }, 5000));
    // Monitoring requests already on their way when the job cleared the queues are left out.
    std::vector<uint8_t> sent;
    // The types left out are written as bytes of a string: 0x08 is the status request 8, 0x16 the
    // satellites 22 and 0x30 the position 48. The string ends at its first zero byte, so type 0
    // could not be added this way. Type 73 (0x49) is not in it and stays in the result.
    for (size_t i = before; i < w.sim.commands().size(); ++i)
        if (std::string_view("\x08\x14\x30\x16\x4A\x54\x32\x34")
                .find(static_cast<char>(w.sim.commands()[i])) == std::string_view::npos)
            sent.push_back(w.sim.commands()[i]);
    EXPECT_EQ(sent, std::vector<uint8_t>{73});
    // The job has to run through to its last step although the format gave it nothing to send.
    EXPECT_EQ(w.host.steps.back(), 211);
}

TEST_F(CollectorJobsTest, RefusedEndOfSettingsDoesNotFailTheConnection) {
    CollectorScenario scenario = Scenario();
    // The receiver refuses command 77, which ends a block of settings during the rover set-up.
    scenario.nak_types = {77};
    CollectorWorld w(scenario, Line{38400, 0, 8, 1}, Settings(2));
    Connect(w);
    w.run_for(3000);
    EXPECT_EQ(w.count("N2"), 1);
    // Each connection attempt reports N1 once, so a count of 1 means that the first attempt held
    // and the refusal caused no restart.
    EXPECT_EQ(w.count("N1"), 1);
    EXPECT_TRUE(w.host.errors.empty());
    EXPECT_GE(w.count("N303"), 1);
}

TEST_F(CollectorJobsTest, ARefusedNmeaSentenceListIsWaitedOutNotFailed) {
    // The accepted run is the control: both runs must connect and get a fix alike, and differ only
    // in the wait.
    for (bool refused : {false, true}) {
        CollectorScenario scenario = Scenario();
        scenario.nak_nmea_sentences = refused;
        CollectorSettings settings = Settings(2);
        settings.packets.nmea_output = true;
        settings.packets.nmea_port = 2;
        settings.packets.nmea = LineSetting{9600, 0, 8, 0, 0};
        settings.packets.nmea_sentences = {{1, 5}};
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
        Connect(w);
        w.run_for(3000);
        // A refusal costs exactly one wait of 1000 ms; an accepted list costs none.
        EXPECT_EQ(w.host.settles, refused ? std::vector<uint32_t>{1000} : std::vector<uint32_t>{}) << refused;
        EXPECT_EQ(w.count("N2"), 1) << refused;
        EXPECT_EQ(w.count("N1"), 1) << refused;
        EXPECT_TRUE(w.host.errors.empty()) << refused;
        EXPECT_GE(w.count("N303"), 1) << refused;
    }
}

TEST_F(CollectorJobsTest, VirtualPointIsTakenOnlyWhenTheBaseStandsThere) {
    struct Case {
        // The wanted point is at latitude 36.1. A base at 36.11 is 0.01 degrees off, roughly 1.1
        // km, and is turned down.
        double base_latitude;
        bool taken;
    } cases[] = {{36.1, true}, {36.11, false}};
    for (const Case& c : cases) {
        CollectorScenario scenario = Scenario();
        scenario.base_latitude = c.base_latitude;
        CollectorSettings settings = Settings(2);
        settings.vrs_point_kind = 2;
        settings.point_latitude = 36.1;
        settings.point_longitude = 140.08;
        settings.point_height = 60.0;
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
        Connect(w);
        w.run_for(3000);
        EXPECT_EQ(w.count("N311"), c.taken ? 1 : 0) << c.base_latitude;
        EXPECT_EQ(w.receiver.base_state(), c.taken ? 0 : 2) << c.base_latitude;
        // Starting from -1 shows that GetBasePosition writes its outputs even when it returns
        // false: they come back as 0, not untouched.
        double lat = -1, lon = -1, h = -1;
        EXPECT_EQ(w.receiver.GetBasePosition(lat, lon, h), c.taken);
        EXPECT_NEAR(lat, c.taken ? 36.1 : 0.0, 1e-9);
        EXPECT_NEAR(lon, c.taken ? 140.08 : 0.0, 1e-9);
        EXPECT_NEAR(h, c.taken ? 60.0 : 0.0, 1e-4);
        // The rover tells the point to the receiver as a pass-through text.
        ASSERT_FALSE(w.sim.commands().empty());
        // The epochs are fixed in both cases, so the missing N303 comes from the base position and
        // not from the solution.
        if (!c.taken) {
            EXPECT_EQ(w.count("N303"), 0); // still waiting for the base station's position
        }
    }
}

TEST_F(CollectorJobsTest, BaseStationShowsWhyItsPositionFallsShort) {
    // The simulated PDOP is 1.5, within a limit of 5 but over a limit of 1. The satellites meet a
    // minimum of 5 and fall short of 9. The last row breaks both limits to pin down which reason
    // is shown.
    struct Case {
        uint8_t dop_limit, min_satellites;
        std::u16string line;
    } cases[] = {{5, 5, u"PDOP=1.5\n観測待機中"},
                 {5, 9, u"PDOP=1.5\n衛星数が不足"},
                 {1, 5, u"PDOP=1.5\nPDOPが範囲外"},
                 {1, 9, u"PDOP=1.5\nPDOPが範囲外"}}; // the DOP is told over the satellites
    for (const Case& c : cases) {
        CollectorSettings settings = Settings(1);
        settings.notify_positions = true;
        settings.limits = FixLimits{c.dop_limit, c.min_satellites, 0};
        CollectorWorld w(Scenario(), Line{38400, 0, 8, 1}, settings);
        Connect(w);
        ASSERT_TRUE(w.run_until([&] { return w.count("N12") + w.count("N11") >= 1; }, 3000));
        // The casts make a failure print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(w.events.line1, c.line) << int(c.dop_limit) << " " << int(c.min_satellites);
        EXPECT_EQ(w.events.line2, u"PDOP=1.5");
    }
}

TEST_F(CollectorJobsTest, NetworkRoverRelaysOnlyCorrectionsThatCameAfterItsLinkWasSetUp) {
    CollectorWorld w(Scenario(), Line{38400, 0, 8, 1}, NetworkRoverSettings());
    HeldCaster caster;
    // Held by the caster client since before the link came up: stale.
    caster.held = olza::gnss::test::rtcm3_frame({0x3E, 0xD0, 0x01});
    w.receiver.set_caster(&caster);
    Connect(w);
    w.run_for(3000);
    EXPECT_EQ(caster.clears, 2); // as the rover was set up (step 49) and its monitoring began (77)
    EXPECT_EQ(w.sim.good_correction_frames(), 0);
    EXPECT_FALSE(caster.texts.empty()); // the rover tells the caster where it is
    // The last payload byte differs from frame to frame, which tells the stale ones from the fresh
    // ones when reading the test.
    caster.held = olza::gnss::test::rtcm3_frame({0x3E, 0xD0, 0x02});
    ASSERT_TRUE(w.run_until([&] { return w.sim.good_correction_frames() == 1; }, 2000));

    // A restart of the rover and a move of its virtual point set the correction link up again:
    // what came before it is dropped too.
    const struct {
        // The step is one that the request runs early in its new set-up. Seeing it proves that the
        // set-up has begun but not yet reached monitoring at step 77.
        const char* name;
        int step;
        void (CollectorReceiver::*request)();
    } requests[] = {{"restart", 119, &CollectorReceiver::RequestRtkStart},
                    {"move", 124, &CollectorReceiver::RequestNetworkRestart}};
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        // Counts are taken before the request and compared as differences, because they carry over
        // between rounds: good frames go from 1 to 2 in the first round and from 2 to 3 in the
        // second.
        const int clears = caster.clears;
        const int good = w.sim.good_correction_frames();
        const size_t mark = w.host.steps.size();
        // Searches only the steps after the mark. Step 77 already ran at the first connection, so
        // a search from the beginning would succeed at once.
        const auto ran = [&](int step) {
            return std::find(w.host.steps.begin() + static_cast<std::ptrdiff_t>(mark), w.host.steps.end(),
                             step) != w.host.steps.end();
        };
        (w.receiver.*r.request)();
        ASSERT_TRUE(w.run_until([&] { return ran(r.step); }, 3000));
        caster.held = olza::gnss::test::rtcm3_frame({0x3E, 0xD0, 0x03}); // came during the set-up
        ASSERT_TRUE(w.run_until([&] { return ran(77); }, 10000));
        // One clear per new set-up, and it must have dropped the frame that came in meanwhile.
        EXPECT_EQ(caster.clears, clears + 1);
        EXPECT_TRUE(caster.held.empty());
        caster.held = olza::gnss::test::rtcm3_frame({0x3E, 0xD0, 0x04});
        ASSERT_TRUE(w.run_until([&] { return w.sim.good_correction_frames() == good + 1; }, 2000));
        // Further time for a dropped frame to turn up late or the fresh one to be sent twice;
        // either would raise the count.
        w.run_for(2000);
        EXPECT_EQ(w.sim.good_correction_frames(), good + 1);
    }
    EXPECT_EQ(w.sim.bad_correction_frames(), 0);
    EXPECT_TRUE(w.host.errors.empty());
}

// A port the receiver cannot offer fails its set-up step as a malformed exchange (-1), which is
// what the failed-step log says, after the message that names the port.
class RefusedPortTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        olza::clock_set_manual(true);
    }
    // Puts back a command line without the log switch, so that it does not carry over into later
    // tests of the same process. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        const char* plain[] = {"olza"};
        olza::set_command_line(1, const_cast<char**>(plain));
        olza::clock_reset_for_tests();
        DeviceTest::TearDown();
    }
};

TEST_F(RefusedPortTest, ARadioPortOnTheCollectorsOwnPortFailsItsStepAsMalformed) {
    std::filesystem::create_directories(root() / "Disk" / "olzadata");
    const char* argv[] = {"olza", "logconventional"};
    olza::set_command_line(2, const_cast<char**>(argv));
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    CollectorSettings settings;
    settings.requested_mode = 2;
    settings.packets.correction_format = kCmr;
    settings.packets.radio_port = 0; // the port the receiver talks to the collector on
    CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
    w.start();
    // The set-up stops at the refused port, so the test waits for the error message and not for a
    // position request.
    ASSERT_TRUE(w.run_until([&] { return !w.host.errors.empty(); }, 20000));
    EXPECT_EQ(w.host.errors[0], u"指定されている無線接続ポートは使用できません。\n設定を確認してください。");
    const std::string log = read_host(root() / "Disk" / "olzadata" / "gnsslink.log");
    // The leading space keeps a step such as 163 from matching, and the line end keeps a result
    // such as -10 from matching.
    EXPECT_NE(log.find(" 63 = -1\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find(" = 99"), std::string::npos) << log;
}

class InternalAntennaTest : public olza::testkit::DeviceTest {};

TEST_F(InternalAntennaTest, ModelWithABuiltInAntennaSelectsItAndARoverStoresIt) {
    // The settings ask for antenna 7 and the store holds 5. Model ' ' puts 97 in place of the 7,
    // and option word 0 also stores it, while option word 1 leaves the stored 5. Model 31 has no
    // built-in antenna, so 7 stays in use and nothing is stored.
    struct Case {
        uint8_t model_byte;
        int option_word;
        uint16_t antenna;
        int stored;
    } cases[] = {{' ', 0, 97, 97}, {' ', 1, 97, 5}, {'P', 0, 381, 381}, {31, 0, 7, 5}};
    for (const Case& c : cases) {
        ASSERT_EQ(JKJknInit(), 0);
        // Seeded anew for each case with a value that no antenna in the table has, so that a write
        // can be told from no write.
        SetIntJkn(u"RovAntenaType", 5);
        CollectorScenario scenario;
        scenario.model_byte = c.model_byte;
        CollectorSettings settings;
        settings.option_word = c.option_word;
        settings.packets.antenna_type = 7;
        settings.packets.radio_port = 1;
        CollectorWorld w(scenario, Line{38400, 0, 8, 1}, settings);
        w.start();
        ASSERT_TRUE(w.run_until([&] { return !w.receiver.link_down(); }, 20000));
        // Any type other than the 7 from the settings means that the built-in antenna was
        // selected.
        EXPECT_EQ(w.receiver.internal_antenna(), c.antenna != 7) << int(c.model_byte);
        EXPECT_EQ(w.receiver.settings().packets.antenna_type, c.antenna) << int(c.model_byte);
        EXPECT_EQ(GetIntJkn(u"RovAntenaType"), c.stored) << int(c.model_byte);
    }
}

} // namespace
} // namespace gnsssim::test
