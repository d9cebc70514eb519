/*
 * Ties the life of drawing handles and selections to C++ scopes. GdiObject and UniqueDc can be
 * moved but not copied, and a null handle means that nothing is owned; a move empties its source,
 * so one handle never has two owners. DcSelect owns neither the DC nor the object. Declare it
 * after the owners of both: destructors run in reverse order, so the object is selected out before
 * DeleteObject, which fails on a selected one.
 */
#pragma once
// Owners for drawing handles, so that nothing leaks by forgetting: GdiObject deletes its
// object, DcSelect puts the previous object back, UniqueDc deletes its DC.

#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

#include <utility>

namespace olza {

template <typename H>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(H handle) : m_handle(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(GdiObject&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    H get() const { return m_handle; }
    operator H() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // The old handle is deleted before the new one is stored, so never pass the handle already
    // held.
    void reset(H handle = nullptr) {
        if (m_handle)
            DeleteObject(m_handle);
        m_handle = handle;
    }
    // Gives up ownership without deleting; the caller must now delete the handle, and the
    // destructor finds null.
    H release() { return std::exchange(m_handle, nullptr); }

private:
    H m_handle = nullptr;
};

class DcSelect {
public:
    DcSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    // With a null previous handle there is nothing to put back. Nested selections on one DC must
    // end in reverse order, or an outer object returns too early.
    ~DcSelect() {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }
    DcSelect(const DcSelect&) = delete;
    DcSelect& operator=(const DcSelect&) = delete;

    HGDIOBJ previous() const { return m_previous; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

class UniqueDc {
public:
    UniqueDc() = default;
    explicit UniqueDc(HDC dc) : m_dc(dc) {}
    ~UniqueDc() { reset(); }
    UniqueDc(UniqueDc&& other) noexcept : m_dc(std::exchange(other.m_dc, nullptr)) {}
    UniqueDc& operator=(UniqueDc&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_dc, nullptr));
        return *this;
    }
    UniqueDc(const UniqueDc&) = delete;
    UniqueDc& operator=(const UniqueDc&) = delete;

    HDC get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    void reset(HDC dc = nullptr) {
        if (m_dc)
            DeleteDC(m_dc);
        m_dc = dc;
    }

private:
    HDC m_dc = nullptr;
};

} // namespace olza
