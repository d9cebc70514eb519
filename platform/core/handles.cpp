#include "platform/core/handles.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"

#include <mutex>
#include <unordered_map>

namespace olza {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> entries;
    uintptr_t next = 1;
};

// Never destroyed: a program's threads may still look up or close handles while exit() runs the
// static destructors.
Table& table() {
    static NoDestroy<Table> t;
    return t.get();
}

// Handles are multiples of 4 so that they never collide with 0, -1 or small integers a caller
// might pass by mistake, and are never reused within a process run.
uintptr_t key_of(HANDLE h) {
    return reinterpret_cast<uintptr_t>(h);
}

} // namespace

HANDLE handle_insert(std::shared_ptr<KernelObject> object) {
    if (!object)
        return nullptr;
    Table& t = table();
    std::lock_guard g(t.lock);
    uintptr_t value = (t.next++) * 4 + 0x10000;
    t.entries.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> handle_get(HANDLE h) {
    Table& t = table();
    std::lock_guard g(t.lock);
    auto it = t.entries.find(key_of(h));
    if (it == t.entries.end())
        return nullptr;
    return it->second;
}

bool handle_close(HANDLE h) {
    std::shared_ptr<KernelObject> dying;
    {
        Table& t = table();
        std::lock_guard g(t.lock);
        auto it = t.entries.find(key_of(h));
        if (it == t.entries.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        dying = std::move(it->second);
        t.entries.erase(it);
    }
    // The object's destructor (closing a file descriptor, say) runs outside the table lock.
    return true;
}

size_t handle_count() {
    Table& t = table();
    std::lock_guard g(t.lock);
    return t.entries.size();
}

} // namespace olza

BOOL CloseHandle(HANDLE h) {
    return olza::handle_close(h) ? TRUE : FALSE;
}
