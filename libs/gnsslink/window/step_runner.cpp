/*
 * Drives the receiver link one queued step at a time. Step messages fill the queues, and each tick
 * takes out at most one step, dispatches it to the engine and lets its result decide what follows.
 * A result of 0 refreshes the display, while a failure empties both queues and queues the step
 * from which the connection starts again. The step's busy bit is held from take() to finish(), so
 * whatever runs in between sees the step as still running.
 */
#include "libs/gnsslink/window/step_runner.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/time.h"

#include <cstdio>

namespace olza::gnss {

std::string FailedStepLogLine(int hour, int minute, int second, int step, int result) {
    char line[64];
    // Step 166 failing with -1 at 9:05:07 gives "09:05:07 A6 = -1"; the mask keeps the step to two
    // hexadecimal digits.
    std::snprintf(line, sizeof line, "%02d:%02d:%02d %02X = %d\r\n", hour, minute, second, step & 0xFF,
                  result);
    return line;
}

bool AppendLog(const std::string& text) {
    HANDLE file = CreateFile(u"\\Disk\\olzadata\\gnsslink.log", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // OPEN_ALWAYS leaves the file pointer at the start, so without the move to the end each line
    // would overwrite the oldest ones. A short write counts as failure too.
    bool ok = SetFilePointer(file, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
              WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
              written == text.size();
    CloseHandle(file);
    return ok;
}

int StepRunner::run_step(int step) {
    int result = m_engine->dispatch_step(step);
    // Failures of steps up to 48 are neither sounded nor logged, though tick() still restarts the
    // connection for them.
    if (IsFailedStep(result) && step > 48) {
        if (m_engine->engine_mode() != 0)
            m_window->play_warning();
        if (command_line_has_word(u"logconventional")) {
            SYSTEMTIME now{};
            GetLocalTime(&now);
            AppendLog(FailedStepLogLine(now.wHour, now.wMinute, now.wSecond, step, result));
        }
    }
    return result;
}

void StepRunner::tick() {
    std::optional<StepQueues::Taken> taken = m_queues.take();
    if (!taken || taken->step == 0)
        return;
    int step = taken->step;
    int result = run_step(step);
    bool interrupted = false;
    if (IsFailedStep(result)) {
        m_window->end_phone_job(true);
        // Before the queues go: the link starts over and the registration would be lost unseen.
        interrupted = m_engine->end_registration_on_failure();
        clear_steps();
        // Queued after the clearing, which would otherwise remove it. A failure at step 48
        // restarts from step 2, one at step 49 from step 1.
        m_queues.append_main(step <= 48 ? 2 : 1);
    } else if (result == 0) {
        m_window->refresh_after(step);
        if (step == 166 || step == 178 || step == 211)
            m_window->end_phone_job(false);
    }
    // Has to precede the box below: with kMainStepRunning still set, take() would refuse the
    // restart step queued above.
    m_queues.finish(*taken);
    // Last: the box runs a message loop in which the next ticks reconnect.
    if (interrupted)
        m_window->recording_interrupted();
}

void StepRunner::clear_steps() {
    m_queues.clear();
    // A delayed step left running would come back into the reconnection.
    m_window->kill_step_timers();
}

void StepRunner::on_step_message(uint32_t wparam) {
    // A wParam of 422 splits into kind 1 and value 166, so a value can't exceed 255.
    int kind = static_cast<int>(wparam / 256);
    int value = static_cast<int>(wparam % 256);
    switch (kind) {
    case kAppendMain:
        m_queues.append_main(value);
        break;
    case kFrontPriority:
        m_queues.front_priority(value);
        break;
    case kClearQueues:
        clear_steps();
        break;
    case kShowStatus:
        m_window->show_status(value != 0);
        break;
    case kAppendPriority:
        m_queues.append_priority(value);
        break;
    case kLinkLost:
        m_window->link_lost();
        break;
    case kRecordingIcon:
        m_window->set_recording_icon(value);
        break;
    default:
        break;
    }
}

} // namespace olza::gnss
