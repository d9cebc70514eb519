/*
 * Keeps the table of window classes that windows are created from. Registration copies the
 * caller's WNDCLASS into a shared WindowClass, gives it the next atom and appends it to the list
 * in the user state. Registration, removal and the class query all search that list through
 * find_class and hold the layer lock while they do. GetClassName starts from a window instead and
 * reads the class that window holds.
 */
#include "platform/user/window_class.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/user/window.h"

#include <algorithm>

namespace olza::user {
namespace {

// A pointer value below 0x10000 is an atom and must not be dereferenced. Null passes this test
// too, so find_class rejects it first.
bool is_atom(LPCWSTR name) {
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

} // namespace

std::shared_ptr<WindowClass> find_class(LPCWSTR name) {
    if (!name)
        return nullptr;
    for (auto& c : state().classes) {
        if (is_atom(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))
                          : _wcsicmp(c->name.c_str(), name) == 0)
            return c;
    }
    return nullptr;
}

} // namespace olza::user

using namespace olza::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    // The order matters: null and atoms are ruled out before the first character of the name is
    // read.
    if (!wc || !wc->lpszClassName || is_atom(wc->lpszClassName) || !*wc->lpszClassName ||
        wc->cbWndExtra < 0 || wc->cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto lk = lock();
    if (find_class(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    State& s = state();
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->atom = s.next_atom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->class_extra = wc->cbClsExtra;
    c->window_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    s.classes.push_back(c);
    return c->atom;
}

BOOL UnregisterClass(LPCWSTR class_name, HINSTANCE) {
    auto lk = lock();
    auto c = find_class(class_name);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->window_count > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    std::erase(state().classes, c);
    return TRUE;
}

// The returned class name points into the table's own string, so it is good only while that class
// object lives.
BOOL GetClassInfo(HINSTANCE, LPCWSTR class_name, WNDCLASS* wc) {
    auto lk = lock();
    auto c = find_class(class_name);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wc = WNDCLASS{c->style, c->proc,   c->class_extra, c->window_extra, c->instance,
                   c->icon,  c->cursor, c->background,  nullptr,         c->name.c_str()};
    return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR buffer, int max_count) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w)
        return 0;
    if (!buffer || max_count <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& name = w->cls->name;
    // One place is kept for the terminator: "Button" with a max_count of 4 is cut to "But" and 3
    // is returned.
    size_t n = std::min(name.size(), static_cast<size_t>(max_count - 1));
    std::copy_n(name.data(), n, buffer);
    buffer[n] = 0;
    return static_cast<int>(n);
}
