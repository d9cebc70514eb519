#pragma once
// The two step queues of the GNSS window and its busy flags. One step runs per tick: a priority
// step whenever none is running, a main step only when nothing at all is running, paused or
// requested.

#include <cstdint>
#include <deque>
#include <optional>

namespace olza::gnss {

// Window flags.
inline constexpr uint8_t kMainStepRunning = 0x01;
inline constexpr uint8_t kPaused = 0x02;
inline constexpr uint8_t kRequestRunning = 0x04;
inline constexpr uint8_t kPriorityStepRunning = 0x08;

class StepQueues {
public:
    void append_main(int step) { m_main.push_back(step); }
    void front_priority(int step) { m_priority.push_front(step); }
    void append_priority(int step) { m_priority.push_back(step); }
    void clear();
    bool empty() const { return m_main.empty() && m_priority.empty(); }
    const std::deque<int>& main() const { return m_main; }
    const std::deque<int>& priority() const { return m_priority; }

    // The step for this tick with the busy bit it set; nullopt when none may run now. A step
    // number 0 is taken out and comes back as 0 with no busy bit.
    struct Taken {
        int step;
        uint8_t busy_bit;
    };
    std::optional<Taken> take();
    void finish(const Taken& taken) { m_flags = static_cast<uint8_t>(m_flags & ~taken.busy_bit); }

    uint8_t flags() const { return m_flags; }
    void set_flag(uint8_t flag, bool on) {
        m_flags = on ? (m_flags | flag) : static_cast<uint8_t>(m_flags & ~flag);
    }

private:
    std::deque<int> m_main;
    std::deque<int> m_priority;
    uint8_t m_flags = 0;
};

} // namespace olza::gnss
