// SetWindowPos, ShowWindow and their relatives.

#include "platform/user/position.h"

#include "platform/core/errors.h"
#include "platform/user/frame_metrics.h"
#include "platform/user/geometry.h"
#include "platform/user/paint_internal.h"
#include "platform/user/queue.h"
#include "platform/user/rects.h"
#include "platform/user/window.h"
#include "platform/user/window_ops.h"

#include <algorithm>
#include <vector>

namespace olza::user {
namespace {

// Changes a window's rectangle, visibility and place in the z-order, and works out what must be
// repainted as a result. The public calls run on the thread that owns the window and end in
// set_window_pos, which settles the request, lets the window procedure adjust it, then applies it
// and reports it. Messages go out between stretches under the lock, so the window is looked up
// again after each one. The helpers before it reorder siblings on a copy of the parent's child
// list, keep owned windows with their owner, and invalidate what a top-level window no longer
// covers.
bool is_topmost(const Window* w) {
    return (w->ex_style & WS_EX_TOPMOST) != 0;
}

// Puts owned windows right above their owner (keeping their order), recursively. A plain
// window owned by a topmost one goes only to the top of the plain band: above its owner it
// would split the topmost band, and a plain window raised later would go above the owner.
void lift_owned(std::vector<Window*>& list, Window* owner, bool owner_topmost) {
    // The owned windows are collected first because the loop below reorders the list it would
    // otherwise be walking. With A and B owned by W, the list A, W, B first keeps A before W, then
    // takes B out and puts it back before W, giving A, B, W.
    std::vector<Window*> owned;
    for (Window* o : list)
        if (o != owner && o->owner == owner->handle)
            owned.push_back(o);
    for (Window* o : owned) {
        std::erase(list, o);
        auto at = std::find(list.begin(), list.end(), owner);
        // owner_topmost is passed in because restack has not yet written the owner's new band to
        // its ex_style when it calls this.
        if (owner_topmost && !is_topmost(o))
            at = std::find_if(list.begin(), list.end(), [](Window* w) { return !is_topmost(w); });
        list.insert(at, o);
        lift_owned(list, o, is_topmost(o));
    }
}

// Computes w's new place among its siblings; returns whether the order changes.
bool restack(Window& w, HWND insert_after, bool apply) {
    // All the work is done on a copy, so a call with apply false is a dry run that only tells
    // whether anything would change. The window itself is taken out first, so that the positions
    // found below are those among its siblings.
    std::vector<Window*> list = w.parent->children;
    DWORD ex = w.ex_style;
    std::erase(list, &w);
    bool top_level = w.is_top_level();
    // Gives the first place a window of that band may take. Only a plain top-level window has to
    // skip the topmost ones; children have no bands and start at the front. With A and B topmost
    // and C plain, a plain window sent to HWND_TOP ends up as A, B, w, C.
    auto band_start = [&](bool topmost) {
        auto it = list.begin();
        if (top_level && !topmost)
            while (it != list.end() && is_topmost(*it))
                ++it;
        return it;
    };
    if (insert_after == HWND_TOPMOST && top_level) {
        ex |= WS_EX_TOPMOST;
        list.insert(list.begin(), &w);
    } else if (insert_after == HWND_NOTOPMOST && top_level) {
        ex &= ~WS_EX_TOPMOST;
        list.insert(band_start(false), &w);
    } else if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
        list.insert(band_start(top_level && is_topmost(&w)), &w);
    } else if (insert_after == HWND_BOTTOM) {
        // Going to the bottom also ends a top-level window's topmost state, because the last place
        // belongs to the plain band.
        if (top_level)
            ex &= ~WS_EX_TOPMOST;
        list.push_back(&w);
    } else {
        auto it =
            std::find_if(list.begin(), list.end(), [&](Window* o) { return o->handle == insert_after; });
        // An unknown sibling leaves the order alone. This includes the window's own handle, as it
        // was removed from the list above.
        if (it == list.end())
            return false;
        // The iterator is still good after this insert: erasing w from the copy left spare
        // capacity, so nothing is reallocated, and the iterator lies before the insertion point.
        list.insert(it + 1, &w);
        // A plain window never goes above the topmost band.
        if (top_level && !(ex & WS_EX_TOPMOST) && is_topmost(*it)) {
            // With A and B topmost and C plain, placing a plain w after A first gives A, w, B, C,
            // and this turns it into A, B, w, C.
            std::erase(list, &w);
            list.insert(band_start(false), &w);
        }
    }
    if (top_level)
        lift_owned(list, &w, (ex & WS_EX_TOPMOST) != 0);
    // A change of band counts even when the order stays the same, as when the only top-level
    // window stops being topmost.
    bool changed = list != w.parent->children || ex != w.ex_style;
    if (apply) {
        w.parent->children = std::move(list);
        w.ex_style = ex;
    }
    return changed;
}

// Win32's rule for top-level windows: what a window stops covering, because it was hidden,
// moved, resized or put lower, is painted again by the windows that show there now. Their
// surfaces still hold the old pixels (compositing.h), but a screen that refreshes what it shows
// in its paint handler must get that paint, as it does on the device.
void invalidate_uncovered(const Window& w, const std::vector<Window*>& below_before, const RECT& old_screen,
                          bool was_visible) {
    if (!was_visible)
        return;
    // Runs after the new rectangle, style and order are in place, so the window and its sibling
    // list give the new state, while old_screen and below_before carry the old one.
    bool is_visible = (w.style & WS_VISIBLE) != 0;
    RECT now = window_rect_screen(w);
    const std::vector<Window*>& siblings = w.parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), &w);
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        Window* other = *it;
        if (other == &w || !(other->style & WS_VISIBLE))
            continue;
        bool below_now = it > at;
        // Only windows that used to be below w can have been covered by it. One that was above it
        // and is now below had nothing hidden by w, so it gets no paint.
        bool was_below = std::find(below_before.begin(), below_before.end(), other) != below_before.end();
        if (!is_visible || below_now) {
            // Where w was and is no longer (all of it when hidden).
            RECT uncovered = is_visible ? rect_bound_minus(old_screen, now) : old_screen;
            if (was_below && !rect_is_empty(uncovered))
                invalidate_subtree(*other, uncovered, true);
        } else if (was_below) {
            // Came above w: the part w covered shows now.
            invalidate_subtree(*other, old_screen, true);
        }
    }
}

} // namespace

// Works in three stretches under the lock: settle the request, recompute the rectangle after
// WM_WINDOWPOSCHANGING, and apply it after WM_NCCALCSIZE. The lock is released for every message
// because the window procedure may call back into these functions or destroy the window, in which
// case the next lookup fails and the result is FALSE. Must run on the thread that owns the window.
BOOL set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    WINDOWPOS pos{};
    bool changes = false;
    {
        auto lk = lock();
        Window* w = find_or_error(hwnd);
        if (!w)
            return FALSE;
        if (w->is_desktop()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        bool visible = (w->style & WS_VISIBLE) != 0;
        // With SWP_NOMOVE or SWP_NOSIZE the caller's numbers are ignored and replaced by the
        // current ones, so that pos holds a complete rectangle that later steps can use without
        // looking at the flags.
        if (flags & SWP_NOMOVE) {
            x = w->rect.left;
            y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            cx = w->rect.right - w->rect.left;
            cy = w->rect.bottom - w->rect.top;
        }
        // Requests that would have no effect are dropped here, so that they do not count as
        // changes below. When showing and hiding are both asked for on a hidden window, showing
        // wins.
        if ((flags & SWP_SHOWWINDOW) && visible)
            flags &= ~SWP_SHOWWINDOW;
        if ((flags & SWP_HIDEWINDOW) && (!visible || (flags & SWP_SHOWWINDOW)))
            flags &= ~SWP_HIDEWINDOW;
        // A dry run: when the order would stay as it is, the request becomes SWP_NOZORDER.
        if (!(flags & SWP_NOZORDER) && !restack(*w, insert_after, false))
            flags |= SWP_NOZORDER;
        if (x == w->rect.left && y == w->rect.top)
            flags |= SWP_NOMOVE;
        if (cx == w->rect.right - w->rect.left && cy == w->rect.bottom - w->rect.top)
            flags |= SWP_NOSIZE;
        // Something changes unless move, size and z-order are all ruled out and no show, hide or
        // frame change is left. Moving a window to the rectangle it already has therefore sends no
        // position messages.
        changes =
            (flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER)) != (SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER) ||
            (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
        pos = WINDOWPOS{hwnd, insert_after, x, y, cx, cy, flags};
    }
    if (changes && !(flags & SWP_NOSENDCHANGING))
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));

    RECT calc{};
    bool recalc = false;
    {
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return FALSE;
        if (changes) {
            bool caption_min = w->is_top_level() && has_caption(w->style);
            // The limits are applied after WM_WINDOWPOSCHANGING, so they also bind what the
            // procedure wrote into pos. A window without the caption minimum is held at zero or
            // more: a width of -5 becomes 0.
            pos.cx = std::max(pos.cx, caption_min ? min_width() : 0);
            pos.cy = std::max(pos.cy, caption_min ? min_height() : 0);
            RECT next{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
            recalc = (pos.flags & SWP_FRAMECHANGED) ||
                     next.right - next.left != w->rect.right - w->rect.left ||
                     next.bottom - next.top != w->rect.bottom - w->rect.top;
            // Goes in as the window rectangle in the parent's coordinates; the WM_NCCALCSIZE
            // handler cuts it down to the client area in place.
            calc = next;
        }
    }
    if (recalc)
        SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));

    bool hidden_now = false;
    bool shown_now = false;
    bool top_level = false;
    {
        auto lk = lock();
        Window* w = find(hwnd);
        if (!w)
            return FALSE;
        top_level = w->is_top_level();
        if (changes) {
            // The old geometry must be read before w->rect is overwritten, because the repainting
            // below compares the two states.
            RECT old_rect = w->rect;
            RECT old_screen = window_rect_screen(*w);
            RECT old_client = client_rect_in_parent(*w);
            bool was_visible = (w->style & WS_VISIBLE) != 0;
            // A snapshot of the windows below this one, taken before restack changes the order;
            // invalidate_uncovered needs it to know what was covered.
            std::vector<Window*> below_before;
            if (top_level) {
                auto self = std::find(w->parent->children.begin(), w->parent->children.end(), w);
                if (self != w->parent->children.end())
                    below_before.assign(self + 1, w->parent->children.end());
            }
            RECT next{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
            bool resized = next.right - next.left != old_rect.right - old_rect.left ||
                           next.bottom - next.top != old_rect.bottom - old_rect.top;
            w->rect = next;
            if (recalc) {
                // The client rectangle is stored relative to the window's own corner. For a window
                // at 100, 50 whose client area was calculated to start at 103, 75, it starts at 3,
                // 25.
                w->client = RECT{calc.left - next.left, calc.top - next.top, calc.right - next.left,
                                 calc.bottom - next.top};
                // A frame larger than the window would turn the client area inside out; it is held
                // at zero size instead.
                w->client.right = std::max(w->client.right, w->client.left);
                w->client.bottom = std::max(w->client.bottom, w->client.top);
            }
            // The order is worked out afresh from pos, because the window procedure may have
            // chosen another place and the siblings may have changed while the lock was free.
            bool restacked = !(pos.flags & SWP_NOZORDER) && restack(*w, pos.hwndInsertAfter, true);
            if (pos.flags & SWP_SHOWWINDOW)
                w->style |= WS_VISIBLE;
            if (pos.flags & SWP_HIDEWINDOW)
                w->style &= ~WS_VISIBLE;
            bool is_visible = (w->style & WS_VISIBLE) != 0;
            shown_now = is_visible && !was_visible;
            hidden_now = was_visible && !is_visible;
            if (top_level && (resized || !w->surface)) {
                // A new surface has none of the old pixels, so the window and all its children
                // must be painted again. A plain move keeps the surface and needs no repaint of
                // the window itself.
                w->surface = Surface::create(next.right - next.left, next.bottom - next.top);
                invalidate_whole(*w, true);
            } else if (top_level && (shown_now || recalc)) {
                invalidate_whole(*w, true);
            } else if (!top_level && !(pos.flags & SWP_NOREDRAW) &&
                       (resized || shown_now || hidden_now || restacked || old_rect.left != next.left ||
                        old_rect.top != next.top || recalc)) {
                // The parent shows through where the child was; the child is drawn anew where it
                // is now.
                POINT o = client_origin_screen(*w->parent);
                if (was_visible)
                    invalidate_subtree(*w->parent, rect_offset(old_rect, o.x, o.y), true);
                if (is_visible) {
                    invalidate_subtree(*w->parent, rect_offset(next, o.x, o.y), true);
                    invalidate_whole(*w, true);
                }
            }
            if (top_level && !(pos.flags & SWP_NOREDRAW))
                invalidate_uncovered(*w, below_before, old_screen, was_visible);
            RECT new_client = client_rect_in_parent(*w);
            // Notes in the flags that the client area kept its corner or its size, for the
            // handling of WM_WINDOWPOSCHANGED, which sends WM_MOVE and WM_SIZE only for a real
            // change.
            if (new_client.left == old_client.left && new_client.top == old_client.top)
                pos.flags |= kNoClientMove;
            if (new_client.right - new_client.left == old_client.right - old_client.left &&
                new_client.bottom - new_client.top == old_client.bottom - old_client.top)
                pos.flags |= kNoClientSize;
        }
    }
    if (changes)
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Done after the lock is released and the window is already marked hidden, so that activation
    // and focus pass on from the final state.
    if (hidden_now)
        leave_window(hwnd);
    // Does not depend on whether anything changed: raising or showing a window that is already
    // visible and on top still activates it if it is not the active one.
    if (top_level && !(flags & SWP_NOACTIVATE)) {
        bool can = false;
        {
            auto lk = lock();
            Window* w = find(hwnd);
            // Looked up again, since the handlers of the messages above may have destroyed, hidden
            // or disabled the window, or activated it themselves.
            can = w && (w->style & WS_VISIBLE) && enabled_chain(*w) && !(w->ex_style & WS_EX_NOACTIVATE) &&
                  state().active != hwnd;
        }
        if (can)
            activate(hwnd, WA_ACTIVE);
    }
    return TRUE;
}

} // namespace olza::user

using namespace olza::user;

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    return static_cast<BOOL>(run_on_owner(
        hwnd, [&] { return static_cast<LRESULT>(set_window_pos(hwnd, insert_after, x, y, cx, cy, flags)); }));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Stores the maximised state and picks the target rectangle under the lock, then leaves moving,
// showing and activation to set_window_pos. The result is the earlier visibility, not success, so
// showing a hidden window returns FALSE.
BOOL ShowWindow(HWND hwnd, int command) {
    return static_cast<BOOL>(run_on_owner(hwnd, [&]() -> LRESULT {
        bool was = false;
        bool top_level = false;
        bool has_rect = false;
        RECT target{};
        bool hide = command == SW_HIDE || command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                    command == SW_SHOWMINNOACTIVE;
        {
            auto lk = lock();
            Window* w = find_or_error(hwnd);
            if (!w || w->is_desktop())
                return FALSE;
            was = (w->style & WS_VISIBLE) != 0;
            top_level = w->is_top_level();
            if (command == SW_SHOWMAXIMIZED || command == 11) {
                // The rectangle is saved only on the first maximise; a second one would otherwise
                // overwrite it with the maximised rectangle and lose the size to restore.
                if (!w->maximized)
                    w->restore = w->rect;
                w->maximized = true;
                w->style |= WS_MAXIMIZE;
                if (top_level) {
                    target = work_area();
                } else {
                    // A child's position counts from its parent's client area, so filling it means
                    // starting at 0, 0 with the client area's size.
                    target = RECT{0, 0, w->parent->client.right - w->parent->client.left,
                                  w->parent->client.bottom - w->parent->client.top};
                }
                has_rect = true;
            } else if ((command == SW_SHOWNORMAL || command == SW_RESTORE || command == 13) && w->maximized) {
                w->maximized = false;
                w->style &= ~WS_MAXIMIZE;
                target = w->restore;
                has_rect = true;
            }
        }
        if (hide) {
            if (!was)
                return FALSE;
            // Sent while the window is still visible, before its style changes.
            SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
            set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return TRUE;
        }
        bool activates = top_level && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA;
        if (!was)
            SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | (activates ? 0u : SWP_NOACTIVATE);
        // Without a target rectangle the zeros in target must not be applied; these flags make
        // set_window_pos keep the current position and size.
        if (!has_rect)
            flags |= SWP_NOMOVE | SWP_NOSIZE;
        set_window_pos(hwnd, nullptr, target.left, target.top, target.right - target.left,
                       target.bottom - target.top, flags);
        return was ? TRUE : FALSE;
    }));
}

BOOL IsWindowVisible(HWND hwnd) {
    auto lk = lock();
    Window* w = find(hwnd);
    return w && visible_chain(*w) ? TRUE : FALSE;
}
