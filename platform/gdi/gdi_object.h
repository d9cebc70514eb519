#pragma once
// Private to platform/gdi. The process-wide table of drawing objects and device contexts.
// Handles are tagged numbers distinct from the kernel's, never 0 and never reused in a run.
// Stock objects stay in the table for the whole process; deleting one is a harmless no-op.

#include "platform/core/types.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace olza::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Dc };

class GdiItem {
public:
    virtual ~GdiItem() = default;
    virtual Kind kind() const = 0;

    bool stock() const { return m_stock; }
    void mark_stock() { m_stock = true; }
    // How many device contexts have the object selected right now.
    int selections() const { return m_selections.load(); }

private:
    friend bool acquire_selection(GdiItem&, bool exclusive);
    friend void release_selection(GdiItem&);
    bool m_stock = false;
    std::atomic<int> m_selections{0};
};

uintptr_t insert(std::shared_ptr<GdiItem> object);
std::shared_ptr<GdiItem> get(uintptr_t handle);
// Two entries under one lock (a DC and the object selected into it).
std::pair<std::shared_ptr<GdiItem>, std::shared_ptr<GdiItem>> get_two(uintptr_t first, uintptr_t second);
// Removes the entry unless the object is selected into a device context; stock objects are
// never removed. Returns false when there is no entry or it is selected.
enum class RemoveResult { Removed, NoEntry, Selected, Stock };
RemoveResult remove(uintptr_t handle);
// Non-stock entries, for leak checks.
size_t count();

// Counts a selection; an exclusive object (a bitmap) may be selected into one context only.
// By reference: a shared pointer made for the call would cost two atomic counts more.
bool acquire_selection(GdiItem& object, bool exclusive);
void release_selection(GdiItem& object);

// By the entry's kind: every drawing call looks up its DC, and a dynamic cast would cost more
// than the look-up.
template <typename T>
std::shared_ptr<T> get_as(uintptr_t handle) {
    std::shared_ptr<GdiItem> item = get(handle);
    if (!item || item->kind() != T::kKind)
        return nullptr;
    return std::static_pointer_cast<T>(std::move(item));
}
template <typename T, typename H>
std::shared_ptr<T> get_as(H* handle) {
    return get_as<T>(reinterpret_cast<uintptr_t>(handle));
}
template <typename H>
H* handle_cast(uintptr_t value) {
    return reinterpret_cast<H*>(value);
}
inline uintptr_t handle_value(const void* h) {
    return reinterpret_cast<uintptr_t>(h);
}

} // namespace olza::gdi
