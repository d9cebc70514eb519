#pragma once
// Private to platform/mfc. The maps behind FromHandle: the permanent map (handle to the
// wrapper it is attached to, process-wide) and each thread's temporary map of wrappers made
// for handles nobody attached, freed by mfc_delete_temp_maps() at idle time.

#include "platform/core/no_destroy.h"
#include "platform/mfc/object.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>

namespace olza::mfc_detail {

// The maps are built on first use and never destroyed (NoDestroy): wrappers in static storage
// detach from them while exit() runs the static destructors.
using olza::NoDestroy;

template <typename Handle, typename Base>
class PermanentMap {
public:
    void add(Handle h, Base* object) {
        std::lock_guard lock(m_lock);
        m_map[h] = object;
    }
    // Only when h is still attached to this object (another wrapper may have taken it over).
    void remove(Handle h, Base* object) {
        std::lock_guard lock(m_lock);
        auto it = m_map.find(h);
        if (it != m_map.end() && it->second == object)
            m_map.erase(it);
    }
    Base* find(Handle h) {
        std::lock_guard lock(m_lock);
        auto it = m_map.find(h);
        return it == m_map.end() ? nullptr : it->second;
    }

private:
    std::mutex m_lock;
    std::unordered_map<Handle, Base*> m_map;
};

// One wrapper per handle and class; the wrapper's handle member is cleared before it is
// destroyed, so the object behind the handle is left alone.
template <typename Handle, typename Base, Handle Base::*Member>
class TempMap {
public:
    TempMap() = default;
    ~TempMap() { clear(); }
    TempMap(const TempMap&) = delete;
    TempMap& operator=(const TempMap&) = delete;

    template <typename T>
    T* get(Handle h, const CRuntimeClass* cls) {
        auto& slot = m_objects[{h, cls}];
        if (!slot) {
            auto made = std::make_unique<T>();
            made.get()->*Member = h;
            slot = std::move(made);
        }
        return static_cast<T*>(slot.get());
    }
    // The same for a class known only by its run-time record: make() builds the object.
    template <typename Make>
    Base* get_made(Handle h, const CRuntimeClass* cls, Make make) {
        auto& slot = m_objects[{h, cls}];
        if (!slot) {
            slot = make();
            if (!slot) {
                m_objects.erase({h, cls});
                return nullptr;
            }
            slot.get()->*Member = h;
        }
        return slot.get();
    }
    size_t size() const { return m_objects.size(); }
    void clear() {
        auto objects = std::move(m_objects);
        m_objects.clear();
        for (auto& [key, object] : objects)
            object.get()->*Member = Handle{};
    }

private:
    std::map<std::pair<Handle, const CRuntimeClass*>, std::unique_ptr<Base>> m_objects;
};

// The wrapper FromHandle gives: the attached one when it is of class T, else a temporary.
// cls is T's run-time class.
template <typename T, typename Handle, typename Base, Handle Base::*Member>
T* from_handle(Handle h, const CRuntimeClass* cls, PermanentMap<Handle, Base>& permanent,
               TempMap<Handle, Base, Member>& temp) {
    if (!h)
        return nullptr;
    if (Base* attached = permanent.find(h); attached && attached->IsKindOf(cls))
        return static_cast<T*>(attached);
    return temp.template get<T>(h, cls);
}

void delete_temp_gdi_objects();
void delete_temp_dcs();
void delete_temp_wnds();
void delete_temp_menus();
void delete_temp_image_lists();

} // namespace olza::mfc_detail
