#pragma once
// Relaxed<T>: a field that one thread writes and others may read at any time (the link thread
// reads what the window thread keeps). Each access is atomic on its own; a set of fields is
// consistent only on the thread that writes them.

#include <atomic>

template <typename T>
class Relaxed {
public:
    Relaxed() = default;
    Relaxed(T value) : m_value(value) {} // NOLINT: used like the plain field it stands for
    Relaxed(const Relaxed& other) : m_value(other.get()) {}
    Relaxed& operator=(const Relaxed& other) {
        set(other.get());
        return *this;
    }
    Relaxed& operator=(T value) {
        set(value);
        return *this;
    }
    operator T() const { return get(); } // NOLINT
    T get() const { return m_value.load(std::memory_order_relaxed); }
    void set(T value) { m_value.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> m_value{};
};
