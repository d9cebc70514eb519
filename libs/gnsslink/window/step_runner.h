#pragma once
// Runs the receiver steps of the GNSS window: one per 50 ms tick, a failed step restarting the
// connection sequence, and the step messages by which steps queue further steps.

#include "libs/gnsslink/protocol/link_port.h"
#include "libs/gnsslink/window/step_queues.h"

#include <cstdint>
#include <string>

namespace olza::gnss {

inline constexpr uint32_t kTickMs = 50;
inline constexpr uint32_t kStepMessage = 0x40A; // WM_USER + 10
// Enables (wParam 1) or disables (0) the window's recording icon; the fix judgement sends it.
inline constexpr uint32_t kRecordIconMessage = 0x40C; // WM_USER + 12

class StepEngine {
public:
    virtual ~StepEngine() = default;
    // The engine's dispatcher: a step result.
    virtual int dispatch_step(int step) = 0;
    virtual int engine_mode() const = 0;
    // A failed step: the link is about to start over, so a running registration would never be
    // registered. Ends it (notification 323) and says whether one ran.
    virtual bool end_registration_on_failure() { return false; }
};

class StepWindow {
public:
    virtual ~StepWindow() = default;
    virtual void end_phone_job(bool failed) = 0;
    // The display refresh after a finished step.
    virtual void refresh_after(int step) = 0;
    // The library's warning sound (resource 482), played to its end.
    virtual void play_warning() = 0;
    virtual void show_status(bool repaint_now) = 0;
    virtual void set_recording_icon(int value) = 0;
    virtual void link_lost() = 0;
    // Stops every delayed step (the timers of step message kinds 1 and 5).
    virtual void kill_step_timers() = 0;
    // A registration was ended by a failed step: the surveyor is told, nothing is stored.
    virtual void recording_interrupted() = 0;
};

inline constexpr char16_t kRecordingInterruptedText[] = u"受信機との通信が途切れたため\n記録を中止しました。";

// True for the results of a failed step.
inline bool IsFailedStep(int result) {
    return (result >= -4 && result <= -1) || result == 99;
}

// The log line of a failed step: "hh:mm:ss SS = r" and CR LF, the step in hexadecimal.
std::string FailedStepLogLine(int hour, int minute, int second, int step, int result);
// Appends to "\Disk\olzadata\gnsslink.log"; false when it could not be written.
bool AppendLog(const std::string& text);

class StepRunner {
public:
    StepRunner(StepEngine& engine, StepWindow& window) : m_engine(&engine), m_window(&window) {}

    StepQueues& queues() { return m_queues; }
    // Timer 1: one step.
    void tick();
    // Step messages (wParam = kind × 256 + step).
    void on_step_message(uint32_t wparam);
    int run_step(int step);
    void set_paused(bool paused) { m_queues.set_flag(kPaused, paused); }

private:
    // Both queues emptied and the delayed steps stopped.
    void clear_steps();

    StepEngine* m_engine;
    StepWindow* m_window;
    StepQueues m_queues;
};

} // namespace olza::gnss
