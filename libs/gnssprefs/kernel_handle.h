/*
 * Gives a HANDLE one owner at a time: declaring the moves rules out copies, and a move leaves its
 * source at INVALID_HANDLE_VALUE, so the source's destructor closes nothing. Calling close() early
 * is fine, as the destructor then finds no valid handle.
 */
#pragma once
// Owns one kernel-object handle (a file, a process, a thread) and closes it when it goes.

#include "platform/core/handles.h"
#include "platform/core/types.h"

#include <utility>

namespace olza::gnssprefs {

class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : m_handle(handle) {}
    ~KernelHandle() { close(); }
    KernelHandle(KernelHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }

    // Both values mean no handle, since CreateFile fails with INVALID_HANDLE_VALUE and
    // CreateThread with null.
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    void close() {
        if (valid())
            CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace olza::gnssprefs
