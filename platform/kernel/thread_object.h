#pragma once
// Private to platform/kernel: the object behind a thread handle.

#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace olza::kernel_detail {

class ThreadObject final : public Waitable {
public:
    explicit ThreadObject(DWORD id) : m_id(id) {}

    DWORD id() const { return m_id; }

    // Under the wait lock. The first end wins, so an abandoned thread keeps the code it was
    // terminated with.
    void finish(DWORD exit_code) {
        if (m_finished)
            return;
        m_finished = true;
        m_exit_code = exit_code;
    }
    bool finished() const { return m_finished; }
    DWORD exit_code() const { return m_finished ? m_exit_code : STILL_ACTIVE; }

    int priority() const { return m_priority.load(); }
    void set_priority(int p) { m_priority.store(p); }

    // The start gate of a thread created suspended.
    void set_suspended() {
        std::lock_guard g(m_gate);
        m_suspend_count = 1;
    }
    DWORD resume() {
        std::lock_guard g(m_gate);
        DWORD previous = m_suspend_count;
        if (m_suspend_count > 0 && --m_suspend_count == 0)
            m_gate_open.notify_all();
        return previous;
    }
    void cancel_start() {
        std::lock_guard g(m_gate);
        m_cancelled = true;
        m_gate_open.notify_all();
    }
    // Created suspended and not resumed yet (nor terminated): it runs nothing until someone
    // resumes it.
    bool held() const {
        std::lock_guard g(m_gate);
        return m_suspend_count > 0 && !m_cancelled;
    }
    // False when the thread was terminated before it ever ran.
    bool wait_for_start() {
        std::unique_lock g(m_gate);
        m_gate_open.wait(g, [this] { return m_suspend_count == 0 || m_cancelled; });
        return !m_cancelled;
    }

protected:
    bool ready_for(DWORD) const override { return m_finished; }

private:
    const DWORD m_id;
    bool m_finished{false};
    DWORD m_exit_code{STILL_ACTIVE};
    std::atomic<int> m_priority{THREAD_PRIORITY_NORMAL};
    mutable std::mutex m_gate;
    std::condition_variable m_gate_open;
    DWORD m_suspend_count{0};
    bool m_cancelled{false};
};

} // namespace olza::kernel_detail
