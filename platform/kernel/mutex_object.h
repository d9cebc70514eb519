#pragma once
// Private to platform/kernel: the object behind a mutex handle.

#include "platform/kernel/wait.h"

#include <utility>

namespace olza::kernel_detail {

// Closes a file descriptor when it goes; holds a named mutex's lock file.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd{-1};
};

class MutexObject final : public Waitable {
public:
    // initial_owner is a thread id, 0 for none.
    explicit MutexObject(DWORD initial_owner, UniqueFd name_lock = {});
    ~MutexObject() override;

    // Under the wait lock.
    bool owned_by(DWORD thread_id) const { return m_owner == thread_id; }
    // False when thread_id is not the owner.
    bool release(DWORD thread_id);
    // The owner ended without releasing: the next thread to take the mutex hears WAIT_ABANDONED.
    void abandon();

protected:
    bool ready_for(DWORD thread_id) const override { return m_owner == 0 || m_owner == thread_id; }
    bool take(DWORD thread_id) override;

private:
    DWORD m_owner{0};
    DWORD m_count{0};
    bool m_abandoned{false};
    UniqueFd m_name_lock;
};

// Called with the wait lock held when a thread ends.
void abandon_mutexes_of(DWORD thread_id);

} // namespace olza::kernel_detail
