// CreateWindowEx: the window object, its place in the tree, and the creation messages.

#include "platform/core/errors.h"
#include "platform/user/frame_metrics.h"
#include "platform/user/geometry.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <algorithm>

namespace olza::user {
namespace {

// Top-level windows go to the top of their band.
void insert_top_level(Window& desk, Window* w) {
    // The list runs from top to bottom with the topmost windows first. Given topmost A and B and
    // normal C, a new normal window lands between B and C, a new topmost one before A.
    auto& list = desk.children;
    auto it = list.begin();
    if (!(w->ex_style & WS_EX_TOPMOST))
        while (it != list.end() && ((*it)->ex_style & WS_EX_TOPMOST))
            ++it;
    list.insert(it, w);
}

struct Placement {
    int x, y, cx, cy;
};

// Only x and cx are tested for CW_USEDEFAULT, and each decides for its pair, so a y or cy passed
// beside it is dropped. A child then gets 0, a top-level window the origin or size of the work
// area.
Placement place(bool child, int x, int y, int cx, int cy, DWORD style) {
    if (child) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
    } else {
        RECT work = work_area();
        if (x == CW_USEDEFAULT) {
            x = work.left;
            y = work.top;
        }
        if (cx == CW_USEDEFAULT) {
            cx = work.right - work.left;
            cy = work.bottom - work.top;
        }
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    if (!child && has_caption(style)) {
        cx = std::max(cx, min_width());
        cy = std::max(cy, min_height());
    }
    return Placement{x, y, cx, cy};
}

} // namespace
} // namespace olza::user

using namespace olza::user;

// The window is built and linked under the lock, but the creation messages are sent without it,
// since handlers may call back into this layer. A handler may also destroy the window, so each
// later locked step finds it again by handle instead of keeping the pointer.
HWND CreateWindowEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    HWND h = nullptr;
    CREATESTRUCT cs{};
    bool child = (style & WS_CHILD) != 0;
    {
        auto lk = lock();
        auto cls = find_class(class_name);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        State& s = state();
        Window* parent_w = nullptr;
        HWND owner = nullptr;
        if (child) {
            if (!parent) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            parent_w = find_or_error(parent);
            if (!parent_w)
                return nullptr;
        } else {
            if (parent) {
                Window* o = find_or_error(parent);
                if (!o)
                    return nullptr;
                // The desktop as parent means no owner. Any other window stands for its top-level
                // window, so a popup opened from a button is owned by the button's frame.
                if (!o->is_desktop())
                    owner = top_level_of(*o).handle;
            }
            parent_w = &desktop();
        }
        Placement p = place(child, x, y, width, height, style);
        auto w = std::make_shared<Window>();
        w->handle = reinterpret_cast<HWND>(s.next_handle);
        s.next_handle += 4;
        w->thread_id = current_queue().thread_id;
        w->queue = current_queue_shared();
        w->cls = cls;
        w->proc = cls->proc;
        // The window stays hidden during the creation messages; ShowWindow at the end makes it
        // visible. The CREATESTRUCT still carries the caller's full style.
        w->style = style & ~WS_VISIBLE;
        w->ex_style = child ? (ex_style & ~WS_EX_TOPMOST) : ex_style;
        w->parent = parent_w;
        w->owner = owner;
        w->rect = RECT{p.x, p.y, p.x + p.cx, p.y + p.cy};
        // A first value only: the answer to WM_NCCALCSIZE replaces it below.
        w->client = default_client(w->style, w->ex_style, p.cx, p.cy);
        // For a child the menu argument carries the control id.
        w->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
        w->instance = instance;
        // Extra bytes are kept in slots of four, rounded up: 6 bytes give (6 + 3) / 4 = 2 slots.
        w->extra.assign(static_cast<size_t>((cls->window_extra + 3) / 4), 0);
        // A child of the desktop is a top-level window as far as painting goes.
        if (parent_w->is_desktop()) {
            w->surface = olza::Surface::create(p.cx, p.cy);
            insert_top_level(*parent_w, w.get());
        } else {
            parent_w->children.push_back(w.get());
        }
        // UnregisterClass refuses the class while this count is above zero.
        ++cls->window_count;
        // This entry keeps the window alive once w goes out of scope; the tree holds raw pointers
        // only.
        s.windows.emplace(reinterpret_cast<uintptr_t>(w->handle), w);
        h = w->handle;

        cs.lpCreateParams = param;
        cs.hInstance = instance;
        cs.hMenu = menu;
        cs.hwndParent = child ? parent : owner;
        cs.cy = p.cy;
        cs.cx = p.cx;
        cs.y = p.y;
        cs.x = p.x;
        cs.style = static_cast<LONG>(style);
        cs.lpszName = window_name;
        cs.lpszClass = class_name;
        cs.dwExStyle = ex_style;
    }

    // Zero refuses the window. WM_CREATE has not been sent yet, so there is no WM_DESTROY either,
    // just WM_NCDESTROY and the unlinking.
    if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        SendMessage(h, WM_NCDESTROY, 0, 0);
        auto lk = lock();
        if (Window* w = find(h))
            unlink_window(*w);
        return nullptr;
    }
    RECT r{};
    {
        auto lk = lock();
        Window* w = find(h);
        if (!w)
            return nullptr;
        r = w->rect;
    }
    // The rectangle goes in as the whole window and comes back as the client area, in the same
    // coordinates. It is stored relative to the window: a window left of 10 and a client left of
    // 12 give 2.
    SendMessage(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    {
        auto lk = lock();
        Window* w = find(h);
        if (!w)
            return nullptr;
        w->client =
            RECT{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
    }
    // From here on a refusal takes the full DestroyWindow path, as the window has already seen
    // WM_CREATE.
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    RECT client{};
    UINT_PTR id = 0;
    {
        auto lk = lock();
        Window* w = find(h);
        if (!w)
            return nullptr;
        client = client_rect_in_parent(*w);
        id = w->id;
    }
    SendMessage(h, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (child && !(ex_style & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, id), reinterpret_cast<LPARAM>(h));
    if (style & WS_VISIBLE)
        ShowWindow(h, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    // The handlers run by the last messages may have destroyed the window, so the handle is
    // checked once more.
    return IsWindow(h) ? h : nullptr;
}
