#pragma once
// Watches the device's power: a suspend clears the power flag and tells the GNSS window (which
// closes the link and waits for the resume); a resume sets the flag again. The thread lives from
// link creation to link end and stops on its named event.

#include "platform/core/types.h"

#include <functional>
#include <mutex>
#include <thread>

namespace olza::gnss {

class PowerMonitor {
public:
    PowerMonitor() = default;
    ~PowerMonitor() { Stop(); }
    PowerMonitor(const PowerMonitor&) = delete;
    PowerMonitor& operator=(const PowerMonitor&) = delete;

    // on_suspend runs on the monitor's thread (the window's step message of kind 6 is sent from
    // it). Nothing starts when the stop event cannot be created.
    void Start(std::function<void()> on_suspend);
    // Waits for the thread.
    void Stop();
    bool running() const { return m_thread.joinable(); }
    // 0 after a suspend, 1 after a resume (and at start).
    uint8_t power_flag() const;

private:
    void run(HANDLE stop_event, HANDLE queue, HANDLE notifications);

    std::function<void()> m_on_suspend;
    std::thread m_thread;
    HANDLE m_stop = nullptr;
    mutable std::mutex m_lock;
    uint8_t m_power = 1;
};

} // namespace olza::gnss
