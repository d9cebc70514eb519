#pragma once
// Small utilities of the link layer: the heap-held lock, the BSTR made from a narrow text for
// the link server, and the debug-output line.

#include "protocols/tswire/link_text.h"

#include "platform/core/types.h"

#include <memory>
#include <mutex>

// A recursive lock held on the heap, for the critical sections that are not members of an object.
class HeapLock {
public:
    HeapLock() : m_lock(std::make_unique<std::recursive_mutex>()) {}
    void Lock() { m_lock->lock(); }
    void Unlock() { m_lock->unlock(); }
    // For std::lock_guard and friends.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::unique_ptr<std::recursive_mutex> m_lock;
};

// One BSTR, freed with the holder.
class BstrHolder {
public:
    BstrHolder() = default;
    ~BstrHolder() { FreeBstr(); }
    BstrHolder(const BstrHolder&) = delete;
    BstrHolder& operator=(const BstrHolder&) = delete;

    // Null characters give a null BSTR; otherwise the characters (up to their NUL) converted
    // with the system ANSI code page, an empty string giving an empty BSTR. E_OUTOFMEMORY when
    // no BSTR can be made.
    HRESULT MakeBstr(const char* chars);
    void FreeBstr();
    BSTR Get() const { return m_bstr; }

private:
    BSTR m_bstr = nullptr;
};

// Writes the text and a line end to the platform's debug output (not to the library log).
void DebugLine(const LinkText& text);
