/*
 * Drives a step runner with a scripted engine and a recording window, so each test checks which
 * steps ran, in what order, and what the window was told. A message packs an action and a step as
 * action * 256 + step, and each tick runs at most one queued step. The engine's scripted result
 * then decides whether the queues carry on or are replaced by a restart step. Both doubles only
 * record or replay, so the decisions checked here are the runner's own.
 */
#include "libs/gnsslink/window/step_runner.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/time.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace olza::gnss {
namespace {

struct ScriptedEngine : StepEngine {
    int dispatch_step(int step) override {
        ran.push_back(step);
        auto it = results.find(step);
        // A step without a scripted result returns 0, which the runner takes as success.
        return it == results.end() ? 0 : it->second;
    }
    int engine_mode() const override { return mode; }
    bool end_registration_on_failure() override {
        ran.push_back(-1); // where the registration ended among the steps
        // Hands back the old value and clears it, so a second failure finds no registration to
        // end.
        return std::exchange(registering, false);
    }
    bool registering = false;
    std::map<int, int> results;
    std::vector<int> ran;
    int mode = 2;
};

struct RecordingWindow : StepWindow {
    void end_phone_job(bool failed) override { phone_ends.push_back(failed); }
    void refresh_after(int step) override { refreshed.push_back(step); }
    void play_warning() override { ++warnings; }
    void show_status(bool) override {}
    void set_recording_icon(int) override {}
    void link_lost() override {}
    void kill_step_timers() override { ++timer_kills; }
    void recording_interrupted() override { ++interruptions; }
    int timer_kills = 0;
    int interruptions = 0;
    std::vector<bool> phone_ends;
    std::vector<int> refreshed;
    int warnings = 0;
};

class StepRunnerTest : public testkit::DeviceTest {
protected:
    ScriptedEngine engine;
    RecordingWindow window;
    // Must stay declared after the engine and the window, since it is built from them.
    StepRunner runner{engine, window};
};

TEST_F(StepRunnerTest, PriorityStepsRunWhilePausedMainStepsAfter) {
    // 1 * 256 + 64 is 320: action 1 puts step 64 on the main queue, which a pause holds back.
    runner.on_step_message(1 * 256 + 64);
    runner.set_paused(true);
    runner.tick();
    EXPECT_TRUE(engine.ran.empty());
    runner.on_step_message(5 * 256 + 70);
    runner.on_step_message(2 * 256 + 69); // at the front
    runner.tick();
    runner.tick();
    EXPECT_EQ(engine.ran, (std::vector<int>{69, 70}));
    // The priority steps are used up, so this tick must leave step 64 waiting.
    runner.tick();
    EXPECT_EQ(engine.ran.size(), 2u);
    runner.set_paused(false);
    runner.tick();
    EXPECT_EQ(engine.ran, (std::vector<int>{69, 70, 64}));
    EXPECT_EQ(window.refreshed, (std::vector<int>{69, 70, 64}));
}

TEST_F(StepRunnerTest, RequestHoldsOnlyTheMainQueue) {
    runner.queues().set_flag(kRequestRunning, true);
    runner.on_step_message(1 * 256 + 64);
    runner.on_step_message(5 * 256 + 79);
    runner.tick();
    // Step 79 has already run; the second tick shows that step 64 is still held while the flag is
    // set.
    runner.tick();
    EXPECT_EQ(engine.ran, std::vector<int>{79});
    runner.queues().set_flag(kRequestRunning, false);
    runner.tick();
    EXPECT_EQ(engine.ran, (std::vector<int>{79, 64}));
    EXPECT_EQ(runner.queues().flags(), 0);
}

TEST_F(StepRunnerTest, StepZeroIsDroppedAndClearEmptiesBoth) {
    runner.on_step_message(1 * 256 + 0);
    runner.tick();
    EXPECT_TRUE(engine.ran.empty());
    EXPECT_TRUE(runner.queues().empty());
    runner.on_step_message(1 * 256 + 5);
    runner.on_step_message(5 * 256 + 6);
    // Action 3 carries no step and empties both queues at once.
    runner.on_step_message(3 * 256);
    EXPECT_TRUE(runner.queues().empty());
    EXPECT_EQ(window.timer_kills, 1); // and the delayed steps stopped
}

TEST_F(StepRunnerTest, FailedStepsRestartTheSequence) {
    struct Case {
        int step, result, mode;
        int next;
        int warnings;
    } cases[] = {
        {48, -1, 2, 2, 0}, {49, -2, 2, 1, 1},  {49, -2, 0, 1, 0},
        {70, 99, 1, 1, 1}, {70, -5, 2, -1, 0}, {70, 1, 2, -1, 0},
    };
    // Result -1 restarts at step 2, while -2 and 99 restart at step 1; -5 and 1 let the sequence
    // go on. The two rows for step 49 differ only in engine mode, and mode 0 gives no warning.
    for (const Case& c : cases) {
        ScriptedEngine e;
        RecordingWindow w;
        StepRunner r(e, w);
        e.mode = c.mode;
        e.results[c.step] = c.result;
        r.on_step_message(1 * 256 + c.step);
        // Step 200 is a marker: it survives an ordinary result, but a restart replaces it with the
        // next step alone.
        r.on_step_message(1 * 256 + 200);
        r.tick();
        if (c.next < 0) {
            EXPECT_EQ(r.queues().main(), std::deque<int>{200}) << c.step << " " << c.result;
            EXPECT_TRUE(w.phone_ends.empty());
        } else {
            EXPECT_EQ(r.queues().main(), std::deque<int>{c.next}) << c.step << " " << c.result;
            EXPECT_EQ(w.phone_ends, std::vector<bool>{true});
        }
        EXPECT_EQ(w.warnings, c.warnings) << c.step << " " << c.result;
        // A failed step stops the delayed steps too; no registration ran, so nothing is said.
        EXPECT_EQ(w.timer_kills, c.next < 0 ? 0 : 1) << c.step << " " << c.result;
        EXPECT_EQ(w.interruptions, 0);
        EXPECT_EQ(r.queues().flags(), 0);
    }
}

TEST_F(StepRunnerTest, AFailedStepEndsARunningRegistrationAndSaysSo) {
    engine.registering = true;
    engine.results[70] = -2;
    runner.on_step_message(1 * 256 + 70);
    runner.tick();
    // The registration ended after the step and before the reconnection; the surveyor is told.
    EXPECT_EQ(engine.ran, (std::vector<int>{70, -1}));
    EXPECT_EQ(window.interruptions, 1);
    EXPECT_EQ(runner.queues().main(), std::deque<int>{1});
    // The next failure has nothing left to end.
    engine.results[1] = -2;
    runner.tick();
    EXPECT_EQ(window.interruptions, 1);
}

TEST_F(StepRunnerTest, PhoneJobEndsWithItsLastStep) {
    // Step 166 returns 0 here, so the phone job is reported as ended without failure.
    runner.on_step_message(1 * 256 + 166);
    runner.tick();
    EXPECT_EQ(window.phone_ends, std::vector<bool>{false});
}

TEST_F(StepRunnerTest, FailedStepsAreLoggedOnlyWhenAsked) {
    // The step is written in hexadecimal, so 70 appears as 46, while the result stays decimal.
    EXPECT_EQ(FailedStepLogLine(9, 5, 7, 70, -2), "09:05:07 46 = -2\r\n");
    std::filesystem::create_directories(root() / "Disk" / "olzadata");
    engine.results[70] = -2;
    runner.on_step_message(1 * 256 + 70);
    runner.tick();
    // The folder exists by now, so the file is absent because logging was not asked for.
    EXPECT_FALSE(std::filesystem::exists(root() / "Disk" / "olzadata" / "gnsslink.log"));

    const char* argv[] = {"olza", "logconventional"};
    set_command_line(2, const_cast<char**>(argv));
    SYSTEMTIME wall{};
    wall.wYear = 2026;
    wall.wMonth = 1;
    wall.wDay = 5;
    wall.wHour = 9;
    wall.wMinute = 5;
    wall.wSecond = 7;
    clock_set_wall(wall);
    SYSTEMTIME local{};
    // The expected time is read back from the clock the test has just set, so the check does not
    // depend on how wall time maps to local time.
    GetLocalTime(&local);
    for (int i = 0; i < 2; ++i) {
        // The previous failure left step 1 queued; without this clear, the tick would run it
        // instead of step 70.
        runner.on_step_message(3 * 256);
        runner.on_step_message(1 * 256 + 70);
        runner.tick();
    }
    // Takes the logging option away again before the checks, so it does not stay set for later
    // tests.
    const char* plain[] = {"olza"};
    set_command_line(1, const_cast<char**>(plain));
    std::string line = FailedStepLogLine(local.wHour, local.wMinute, local.wSecond, 70, -2);
    // Two equal lines show that the second failure is appended and does not overwrite the first.
    EXPECT_EQ(read_host(root() / "Disk" / "olzadata" / "gnsslink.log"), line + line);
}

} // namespace
} // namespace olza::gnss
