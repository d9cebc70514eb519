// DestroyWindow: owned windows first, hiding, then WM_DESTROY top down and WM_NCDESTROY
// bottom up.

#include "platform/core/errors.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_ops.h"

#include <vector>

namespace olza::user {
namespace {

// WM_DESTROY to w, then each child's whole destruction, then w's WM_NCDESTROY; the handle turns
// stale at the end. Children of other threads are removed with w, without messages.
void send_destroy(HWND h) {
    SendMessage(h, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        auto lk = lock();
        Window* w = find(h);
        if (!w)
            return;
        Queue* me = current_queue_if_any();
        for (Window* c : w->children) {
            if (c->queue.get() == me && !c->destroying) {
                c->destroying = true;
                children.push_back(c->handle);
            }
        }
    }
    for (HWND c : children)
        send_destroy(c);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    auto lk = lock();
    if (Window* w = find(h))
        unlink_window(*w);
}

} // namespace
} // namespace olza::user

using namespace olza::user;

BOOL DestroyWindow(HWND hwnd) {
    std::vector<HWND> owned;
    bool visible = false;
    bool notify_parent = false;
    HWND parent = nullptr;
    UINT_PTR id = 0;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return FALSE;
        if (w->is_desktop() || w->queue.get() != current_queue_if_any()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Destroying a window again from inside its own destruction does nothing more.
        if (w->destroying)
            return TRUE;
        w->destroying = true;
        if (w->is_top_level()) {
            for (Window* other : w->parent->children)
                if (other->owner == hwnd && other->queue.get() == w->queue.get())
                    owned.push_back(other->handle);
        }
        visible = (w->style & WS_VISIBLE) != 0;
        notify_parent = w->is_child() && !(w->ex_style & WS_EX_NOPARENTNOTIFY);
        parent = w->parent->handle;
        id = w->id;
    }
    for (HWND o : owned)
        DestroyWindow(o);
    if (visible)
        set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        leave_window(hwnd);
    if (notify_parent)
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, id), reinterpret_cast<LPARAM>(hwnd));
    send_destroy(hwnd);
    return TRUE;
}
