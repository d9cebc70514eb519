// Parents, children, owners, enumeration and lookup.

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/user/geometry.h"
#include "platform/user/window.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace olza::user {
namespace {

// Each window comes before its own children: A with child A1, then sibling B, gives A, A1, B. The
// caller holds the lock, as the tree is walked through raw pointers.
void collect_descendants(const Window& w, std::vector<HWND>& out) {
    for (const Window* c : w.children) {
        out.push_back(c->handle);
        collect_descendants(*c, out);
    }
}

// Works on a copied list and calls proc without the lock, so the callback may create or destroy
// windows. Each handle is checked just before its turn: destroyed windows are skipped, and windows
// created meanwhile are not visited. A zero answer from proc stops the walk.
bool call_each(const std::vector<HWND>& windows, WNDENUMPROC proc, LPARAM lparam) {
    for (HWND h : windows) {
        {
            auto lk = lock();
            if (!find(h))
                continue;
        }
        if (!proc(h, lparam))
            return false;
    }
    return true;
}

} // namespace
} // namespace olza::user

using namespace olza::user;

BOOL IsWindow(HWND hwnd) {
    auto lk = lock();
    return find(hwnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w || w->is_desktop())
        return nullptr;
    if (w->is_child())
        return w->parent->handle;
    // Only a popup reports its owner here. Another top-level window gives null even when it has
    // one; GetWindow with GW_OWNER still finds it.
    if (w->style & WS_POPUP)
        return find(w->owner) ? w->owner : nullptr;
    return nullptr;
}

HWND GetWindow(HWND hwnd, UINT command) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w)
        return nullptr;
    if (command == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front()->handle;
    if (command == GW_OWNER)
        return find(w->owner) ? w->owner : nullptr;
    if (w->is_desktop())
        return nullptr;
    // Siblings are ordered from top to bottom, so GW_HWNDNEXT goes to the window below and
    // GW_HWNDPREV to the one above. The desktop has left already, as it has no siblings.
    const auto& list = w->parent->children;
    auto it = std::find(list.begin(), list.end(), w);
    switch (command) {
    case GW_HWNDFIRST:
        return list.front()->handle;
    case GW_HWNDLAST:
        return list.back()->handle;
    case GW_HWNDNEXT:
        return it + 1 == list.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV:
        return it == list.begin() ? nullptr : (*(it - 1))->handle;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Climbs from hwnd towards the top, so grandchildren count as well. A window is not its own child,
// and an unknown handle on either side gives FALSE.
BOOL IsChild(HWND parent, HWND hwnd) {
    auto lk = lock();
    Window* p = find(parent);
    Window* w = find(hwnd);
    if (!p || !w || w == p)
        return FALSE;
    // Only through child links: an owned window is not a child of its owner.
    for (Window* a = w; a->is_child(); a = a->parent)
        if (a->parent == p)
            return TRUE;
    return FALSE;
}

HWND GetDesktopWindow() {
    auto lk = lock();
    return desktop().handle;
}

HWND GetDlgItem(HWND dialog, int id) {
    auto lk = lock();
    Window* w = find_or_error(dialog);
    if (!w)
        return nullptr;
    // Direct children only; with duplicate ids the first in the list wins. The cast through UINT
    // keeps a negative id from being sign-extended: -1 is compared as 0xFFFFFFFF.
    for (Window* c : w->children)
        if (c->id == static_cast<UINT_PTR>(static_cast<UINT>(id)))
            return c->handle;
    return nullptr;
}

// A result of 0 is ambiguous: it stands for a bad handle and is also the id that top-level windows
// are created with.
int GetDlgCtrlID(HWND hwnd) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    return w ? static_cast<int>(w->id) : 0;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w)
        return 0;
    // The windows in this table belong to the running process, so its own id answers for them all.
    if (process_id)
        *process_id = static_cast<DWORD>(getpid());
    return w->thread_id;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
    if (!proc)
        return FALSE;
    std::vector<HWND> tops;
    {
        auto lk = lock();
        for (Window* t : desktop().children)
            tops.push_back(t->handle);
    }
    return call_each(tops, proc, lparam) ? TRUE : FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
    if (!proc)
        return FALSE;
    std::vector<HWND> all;
    {
        auto lk = lock();
        // A null parent starts at the desktop and so collects the top-level windows with
        // everything below them.
        Window* w = parent ? find_or_error(parent) : &desktop();
        if (!w)
            return FALSE;
        collect_descendants(*w, all);
    }
    return call_each(all, proc, lparam) ? TRUE : FALSE;
}

// Looks through top-level windows from the top down and returns the first that passes both
// filters. A null filter accepts anything, and names are compared without regard to case. The
// title is compared with the stored text, so no WM_GETTEXT is sent under the lock.
HWND FindWindow(LPCWSTR class_name, LPCWSTR window_name) {
    auto lk = lock();
    for (Window* t : desktop().children) {
        bool atom = reinterpret_cast<uintptr_t>(class_name) < 0x10000;
        if (class_name && (atom ? t->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(class_name))
                                : _wcsicmp(t->cls->name.c_str(), class_name) != 0))
            continue;
        if (window_name && _wcsicmp(t->text.c_str(), window_name) != 0)
            continue;
        return t->handle;
    }
    return nullptr;
}
