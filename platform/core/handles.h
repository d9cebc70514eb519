#pragma once
// The process-wide table of kernel-object handles (files, ports, events, threads, mutexes,
// processes, find searches). A HANDLE is a small tagged number, never 0 or -1, that names
// one entry; CloseHandle removes the entry, and the object itself lives on while someone still
// uses it (a thread waiting on an event keeps that event).

#include "platform/core/types.h"

#include <memory>

namespace olza {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

HANDLE handle_insert(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> handle_get(HANDLE h);
// Removes the entry; false (and ERROR_INVALID_HANDLE) when there is none.
bool handle_close(HANDLE h);
// Number of open handles, for leak checks in tests.
size_t handle_count();

template <typename T>
std::shared_ptr<T> handle_get_as(HANDLE h) {
    return std::dynamic_pointer_cast<T>(handle_get(h));
}

} // namespace olza

BOOL CloseHandle(HANDLE h);
