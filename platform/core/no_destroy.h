#pragma once
// Process-wide state of the platform that must outlive every thread: a program's own threads,
// detached workers and process reapers may still touch it (a handle lookup, a window map) while
// exit() runs the static destructors, so it is built on first use and never destroyed.

#include <new>
#include <utility>

namespace olza {

template <typename T>
class NoDestroy {
public:
    template <typename... Args>
    explicit NoDestroy(Args&&... args) {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
    }
    ~NoDestroy() = default;
    NoDestroy(const NoDestroy&) = delete;
    NoDestroy& operator=(const NoDestroy&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

} // namespace olza
