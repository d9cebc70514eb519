// Update regions, WM_PAINT and window DCs.

#include "platform/user/paint.h"

#include "platform/core/errors.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/geometry.h"
#include "platform/user/paint_internal.h"
#include "platform/user/queue.h"
#include "platform/user/rects.h"
#include "platform/user/retrieval.h"
#include "platform/user/window.h"

#include <vector>

namespace olza::user {
namespace {

// The client area with its origin moved to 0,0, the coordinates in which the update rectangle is
// kept.
RECT client_size(const Window& w) {
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

void wake_owner(Window& w) {
    if (w.queue)
        wake(*w.queue);
}

// Pre-order, parents before children, top-level windows from the top of the z-order.
const Window* find_paint_in(const Window& w, const Queue& q, const Filter& f) {
    // A hidden window hides its whole subtree, so the search stops here; redraw_off below skips
    // only the window itself and its children are still searched.
    if (!(w.style & WS_VISIBLE))
        return nullptr;
    if (w.queue.get() == &q && !w.redraw_off && needs_paint(w) && f.matches(w.handle, WM_PAINT))
        return &w;
    for (const Window* c : w.children)
        if (const Window* found = find_paint_in(*c, q, f))
            return found;
    return nullptr;
}

// Gathers handles, not pointers, because the painting happens after the lock is released, when a
// window procedure may already have destroyed some of them. Only windows of the calling thread's
// queue are taken.
void collect_paint(Window& w, std::vector<HWND>& out) {
    if (!(w.style & WS_VISIBLE))
        return;
    if (!w.redraw_off && needs_paint(w) && w.queue.get() == current_queue_if_any())
        out.push_back(w.handle);
    for (Window* c : w.children)
        collect_paint(*c, out);
}

} // namespace

// The client rectangle is relative to the window's corner: a 100 x 50 window with client
// {0,0,100,50} has no frame, with {1,1,99,49} it has one.
bool has_frame(const Window& w) {
    return w.client.left != 0 || w.client.top != 0 || w.client.right != w.rect.right - w.rect.left ||
           w.client.bottom != w.rect.bottom - w.rect.top;
}

void invalidate_frame(Window& w) {
    if (has_frame(w)) {
        w.frame_dirty = true;
        wake_owner(w);
    }
}

bool needs_paint(const Window& w) {
    return !rect_is_empty(w.update) || (w.frame_dirty && has_frame(w));
}

// The update area is a single rectangle, so separate invalidations merge into one: {0,0,10,10} and
// {20,20,30,30} give {0,0,30,30}. An erase request sticks to the whole of it until the update is
// taken or validated.
void invalidate_client(Window& w, const RECT& r, bool erase) {
    RECT clipped = rect_intersect(r, client_size(w));
    if (rect_is_empty(clipped))
        return;
    w.update = rect_bound(w.update, clipped);
    w.erase = w.erase || erase;
    wake_owner(w);
}

void invalidate_whole(Window& w, bool children) {
    invalidate_client(w, client_size(w), true);
    invalidate_frame(w);
    if (children)
        for (Window* c : w.children)
            invalidate_whole(*c, true);
}

// Takes screen coordinates, since each window down the tree has its own client origin. A window
// that the rectangle misses ends the descent, so its children are not looked at.
void invalidate_subtree(Window& root, const RECT& screen_rect, bool include_root) {
    if (include_root && !root.is_desktop()) {
        RECT wr = window_rect_screen(root);
        RECT hit = rect_intersect(wr, screen_rect);
        if (rect_is_empty(hit))
            return;
        RECT cr = client_rect_screen(root);
        RECT in_client = rect_intersect(hit, cr);
        // With the client area at 10,30 on the screen, a hit of {15,35,25,45} becomes {5,5,15,15}.
        if (!rect_is_empty(in_client))
            invalidate_client(root, rect_offset(in_client, -cr.left, -cr.top), true);
        // If the client area does not hold all of the hit, the rest lies on the frame.
        if (in_client.left != hit.left || in_client.top != hit.top || in_client.right != hit.right ||
            in_client.bottom != hit.bottom)
            invalidate_frame(root);
    }
    for (Window* c : root.children)
        invalidate_subtree(*c, screen_rect, true);
}

// Call with the lock held. Child windows have no DC surface of their own here: they draw into
// their top-level window's, offset to their place and clipped to their visible area. Returns
// nullptr while that surface does not exist.
HDC make_window_dc(Window& w, bool client_area) {
    Window& top = top_level_of(w);
    if (top.is_desktop())
        desktop_surface();
    if (!top.surface)
        return nullptr;
    POINT origin = window_origin_in_surface(w);
    if (client_area) {
        origin.x += w.client.left;
        origin.y += w.client.top;
    }
    std::vector<RECT> area = visible_area(w, client_area);
    return create_surface_dc(top.surface, origin, std::span<const RECT>(area));
}

// WM_PAINT is made up from the window's state and nothing is cleared here, so the same window is
// found again until BeginPaint or a validation clears its update.
bool find_paint(const Queue& q, const Filter& f, MSG& out) {
    if (!f.wants(WM_PAINT))
        return false;
    for (const Window* top : desktop().children) {
        if (const Window* w = find_paint_in(*top, q, f)) {
            out = MSG{w->handle, WM_PAINT, 0, 0, message_time(), state().cursor_pos};
            return true;
        }
    }
    return false;
}

} // namespace olza::user

using namespace olza::user;

// Works in two locked passes, because the lock must not be held while SendMessage runs the window
// procedure.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool frame = false;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return nullptr;
        frame = w->frame_dirty && has_frame(*w);
        // Cleared before WM_NCPAINT is sent, so a frame invalidated during that message stays
        // dirty for the next paint.
        w->frame_dirty = false;
    }
    if (frame)
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    RECT update{};
    bool erase = false;
    HDC dc = nullptr;
    {
        auto lk = lock();
        // Looked up again, as the procedure may have destroyed the window while handling
        // WM_NCPAINT.
        Window* w = find_or_error(hwnd);
        if (!w)
            return nullptr;
        update = w->update;
        erase = w->erase;
        // Taken before the program draws: whatever is invalidated during painting starts a new
        // update and brings another WM_PAINT.
        w->update = RECT{};
        w->erase = false;
        dc = make_window_dc(*w, true);
    }
    if (!dc)
        return nullptr;
    // The update is empty when only the frame was dirty; the DC then gets an empty clip list.
    if (rect_is_empty(update))
        olza::restrict_dc_clip(dc, std::span<const RECT>());
    else
        olza::restrict_dc_clip(dc, update);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = update;
    // Sent after the clip is set, so erasing is confined to the update. fErase is true only if
    // erasing was due and the procedure returned 0, leaving it to the caller.
    paint->fErase = erase && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

// BeginPaint has already cleared the update, so only the DC is left to dispose of.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc)
        DeleteDC(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    auto lk = lock();
    Window* w = hwnd ? find_or_error(hwnd) : &desktop();
    return w ? make_window_dc(*w, true) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
    auto lk = lock();
    Window* w = hwnd ? find_or_error(hwnd) : &desktop();
    return w ? make_window_dc(*w, false) : nullptr;
}

// Each GetDC or GetWindowDC makes a new DC, so releasing one means deleting it.
int ReleaseDC(HWND, HDC dc) {
    return DeleteDC(dc) ? 1 : 0;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    auto lk = lock();
    if (!hwnd) {
        // Without a window, rect and erase are ignored: every top-level window is invalidated with
        // its children and frames, erasing included.
        for (Window* top : desktop().children)
            invalidate_whole(*top, true);
        return TRUE;
    }
    Window* w = find_or_error(hwnd);
    if (!w)
        return FALSE;
    invalidate_client(*w, rect ? *rect : client_size(*w), erase != FALSE);
    return TRUE;
}

// Leaves a dirty frame alone, so WM_PAINT can still come for it.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    auto lk = lock();
    Window* w = find_or_error(hwnd);
    if (!w)
        return FALSE;
    w->update = rect ? rect_bound_minus(w->update, *rect) : RECT{};
    // The erase request goes with the last of the update; otherwise a later invalidation without
    // erase would inherit it.
    if (rect_is_empty(w->update)) {
        w->update = RECT{};
        w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    HDC dc = nullptr;
    RECT update{};
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return FALSE;
        update = w->update;
        if (erase && w->erase && !rect_is_empty(update)) {
            // Cleared before the message goes out, so BeginPaint does not erase a second time. The
            // update itself stays pending.
            w->erase = false;
            dc = make_window_dc(*w, true);
        }
    }
    if (dc) {
        olza::restrict_dc_clip(dc, update);
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        DeleteDC(dc);
    }
    if (rect)
        *rect = update;
    return rect_is_empty(update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    bool paint = false;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return FALSE;
        // A window of another thread is left to that thread's loop; the call still returns TRUE.
        paint = visible_chain(*w) && !w->redraw_off && needs_paint(*w) &&
                w->queue.get() == current_queue_if_any();
    }
    if (paint)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    std::vector<HWND> to_paint;
    {
        auto lk = lock();
        std::vector<Window*> roots;
        if (hwnd) {
            Window* w = find_or_error(hwnd);
            if (!w)
                return FALSE;
            roots.push_back(w);
        } else {
            roots = desktop().children;
            flags |= RDW_ALLCHILDREN;
        }
        for (Window* w : roots) {
            RECT r = client_size(*w);
            RECT box{};
            // A rectangle wins over a region, and a region counts only by its bounding box.
            if (rect)
                r = *rect;
            else if (region && GetRgnBox(region, &box) != RGN_ERROR)
                r = box;
            RECT cr = client_rect_screen(*w);
            RECT screen = rect_offset(r, cr.left, cr.top);
            bool children = (flags & RDW_ALLCHILDREN) != 0;
            if (flags & RDW_INVALIDATE) {
                invalidate_client(*w, r, (flags & RDW_ERASE) != 0);
                if (flags & RDW_FRAME)
                    invalidate_frame(*w);
                // Children are invalidated with erasing, whether or not RDW_ERASE is given.
                if (children)
                    for (Window* c : w->children)
                        invalidate_subtree(*c, screen, true);
            } else if (flags & RDW_VALIDATE) {
                // Validation reaches only this window, not its children, and is skipped when
                // RDW_INVALIDATE is also set.
                w->update = rect_bound_minus(w->update, r);
                if (rect_is_empty(w->update)) {
                    w->update = RECT{};
                    w->erase = false;
                }
                if (flags & RDW_NOERASE)
                    w->erase = false;
            }
            // RDW_ERASENOW is served by a full paint, the same as RDW_UPDATENOW.
            if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
                if (flags & RDW_NOCHILDREN) {
                    if ((w->style & WS_VISIBLE) && needs_paint(*w))
                        to_paint.push_back(w->handle);
                } else if (visible_chain(*w)) {
                    collect_paint(*w, to_paint);
                }
            }
        }
    }
    // Runs without the lock. UpdateWindow checks each window again, so one painted or destroyed by
    // an earlier paint is passed over.
    for (HWND h : to_paint)
        UpdateWindow(h);
    return TRUE;
}
