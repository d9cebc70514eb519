// GetWindowLong and SetWindowLong.

#include "platform/core/errors.h"
#include "platform/user/geometry.h"
#include "platform/user/paint_internal.h"
#include "platform/user/queue.h"
#include "platform/user/rects.h"
#include "platform/user/window.h"

namespace olza::user {
namespace {

// Styles read back as the device's 32-bit LONG, so WS_EX_CAPTIONOKBTN makes the value negative.
LONG_PTR as_long(DWORD style) {
    // The step through LONG extends the sign: 0x80000000 becomes -2147483648 in a 64-bit LONG_PTR
    // too.
    return static_cast<LONG_PTR>(static_cast<LONG>(style));
}

// The index is a byte offset that must be a multiple of 4, and its four bytes must fit in the
// class's window_extra. With 8 extra bytes, 0 and 4 are valid and 8 is not. A null result means a
// bad index.
LONG_PTR* extra_slot(Window& w, int index) {
    if (index < 0 || index % 4 != 0 || index + 4 > w.cls->window_extra)
        return nullptr;
    return &w.extra[static_cast<size_t>(index / 4)];
}

// Under the lock: what a changed style means for painting.
void style_changed(Window& w, DWORD old_style, DWORD new_style, bool extended) {
    // XOR leaves the bits that differ, so this branch runs only when WS_VISIBLE really flips.
    if (!extended && ((old_style ^ new_style) & WS_VISIBLE)) {
        bool shown = (new_style & WS_VISIBLE) != 0;
        if (w.is_top_level()) {
            if (shown)
                invalidate_whole(w, true);
        } else {
            // A child's rectangle is relative to its parent's client area, so the parent's client
            // origin turns it into screen coordinates. The parent is invalidated rather than the
            // child, because hiding the child uncovers the parent and the siblings there.
            POINT o = client_origin_screen(*w.parent);
            invalidate_subtree(*w.parent, rect_offset(w.rect, o.x, o.y), true);
        }
    }
    invalidate_frame(w);
}

// SetWindowLong runs this on the window's own thread. The lock is released around both messages,
// and the window is looked up again after the first because its handler may have destroyed it.
LONG_PTR set_style(HWND hwnd, int index, LONG_PTR value) {
    STYLESTRUCT ss{};
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return 0;
        ss.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
        ss.styleNew = static_cast<DWORD>(value);
    }
    WPARAM which = static_cast<WPARAM>(static_cast<intptr_t>(index));
    // The handler gets the address of ss and may edit styleNew; what it leaves there is what gets
    // stored.
    SendMessage(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return 0;
        if (index == GWL_STYLE) {
            w->style = ss.styleNew;
        } else {
            // The band of a top-level window changes only through SetWindowPos.
            w->ex_style = (ss.styleNew & ~WS_EX_TOPMOST) | (w->ex_style & WS_EX_TOPMOST);
        }
        style_changed(*w, ss.styleOld, ss.styleNew, index == GWL_EXSTYLE);
    }
    SendMessage(hwnd, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
    SetLastError(ERROR_SUCCESS);
    return as_long(ss.styleOld);
}

} // namespace
} // namespace olza::user

using namespace olza::user;

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        // The owner is kept as a handle and may have been destroyed since, so it is returned only
        // if it still finds a window.
        return reinterpret_cast<LONG_PTR>(w->is_child() ? w->parent->handle
                                                        : (find(w->owner) ? w->owner : nullptr));
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        return as_long(w->style);
    case GWL_EXSTYLE:
        return as_long(w->ex_style);
    case GWL_USERDATA:
        return w->user_data;
    default:
        break;
    }
    // Indexes that match no GWL_ constant are tried as offsets into the extra bytes; unknown
    // negative ones fail there and end in ERROR_INVALID_INDEX.
    if (LONG_PTR* slot = extra_slot(*w, index))
        return *slot;
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    // Style changes send messages, so they go to the owning thread. The other values are swapped
    // right here under the lock, from whichever thread calls.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return run_on_owner(hwnd, [&] { return set_style(hwnd, index, value); });
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    // This sets the owner of a top-level window and never moves a window in the tree. A handle
    // that finds no window, the desktop or the window itself leaves it without an owner.
    case GWL_HWNDPARENT: {
        old = reinterpret_cast<LONG_PTR>(find(w->owner) ? w->owner : nullptr);
        if (w->is_top_level()) {
            Window* o = find(reinterpret_cast<HWND>(value));
            w->owner = o && !o->is_desktop() && o != w ? top_level_of(*o).handle : nullptr;
        }
        break;
    }
    case GWL_ID:
        old = static_cast<LONG_PTR>(w->id);
        w->id = static_cast<UINT_PTR>(value);
        break;
    case GWL_USERDATA:
        old = w->user_data;
        w->user_data = value;
        break;
    default:
        if (LONG_PTR* slot = extra_slot(*w, index)) {
            old = *slot;
            *slot = value;
            break;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Zero can be a genuine old value, so the cleared error is what lets a caller tell it from a
    // failure.
    SetLastError(ERROR_SUCCESS);
    return old;
}
