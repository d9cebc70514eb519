// The cursor: which one is set (the screen draws the wait cursor).

#include "platform/user/cursor.h"

#include "platform/core/errors.h"
#include "platform/user/user_state.h"

namespace olza::user {
namespace {

// The system cursors are fixed objects; their addresses are their handles.
HICON__ g_system_cursors[4];

HCURSOR system_cursor(LPCWSTR name) {
    auto id = reinterpret_cast<uintptr_t>(name);
    if (id < 32512 || id > 32515)
        return nullptr;
    return &g_system_cursors[id - 32512];
}

} // namespace
} // namespace olza::user

using namespace olza::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) {
    HCURSOR c = instance ? nullptr : system_cursor(name);
    if (!c)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return c;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto lk = lock();
    HCURSOR previous = state().cursor;
    state().cursor = cursor;
    return previous;
}

HCURSOR GetCursor() {
    auto lk = lock();
    return state().cursor;
}

namespace olza {

bool cursor_is_wait() {
    auto lk = user::lock();
    return user::state().cursor == user::system_cursor(IDC_WAIT);
}

} // namespace olza
