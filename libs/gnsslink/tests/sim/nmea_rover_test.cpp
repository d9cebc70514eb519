// A rover on the simulated receiver: the receiver port opens the simulator's pseudo-terminal, the
// step runner drives the NMEA sequence, and the fix judgement reports what the scenario does.
#include "libs/gnsslink/engine/nmea_receiver.h"
#include "libs/gnsslink/protocol/receiver_port.h"
#include "libs/gnsslink/tests/fake_events.h"
#include "libs/gnsslink/window/step_runner.h"
#include "platform/testkit/device_test.h"
#include "sim/gnss/gnss_sim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace olza::gnss;

// Only what is heard and notified: the record button follows the same epochs.
struct Events : olza::gnss::test::RecordingFixEvents {
    Events() { record_buttons = false; }
};

struct Window : StepWindow {
    void end_phone_job(bool) override {}
    void refresh_after(int) override {}
    void play_warning() override {}
    void show_status(bool) override {}
    void set_recording_icon(int) override {}
    void link_lost() override {}
    void kill_step_timers() override { ++timer_kills; }
    void recording_interrupted() override { ++interruptions; }
    int timer_kills = 0;
    int interruptions = 0;
};

// Step messages of the receiver go to the runner, as the window's message handler passes them.
struct Host : StepHost {
    // Null until SetUp fills it in. step_message uses it unchecked, so no step may run before
    // then.
    StepRunner* runner = nullptr;
    void step_message(int kind, int step) override {
        // Kind and step travel as one number, kind * 256 + step: kind 1, step 1 is 257, the value
        // the scenario test starts with.
        runner->on_step_message(static_cast<uint32_t>(kind * 256 + step));
    }
    void delayed_step(int, int, uint32_t) override {}
    bool ask_continue_after_timeout() override { return false; }
    void show_error(std::u16string_view) override {}
};

struct Engine : StepEngine {
    NmeaReceiver* receiver = nullptr;
    // Closes the loop: the runner's tick dispatches a step here, the receiver runs it and posts
    // the next through Host, which hands it back to the runner.
    int dispatch_step(int step) override { return receiver->NmeaSequence(step); }
    int engine_mode() const override { return 2; }
};

class NmeaRoverTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(sim.ok());
        ::setenv("OLZA_COM8", sim.device_path().c_str(), 1);
        // The runner, engine, host and receiver refer to each other in a ring, so these two links
        // can only be made once all of them are constructed.
        host.runner = &runner;
        engine.receiver = &receiver;
    }
    void TearDown() override {
        port.close();
        ::unsetenv("OLZA_COM8");
        DeviceTest::TearDown();
    }
    // Ticks until the receiver has read an epoch's GSV cycle (bounded by a time-out only a broken
    // run reaches).
    bool read_epoch() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            // Ticks before looking at the flag, so each call runs at least one step even if the
            // time is already up.
            runner.tick();
            if (receiver.cycle_complete())
                return true;
            if (std::chrono::steady_clock::now() >= give_up)
                return false;
            // The pseudo-terminal delivers in real time, so the loop yields between ticks instead
            // of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    gnsssim::GnssSim sim{gnsssim::default_scenario()};
    ReceiverPort port;
    Events events;
    Host host;
    Engine engine;
    Window window;
    // The runner is built from engine and window, and the receiver from port, host and events.
    // Both must stay declared below those members, as members are constructed in order of
    // declaration.
    StepRunner runner{engine, window};
    NmeaReceiver receiver{port, host, events, {2, 1, FixLimits{3, 5, 2}, false}, [this] {
                              return port.set_line(9600, 0, 8, 0);
                          }};
};

TEST_F(NmeaRoverTest, SilentUntilTheLineIsRight) {
    ASSERT_EQ(port.open(8), 0);
    // Each wrong line differs from the right one in a single setting: first the rate (19200 for
    // 9600), then the last argument (2 for 0).
    ASSERT_TRUE(port.set_line(19200, 0, 8, 0));
    EXPECT_FALSE(sim.emit_epoch());
    ASSERT_TRUE(port.set_line(9600, 0, 8, 2));
    EXPECT_FALSE(sim.emit_epoch());
    ASSERT_TRUE(port.set_line(9600, 0, 8, 0));
    EXPECT_TRUE(sim.emit_epoch());
}

TEST_F(NmeaRoverTest, ScenarioGivesFirstFixLossAndFixAgain) {
    ASSERT_EQ(port.open(8), 0);
    runner.on_step_message(1 * 256 + 1);
    // These ticks must come before the first epoch: emit_epoch returns false until the sequence
    // has set the line.
    for (int i = 0; i < 5; ++i)
        runner.tick(); // 1, 6 (line set, drained), 48, 243, 244
    std::vector<std::vector<std::string>> per_epoch;
    for (int epoch = 0; epoch < 6; ++epoch) {
        ASSERT_TRUE(sim.emit_epoch()) << epoch;
        // Cleared for each epoch, so an entry of per_epoch holds only what that epoch caused.
        events.log.clear();
        ASSERT_TRUE(read_epoch()) << epoch;
        per_epoch.push_back(events.log);
    }
    using L = std::vector<std::string>;
    EXPECT_EQ(per_epoch[0], L{});
    EXPECT_EQ(per_epoch[1], L{});
    // S483 and N301 come only when a fix is gained, here and in epoch 5; epoch 3 keeps the fix and
    // repeats just N303 and N12.
    EXPECT_EQ(per_epoch[2], (L{"S483", "N301", "N303", "N12"}));
    EXPECT_EQ(per_epoch[3], (L{"N303", "N12"}));
    EXPECT_EQ(per_epoch[4], (L{"S482", "N302"}));
    EXPECT_EQ(per_epoch[5], (L{"S483", "N301", "N303", "N12"}));
    ASSERT_TRUE(receiver.solution());
    // NMEA carries latitude as degrees and minutes: 36.103 is 36 degrees 6.18 minutes, 36 + 6.18 /
    // 60. The tolerance is about 0.1 m on the ground.
    EXPECT_NEAR(receiver.solution()->latitude, 36.103, 1e-6);
    EXPECT_NEAR(receiver.solution()->height(), 65.2, 1e-9);
    EXPECT_EQ(receiver.satellites().size(), 11u);
    EXPECT_EQ(events.line1, u"HDOP=0.8\nDGPS");
}

} // namespace
