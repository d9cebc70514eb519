#pragma once
// Private to platform/user: the popup menu open on a thread. One Tracker per TrackPopupMenu call,
// on its stack; it shows the menu and each open submenu as a level (a window of the menu class)
// and turns stylus and keys into highlighting, opening, closing and choosing.
//
// The first level's window holds the capture, so every stylus message comes to it whichever loop
// dispatches it, and the layer routes every key to it (State::menu_keys) for as long as the menu
// is open. A level shows a copy of the menu's items taken when it opened (after
// WM_INITMENUPOPUP), so an owner that edits or destroys the menu meanwhile cannot pull the items
// from under it.

#include "platform/core/types.h"
#include "platform/user/menu_bar.h"

#include <string>
#include <vector>

namespace olza::user::menus {

struct ShownItem {
    std::u16string text;
    UINT id = 0;
    UINT flags = 0;
    HMENU submenu = nullptr;
    RECT rect{}; // in the level's client coordinates
};

struct Level {
    HMENU menu = nullptr;
    HWND hwnd = nullptr;
    std::vector<ShownItem> items;
    RECT rect{}; // on the screen
    int hot = -1;
};

class Tracker {
public:
    // `bar`: the menu is a menu bar's popup (menu_bar.h); null for a plain popup menu.
    Tracker(HWND owner, UINT flags, MenuBarTrack* bar = nullptr);
    ~Tracker();
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

    // Shows the menu (WM_INITMENUPOPUP first); false when it is empty or cannot be shown.
    bool open(HMENU menu, int x, int y, const RECT* exclude);
    // The modal loop: until an item is chosen or the menu is closed.
    void run();
    bool done() const { return m_done; }
    UINT chosen() const { return m_chosen; }
    bool notify() const { return m_notify; }

    // From the menu windows' procedure (screen coordinates).
    void stylus_down(POINT pt);
    void stylus_move(POINT pt);
    void stylus_up(POINT pt);
    void key(WPARAM vk);
    void character(WCHAR ch);
    // Closes every level without a choice (a tap outside, Esc on the first level, EndMenu, a
    // lost capture, an owner that goes).
    void cancel();
    // A menu window went away without the tracker closing it.
    void window_destroyed(HWND hwnd);
    bool closing() const { return m_closing; }

    const Level* level_of(HWND hwnd) const;
    const std::vector<Level>& levels() const { return m_levels; }
    HMENU root() const { return m_root; }

private:
    int level_at(POINT pt) const;
    static int item_at(const Level& level, POINT pt);
    void hover(size_t level, int item, bool by_stylus);
    void set_hot(size_t level, int item, bool by_stylus);
    bool open_submenu(size_t level, int item, bool select_first);
    HWND show_level(Level& level, RECT placed);
    void close_from(size_t level);
    void choose(UINT id);
    void finish();
    void move_hot(int step);
    int next_selectable(const Level& level, int from, int step) const;
    // The item highlighted when the menu opens: its default item, else its first selectable one.
    int current_item(const Level& level) const;

    HWND m_owner;
    UINT m_flags;
    bool m_notify;
    HMENU m_root = nullptr;
    std::vector<Level> m_levels;
    bool m_pressed = false; // the stylus went down while the menu was open
    // The level the stylus last went down or moved in: a submenu that opens under a resting stylus
    // is not chosen from by the release of the tap that opened it.
    int m_pen_level = -1;
    POINT m_down_at{};
    bool m_done = false;
    bool m_closing = false;
    UINT m_chosen = 0;
    bool m_idle_served = false;
    MenuBarTrack* m_bar = nullptr;
};

// The tracker of the calling thread, nullptr when no menu is open on it.
Tracker* current_tracker();

// The menu windows (menu_popup.cpp): a one-pixel frame, a little room above the first item.
inline constexpr int kMenuFrame = 1;
inline constexpr int kMenuPadY = 2;
void register_menu_class();
extern const WCHAR kMenuClass[];
// The size a level needs for its items; sets each item's rectangle.
SIZE layout_level(Level& level);
void paint_level(HDC dc, const Level& level);

// Screen placement (menu_place.cpp).
RECT place_popup(SIZE size, int x, int y, UINT flags, const RECT* exclude, const RECT& screen);
RECT place_submenu(SIZE size, const RECT& parent, const RECT& item, const RECT& screen);

} // namespace olza::user::menus
