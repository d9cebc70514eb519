/*
 * Keeps the waiting steps and lets take() hand out one at a time, its busy bit staying set until
 * finish() clears it.
 */
#include "libs/gnsslink/window/step_queues.h"

namespace olza::gnss {

void StepQueues::clear() {
    std::deque<int>().swap(m_main);
    std::deque<int>().swap(m_priority);
}

std::optional<StepQueues::Taken> StepQueues::take() {
    Taken taken{};
    if (!m_priority.empty()) {
        // A priority step that has to wait also holds back the main queue, because take() returns
        // here without looking at it.
        if (m_flags & kPriorityStepRunning)
            return std::nullopt;
        taken = {m_priority.front(), kPriorityStepRunning};
        m_priority.pop_front();
    } else if (!m_main.empty()) {
        if (m_flags != 0)
            return std::nullopt;
        taken = {m_main.front(), kMainStepRunning};
        m_main.pop_front();
    } else {
        return std::nullopt;
    }
    if (taken.step == 0)
        return Taken{0, 0};
    m_flags |= taken.busy_bit;
    return taken;
}

} // namespace olza::gnss
