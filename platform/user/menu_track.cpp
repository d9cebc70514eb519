// TrackPopupMenu: the popup menu's modal loop and what stylus and keys do in it.

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/user/focus.h"
#include "platform/user/menu.h"
#include "platform/user/menu_store.h"
#include "platform/user/menu_testing.h"
#include "platform/user/menu_tracker.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/user_state.h"
#include "platform/user/window.h"

#include <mutex>

namespace olza::user::menus {
namespace {

// Set by the Tracker constructor and cleared by its destructor, so it is non-null exactly while a
// tracker exists on this thread. track() refuses a second menu while it is set, and EndMenu() and
// the query functions below reach the running menu through it. Being thread-local, it tells a
// thread nothing about another thread's menu.
thread_local Tracker* t_current = nullptr;

struct IdleHook {
    std::mutex lock;
    MenuIdleHook hook;
};

IdleHook& idle_hook() {
    static IdleHook h;
    return h;
}

// The hook is copied under the lock and called after the lock is released, so a hook that itself
// calls menu_set_idle_hook() does not deadlock. An empty hook is skipped.
void run_idle_hook(HMENU menu) {
    MenuIdleHook hook;
    {
        IdleHook& h = idle_hook();
        std::lock_guard lk(h.lock);
        hook = h.hook;
    }
    if (hook)
        hook(menu);
}

RECT screen_rect() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool contains(const RECT& r, POINT p) {
    // Right and bottom edges are excluded, so a point on the edge shared by two adjacent rows
    // belongs to only one of them.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool is_popup(const ShownItem& item) {
    return (item.flags & MF_POPUP) != 0;
}

// What the highlight may rest on: not a separator, not a greyed or disabled item.
bool selectable(const ShownItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// Copies the items while holding the menu lock, so the tracker can work afterwards without it,
// whatever happens to the menu itself. An unknown handle gives an empty list, which callers treat
// just like a menu without items: nothing opens.
std::vector<ShownItem> snapshot(HMENU menu) {
    std::vector<ShownItem> out;
    auto lk = menus::lock();
    if (const Menu* m = menus::find(menu))
        for (const Item& item : m->items)
            out.push_back(ShownItem{item.text, item.id, item.flags, item.submenu, {}});
    return out;
}

// With only_if null the grab is taken unconditionally. Otherwise it changes only if only_if still
// holds it, so a closing menu does not clear a grab that has since passed to another window.
void set_key_grab(HWND hwnd, HWND only_if) {
    auto lk = olza::user::lock();
    State& s = state();
    if (only_if == nullptr || s.menu_keys == only_if)
        s.menu_keys = hwnd;
}

// The character an item's "&" makes its mnemonic, 0 for none ("&&" is a plain '&').
WCHAR mnemonic_of(const std::u16string& text) {
    // Stopping one short of the end keeps text[i + 1] valid, so an empty text or a trailing '&'
    // gives 0. For "R&&D &x", the pair at 1 and 2 is skipped as a whole, and the '&' at 5 then
    // yields 'x'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1];
        ++i;
    }
    return 0;
}

// Folds ASCII letters only. Any other character must match a mnemonic exactly.
WCHAR fold(WCHAR c) {
    return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - u'a' + u'A') : c;
}

} // namespace

Tracker* current_tracker() {
    return t_current;
}

Tracker::Tracker(HWND owner, UINT flags, MenuBarTrack* bar)
    : m_owner(owner), m_flags(flags), m_notify(!(flags & TPM_NONOTIFY)), m_bar(bar) {
    t_current = this;
}

// finish() does nothing if the menu has already been closed. The pointer is cleared last, so code
// that runs while the windows are being destroyed can still find this tracker.
Tracker::~Tracker() {
    finish();
    t_current = nullptr;
}

bool Tracker::open(HMENU menu, int x, int y, const RECT* exclude) {
    m_root = menu;
    // Sent before the snapshot is taken, because the owner may fill or alter the menu in its
    // handler. It may also end the menu there, hence the check of m_done that follows.
    if (m_notify)
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    if (m_done)
        return false;
    Level level;
    level.menu = menu;
    level.items = snapshot(menu);
    if (level.items.empty())
        return false;
    SIZE size = layout_level(level);
    RECT placed = place_popup(size, x, y, m_flags, exclude, screen_rect());
    m_levels.push_back(std::move(level));
    HWND hwnd = show_level(m_levels.back(), placed);
    if (!hwnd) {
        m_levels.pop_back();
        return false;
    }
    // Capture stays with the first popup even when submenus open. Stylus input outside the menu
    // therefore still arrives, which is how a tap elsewhere can close it. finish() gives up
    // capture and key grab by comparing with this same window.
    SetCapture(hwnd);
    set_key_grab(hwnd, nullptr);
    // The current item is highlighted from the start, so that Enter alone chooses it.
    set_hot(0, current_item(m_levels.front()), false);
    // Highlighting the first item sends WM_MENUSELECT, and the owner may have ended the menu in
    // response.
    return !m_done;
}

HWND Tracker::show_level(Level& level, RECT placed) {
    register_menu_class();
    level.rect = placed;
    HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, u"", WS_POPUP, placed.left,
                               placed.top, placed.right - placed.left, placed.bottom - placed.top, m_owner,
                               nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    level.hwnd = hwnd;
    // Shown without activation, so the owner's window stays active while the menu is up.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return hwnd;
}

void Tracker::run() {
    while (!m_done) {
        MSG msg{};
        BOOL got = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        if (!got) {
            // When the queue first runs dry the hook gets its turn before the loop blocks. The
            // flag is set before the call so that the next pass goes on to GetMessage, and the
            // continue looks again at m_done and the queue, since the hook may have closed the
            // menu or posted messages.
            if (!m_idle_served) {
                m_idle_served = true;
                run_idle_hook(m_root);
                continue;
            }
            got = GetMessage(&msg, nullptr, 0, 0);
            // GetMessage returns -1 on failure, with no usable message in msg, so this must be
            // caught before anything is dispatched.
            if (got == -1) {
                cancel();
                break;
            }
        }
        // PeekMessage and GetMessage both take WM_QUIT off the queue, so without posting it again
        // the outer loop would never see it.
        if (msg.message == WM_QUIT) {
            // WM_QUIT ends the menu and goes on to the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            cancel();
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // A dispatched message may have destroyed the owner, leaving nobody to notify or to
        // receive the command.
        if (!m_done && !IsWindow(m_owner))
            cancel();
    }
}

const Level* Tracker::level_of(HWND hwnd) const {
    for (const Level& level : m_levels)
        if (level.hwnd == hwnd)
            return &level;
    return nullptr;
}

int Tracker::level_at(POINT pt) const {
    // Submenus lie on top of their parents.
    for (size_t i = m_levels.size(); i-- > 0;)
        if (contains(m_levels[i].rect, pt))
            return static_cast<int>(i);
    return -1;
}

// Item rectangles are relative to the popup's window, so the screen point is shifted first: with
// the level at (100, 50), point (130, 70) is tested as (30, 20). Returns -1 when no row is hit.
int Tracker::item_at(const Level& level, POINT pt) {
    POINT local{pt.x - level.rect.left, pt.y - level.rect.top};
    for (size_t i = 0; i < level.items.size(); ++i)
        if (contains(level.items[i].rect, local))
            return static_cast<int>(i);
    return -1;
}

// Moves the highlight and repaints only the old and new rows. An unchanged item returns early, so
// the owner gets no repeated WM_MENUSELECT. The message goes out last, after hot is updated: its
// handler may close the menu, so neither level nor shown may be used after it.
void Tracker::set_hot(size_t index, int item, bool by_stylus) {
    Level& level = m_levels[index];
    if (level.hot == item)
        return;
    if (level.hot >= 0)
        InvalidateRect(level.hwnd, &level.items[static_cast<size_t>(level.hot)].rect, FALSE);
    level.hot = item;
    if (item < 0)
        return;
    const ShownItem& shown = level.items[static_cast<size_t>(item)];
    InvalidateRect(level.hwnd, &shown.rect, FALSE);
    if (m_notify) {
        // WM_MENUSELECT identifies a submenu by its position and a plain item by its command id.
        UINT what = is_popup(shown) ? static_cast<UINT>(item) : shown.id;
        UINT flags = (shown.flags | MF_HILITE | (by_stylus ? MF_MOUSESELECT : 0)) & 0xFFFF;
        SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(what, flags), reinterpret_cast<LPARAM>(level.menu));
    }
}

// Common path for stylus and keys. Items that cannot be selected count as no item, so resting on a
// separator clears the highlight and closes any submenu below this level.
void Tracker::hover(size_t index, int item, bool by_stylus) {
    const Level& level = m_levels[index];
    int target = item >= 0 && selectable(level.items[static_cast<size_t>(item)]) ? item : -1;
    // A submenu stays open only while its item keeps the highlight.
    if (m_levels.size() > index + 1 && level.hot != target)
        close_from(index + 1);
    set_hot(index, target, by_stylus);
    // set_hot() may have run owner code that closed or changed the levels, so everything is looked
    // up again by index rather than through the earlier reference.
    if (m_done || m_levels.size() <= index || m_levels[index].hot != target)
        return;
    // Only the stylus opens a submenu by merely reaching its item; with keys the highlight can
    // pass over it. The size test keeps a submenu that is already open from being opened twice.
    if (by_stylus && target >= 0 && is_popup(m_levels[index].items[static_cast<size_t>(target)]) &&
        m_levels.size() == index + 1)
        open_submenu(index, target, false);
}

// Returns false if nothing was opened: the owner interfered, the submenu has no items, or its
// window could not be created. The parent level stays as it was in the last two cases.
bool Tracker::open_submenu(size_t index, int item, bool select_first) {
    HMENU sub = m_levels[index].items[static_cast<size_t>(item)].submenu;
    if (m_notify) {
        SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                    MAKELPARAM(static_cast<WORD>(item), FALSE));
        // The owner may have closed the menu meanwhile.
        if (m_done || m_levels.size() != index + 1 || m_levels[index].hot != item)
            return false;
    }
    Level level;
    level.menu = sub;
    level.items = snapshot(sub);
    if (level.items.empty())
        return false;
    SIZE size = layout_level(level);
    const Level& parent = m_levels[index];
    RECT row = parent.items[static_cast<size_t>(item)].rect;
    // The row is converted from window to screen coordinates, since place_submenu() is also given
    // the parent and the screen in those.
    RECT row_on_screen{parent.rect.left + row.left, parent.rect.top + row.top, parent.rect.left + row.right,
                       parent.rect.top + row.bottom};
    RECT placed = place_submenu(size, parent.rect, row_on_screen, screen_rect());
    m_levels.push_back(std::move(level));
    if (!show_level(m_levels.back(), placed)) {
        m_levels.pop_back();
        return false;
    }
    // Keys need a starting highlight in the new level. The stylus passes false and highlights
    // whatever it reaches next.
    if (select_first) {
        Level& opened = m_levels.back();
        set_hot(m_levels.size() - 1, next_selectable(opened, -1, 1), false);
    }
    return true;
}

// Closes the deepest level first. Each level is removed before its window is destroyed, so
// window_destroyed() no longer finds it and does not mistake an ordinary submenu close for the
// loss of the owner.
void Tracker::close_from(size_t index) {
    while (m_levels.size() > index) {
        HWND hwnd = m_levels.back().hwnd;
        m_levels.pop_back();
        if (hwnd)
            DestroyWindow(hwnd);
    }
}

// The first selectable default item wins, otherwise the first selectable item; -1 if there is
// none.
int Tracker::current_item(const Level& level) const {
    for (size_t i = 0; i < level.items.size(); ++i)
        if ((level.items[i].flags & MF_DEFAULT) && selectable(level.items[i]))
            return static_cast<int>(i);
    return next_selectable(level, -1, 1);
}

int Tracker::next_selectable(const Level& level, int from, int step) const {
    auto n = static_cast<int>(level.items.size());
    if (n == 0)
        return -1;
    // The added n keeps the index non-negative when stepping back: with 4 items, from 0 and step
    // -1 give (-1 + 4) % 4 = 3, and from 3 and step 1 give 0. Without a highlight, the search
    // starts at the end that the step moves away from.
    int start = from < 0 ? (step > 0 ? 0 : n - 1) : ((from + step) % n + n) % n;
    // With a step of 1 or -1, n tries visit each item once and come to the starting one last, so a
    // lone selectable item is found again.
    for (int k = 0; k < n; ++k) {
        int i = ((start + k * step) % n + n) % n;
        if (selectable(level.items[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

void Tracker::move_hot(int step) {
    size_t deepest = m_levels.size() - 1;
    int next = next_selectable(m_levels[deepest], m_levels[deepest].hot, step);
    if (next >= 0)
        hover(deepest, next, false);
}

void Tracker::stylus_down(POINT pt) {
    if (m_done)
        return;
    m_pressed = true;
    int index = level_at(pt);
    if (index < 0) {
        // The menu bar needs to know where the tap landed, so this is recorded before cancel()
        // ends the loop.
        if (m_bar) {
            m_bar->tapped_outside = true;
            m_bar->tap = pt;
        }
        cancel();
        return;
    }
    m_pen_level = index;
    m_down_at = pt;
    auto i = static_cast<size_t>(index);
    hover(i, item_at(m_levels[i], pt), true);
}

void Tracker::stylus_move(POINT pt) {
    // A stylus still down from before the menu opened (a hold) does not drive it.
    if (m_done || !m_pressed)
        return;
    int index = level_at(pt);
    if (index < 0)
        return;
    // A pen resting where it went down moves nothing, even where a submenu opened under it.
    if (index != m_pen_level && pt.x == m_down_at.x && pt.y == m_down_at.y)
        return;
    m_pen_level = index;
    auto i = static_cast<size_t>(index);
    hover(i, item_at(m_levels[i], pt), true);
}

void Tracker::stylus_up(POINT pt) {
    if (m_done || !m_pressed)
        return;
    m_pressed = false;
    int index = level_at(pt);
    // Lifting counts only in the level the pen was last followed in. If a submenu opened under a
    // resting pen, m_pen_level is still the parent, so lifting chooses nothing from the submenu.
    if (index < 0 || index != m_pen_level)
        return;
    const Level& level = m_levels[static_cast<size_t>(index)];
    int item = item_at(level, pt);
    if (item < 0)
        return;
    const ShownItem& shown = level.items[static_cast<size_t>(item)];
    // Lifting on a greyed item, a separator or a submenu title leaves the menu open.
    if (selectable(shown) && !is_popup(shown))
        choose(shown.id);
}

// Keys act on the deepest open level only. The step for the menu bar is stored before cancel(),
// and the loop's caller reads it afterwards.
void Tracker::key(WPARAM vk) {
    if (m_done || m_levels.empty())
        return;
    size_t deepest = m_levels.size() - 1;
    int hot = m_levels[deepest].hot;
    switch (vk) {
    case VK_DOWN:
        move_hot(1);
        break;
    case VK_UP:
        move_hot(-1);
        break;
    case VK_RIGHT:
        if (hot >= 0 && is_popup(m_levels[deepest].items[static_cast<size_t>(hot)])) {
            open_submenu(deepest, hot, true);
        } else if (m_bar) {
            // On to the next title of the menu bar.
            m_bar->step = 1;
            cancel();
        }
        break;
    case VK_RETURN:
        if (hot < 0)
            break;
        if (is_popup(m_levels[deepest].items[static_cast<size_t>(hot)]))
            open_submenu(deepest, hot, true);
        else
            choose(m_levels[deepest].items[static_cast<size_t>(hot)].id);
        break;
    case VK_LEFT:
        // Left closes one submenu at a time and steps to the previous title only from the first
        // level. A popup without a menu bar ignores it there.
        if (deepest > 0) {
            close_from(deepest);
        } else if (m_bar) {
            m_bar->step = -1;
            cancel();
        }
        break;
    case VK_ESCAPE:
        if (deepest > 0)
            close_from(deepest);
        else
            cancel();
        break;
    default:
        break;
    }
}

// Only the deepest level is searched. A letter with a single match acts at once, by opening the
// submenu or choosing the item, while a shared letter just moves the highlight.
void Tracker::character(WCHAR ch) {
    if (m_done || m_levels.empty())
        return;
    size_t deepest = m_levels.size() - 1;
    const Level& level = m_levels[deepest];
    std::vector<int> matches;
    for (size_t i = 0; i < level.items.size(); ++i) {
        WCHAR m = mnemonic_of(level.items[i].text);
        if (m != 0 && fold(m) == fold(ch) && selectable(level.items[i]))
            matches.push_back(static_cast<int>(i));
    }
    if (matches.empty())
        return;
    if (matches.size() > 1) {
        // Several items share the letter: each press moves to the next of them.
        int next = matches.front();
        // With matches 1 and 4, a highlight on 1 moves to 4. From 4 no match lies further down, so
        // next stays at the front and wraps to 1.
        for (int i : matches)
            if (i > level.hot) {
                next = i;
                break;
            }
        hover(deepest, next, false);
        return;
    }
    int only = matches.front();
    hover(deepest, only, false);
    if (m_done || m_levels.size() != deepest + 1)
        return;
    const ShownItem& shown = m_levels[deepest].items[static_cast<size_t>(only)];
    if (is_popup(shown))
        open_submenu(deepest, only, true);
    else
        choose(shown.id);
}

// The first result stands: once m_done is set, later calls to choose() or cancel() cannot
// overwrite m_chosen. The id is stored before finish() because closing the windows can run other
// code.
void Tracker::choose(UINT id) {
    if (m_done)
        return;
    m_chosen = id;
    finish();
}

void Tracker::cancel() {
    if (m_done)
        return;
    m_chosen = 0;
    finish();
}

void Tracker::window_destroyed(HWND hwnd) {
    // The owner went, and its owned windows with it.
    if (!m_closing && level_of(hwnd))
        cancel();
}

void Tracker::finish() {
    if (m_closing)
        return;
    // Set before anything is closed, because destroying the windows can call back into this class.
    // It stops a nested finish() and makes window_destroyed() ignore the tracker's own windows.
    m_closing = true;
    m_done = true;
    if (!m_levels.empty()) {
        // The handle is read and the grab and capture are released while the first window still
        // exists; close_from(0) then removes every level.
        HWND first = m_levels.front().hwnd;
        set_key_grab(nullptr, first);
        if (GetCapture() == first)
            ReleaseCapture();
    }
    close_from(0);
    // Closed by a message another thread sent: the loop waits in GetMessage, which serves such
    // messages without returning, so it needs a message to wake up for.
    if (InSendMessage())
        PostMessage(nullptr, WM_NULL, 0, 0);
}

} // namespace olza::user::menus

// The names this file uses below, not the whole namespace: a using-directive would reach the
// sources after this one in a unity batch.
using olza::user::menus::current_tracker;
using olza::user::menus::idle_hook;
using olza::user::menus::IdleHook;
using olza::user::menus::Level;
using olza::user::menus::Tracker;

namespace {

BOOL track(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params, olza::MenuBarTrack* bar) {
    if (!IsMenu(menu))
        return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (params && params->cbSize != sizeof(TPMPARAMS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (current_tracker()) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    bool notify = !(flags & TPM_NONOTIFY);
    UINT chosen = 0;
    bool shown = false;
    {
        // The inner scope ends the tracker before the closing messages go out, so an owner that
        // opens another menu while handling them is not turned away with
        // ERROR_POPUP_ALREADY_ACTIVE. The chosen id must be copied out before that.
        Tracker tracker(owner, flags, bar);
        if (notify)
            SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
        shown = tracker.open(menu, x, y, params ? &params->rcExclude : nullptr);
        if (shown)
            tracker.run();
        chosen = tracker.chosen();
    }
    // The owner may have been destroyed while the loop ran, so it is tested again. WM_EXITMENULOOP
    // pairs with the earlier WM_ENTERMENULOOP even when no popup was shown; the 0xFFFF form of
    // WM_MENUSELECT, which reports a closed menu, is sent only if one was.
    if (notify && IsWindow(owner)) {
        if (shown)
            SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (!shown) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The caller gets the id itself, 0 if the menu was cancelled, and no WM_COMMAND is posted.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted rather than sent, so the command is handled only after this function has returned to
    // its caller's loop. A cancelled menu still returns TRUE, just without a command.
    if (chosen != 0 && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

} // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    return track(menu, flags, x, y, owner, params, nullptr);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Ends the menu of the calling thread only, and returns FALSE if none is running or it is already
// closing.
BOOL EndMenu() {
    Tracker* t = current_tracker();
    if (!t || t->done())
        return FALSE;
    t->cancel();
    return TRUE;
}

namespace olza {

BOOL track_menu_bar_popup(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params,
                          MenuBarTrack* how) {
    // Cleared first so that a step or tap left from the previous popup is not taken for the result
    // of this one.
    if (how)
        *how = MenuBarTrack{};
    return track(menu, flags, x, y, owner, params, how);
}

void menu_set_idle_hook(MenuIdleHook hook) {
    IdleHook& h = idle_hook();
    std::lock_guard lk(h.lock);
    h.hook = std::move(hook);
}

HMENU menu_tracked() {
    Tracker* t = current_tracker();
    // Null once the menu is done, even though the tracker may still exist while it unwinds.
    return t && !t->done() ? t->root() : nullptr;
}

std::vector<RECT> menu_open_rects() {
    std::vector<RECT> out;
    if (Tracker* t = current_tracker())
        for (const Level& level : t->levels())
            out.push_back(level.rect);
    return out;
}

namespace {

// Searches from the deepest level up. The pointer refers into the tracker's own levels, so use it
// at once and do not keep it across anything that opens or closes a popup.
const Level* shown_level(HMENU menu) {
    Tracker* t = current_tracker();
    if (!t)
        return nullptr;
    const auto& levels = t->levels();
    for (size_t i = levels.size(); i-- > 0;)
        if (levels[i].menu == menu)
            return &levels[i];
    return nullptr;
}

} // namespace

// Leaves rect untouched and returns false if the menu is not shown on this thread or the position
// is out of range.
bool menu_item_screen_rect(HMENU menu, UINT position, RECT* rect) {
    const Level* level = shown_level(menu);
    if (!level || position >= level->items.size() || !rect)
        return false;
    const RECT& r = level->items[position].rect;
    *rect = RECT{level->rect.left + r.left, level->rect.top + r.top, level->rect.left + r.right,
                 level->rect.top + r.bottom};
    return true;
}

// -1 means either that the menu is not open or that nothing in it is highlighted.
int menu_highlighted(HMENU menu) {
    const Level* level = shown_level(menu);
    return level ? level->hot : -1;
}

size_t menu_count() {
    auto lk = user::menus::lock();
    return user::menus::count();
}

} // namespace olza
