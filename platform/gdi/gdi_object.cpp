#include "platform/gdi/gdi_object.h"

#include <array>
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
    // The entries found last, by handle (handles are never reused; a removal clears its own).
    // Drawing looks up the same DC and a few pens again and again, and the map's look-up
    // divides by its bucket count each time.
    struct Recent {
        uintptr_t handle = 0;
        std::shared_ptr<GdiItem> item;
    };
    std::array<Recent, 64> recent;
    Recent& recent_slot(uintptr_t handle) { return recent[(handle >> 2) % recent.size()]; }
    // Under the lock.
    std::shared_ptr<GdiItem> find(uintptr_t handle) {
        Recent& r = recent_slot(handle);
        if (r.handle == handle && r.item)
            return r.item;
        auto it = entries.find(handle);
        if (it == entries.end())
            return nullptr;
        r.handle = handle;
        r.item = it->second;
        return it->second;
    }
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
    return t.find(handle);
}

std::pair<std::shared_ptr<GdiItem>, std::shared_ptr<GdiItem>> get_two(uintptr_t first, uintptr_t second) {
    Table& t = table();
    std::lock_guard g(t.lock);
    return {t.find(first), t.find(second)};
}

RemoveResult remove(uintptr_t handle) {
    std::shared_ptr<GdiItem> dying, cached;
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
        Table::Recent& r = t.recent_slot(handle);
        if (r.handle == handle) {
            cached = std::move(r.item);
            r.handle = 0;
        }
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
