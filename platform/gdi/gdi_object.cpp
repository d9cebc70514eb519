#include "platform/gdi/gdi_object.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace olza::gdi {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<GdiItem>> entries;
    uintptr_t next = 1;
    size_t stock = 0;
};

// Built on first use and never destroyed: a static destructor elsewhere may still release
// a drawing object while the process exits.
Table& table() {
    static Table* t = [] {
        alignas(Table) static unsigned char storage[sizeof(Table)];
        return ::new (static_cast<void*>(storage)) Table();
    }();
    return *t;
}

} // namespace

uintptr_t insert(std::shared_ptr<GdiItem> object) {
    if (!object)
        return 0;
    Table& t = table();
    std::lock_guard g(t.lock);
    // Multiples of 4 from 0x40000000 up: apart from kernel handles and small integers such as
    // the system-colour brush values (COLOR_x + 1).
    uintptr_t value = 0x40000000u + (t.next++) * 4;
    if (object->stock())
        ++t.stock;
    t.entries.emplace(value, std::move(object));
    return value;
}

std::shared_ptr<GdiItem> get(uintptr_t handle) {
    Table& t = table();
    std::lock_guard g(t.lock);
    auto it = t.entries.find(handle);
    return it == t.entries.end() ? nullptr : it->second;
}

std::pair<std::shared_ptr<GdiItem>, std::shared_ptr<GdiItem>> get_two(uintptr_t first, uintptr_t second) {
    Table& t = table();
    std::lock_guard g(t.lock);
    auto a = t.entries.find(first), b = t.entries.find(second);
    return {a == t.entries.end() ? nullptr : a->second, b == t.entries.end() ? nullptr : b->second};
}

RemoveResult remove(uintptr_t handle) {
    std::shared_ptr<GdiItem> dying;
    {
        Table& t = table();
        std::lock_guard g(t.lock);
        auto it = t.entries.find(handle);
        if (it == t.entries.end())
            return RemoveResult::NoEntry;
        if (it->second->stock())
            return RemoveResult::Stock;
        if (it->second->selections() > 0)
            return RemoveResult::Selected;
        dying = std::move(it->second);
        t.entries.erase(it);
    }
    return RemoveResult::Removed;
}

size_t count() {
    Table& t = table();
    std::lock_guard g(t.lock);
    return t.entries.size() - t.stock;
}

bool acquire_selection(GdiItem& object, bool exclusive) {
    Table& t = table();
    std::lock_guard g(t.lock);
    // Stock objects (the default 1 x 1 bitmap of every new memory DC) go anywhere.
    if (exclusive && !object.stock() && object.m_selections.load() > 0)
        return false;
    ++object.m_selections;
    return true;
}

void release_selection(GdiItem& object) {
    // No lock: a removal that reads the count meanwhile sees the selection still held, as if it
    // had come first. Taking a selection stays under the lock, against a removal in between.
    --object.m_selections;
}

} // namespace olza::gdi
