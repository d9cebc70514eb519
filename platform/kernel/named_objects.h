#pragma once
// Private to platform/kernel: named events and mutexes. Names share one space, as on the device.
// Events are found within the process; a mutex's name is also held as a lock file under the
// device root, so that processes sharing a device root see each other's named mutexes.

#include "platform/kernel/mutex_object.h"
#include "platform/kernel/sync.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace olza::kernel_detail {

template <typename T>
struct NamedObject {
    std::shared_ptr<T> object;
    bool existed = false;
};

// Each returns nullopt with the last error set when the name is taken by another kind of object
// (ERROR_INVALID_HANDLE) or the lock file cannot be made.
std::optional<NamedObject<EventObject>> create_named_event(std::u16string_view name, bool manual_reset,
                                                           bool initial_state);
std::shared_ptr<EventObject> find_named_event(std::u16string_view name);
// initial_owner (a thread id, 0 for none) applies only when the mutex is new to every process.
std::optional<NamedObject<MutexObject>> create_named_mutex(std::u16string_view name, DWORD initial_owner);

// Holds a shared lock on the name's lock file under root; existed_elsewhere tells whether
// another holder (another process, or another open of the same name) had it first.
struct NameLock {
    UniqueFd fd;
    bool existed_elsewhere = false;
};
std::optional<NameLock> acquire_name_lock(const std::filesystem::path& root, std::u16string_view name);

} // namespace olza::kernel_detail
