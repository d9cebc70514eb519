// Menus: making, editing and reading them.

#include "platform/user/menu.h"

#include "platform/core/errors.h"
#include "platform/user/menu_store.h"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace olza::user;

namespace {

// Creates, edits, queries and destroys menus held in a shared table and reached through handles.
// Each call takes the menu lock, resolves its handle or item, and works on the stored entry in
// place. Adding and replacing calls build the complete item first, so a rejected argument leaves
// the menu as it was. Where an item or menu goes away, it is detached under the lock, and its
// submenus are destroyed only after that lock scope has ended.
constexpr UINT kStoredFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                              MF_MENUBREAK | MF_SEPARATOR | MF_HELP | MF_DEFAULT | MF_HILITE;

// Under the lock: the item AppendMenu, InsertMenu and ModifyMenu make of their arguments; nothing
// when a popup's submenu is not a menu or is `into` itself.
std::optional<menus::Item> make_item(HMENU into, UINT flags, UINT_PTR item, LPCWSTR text) {
    menus::Item made;
    // MF_BYPOSITION is dropped here: it says how to find a place and is no property of the item.
    made.flags = flags & kStoredFlags;
    // A separator never keeps MF_POPUP, so later code won't look for a submenu in it; text and id
    // stay at their defaults.
    if (flags & MF_SEPARATOR) {
        made.flags &= ~MF_POPUP;
        return made;
    }
    if (text)
        made.text = text;
    if (flags & MF_POPUP) {
        auto sub = reinterpret_cast<HMENU>(item);
        if (!menus::find(sub))
            return std::nullopt;
        // A menu that held itself would be its own descendant, and a walk down its submenus would
        // come back to it.
        if (sub == into) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return std::nullopt;
        }
        made.submenu = sub;
        return made;
    }
    made.id = static_cast<UINT>(item);
    return made;
}

HMENU create(bool popup) {
    auto lk = menus::lock();
    menus::Menu m;
    m.popup = popup;
    return menus::insert(std::move(m));
}

// Takes an item out; with destroy, its submenu goes too.
BOOL take_out(HMENU menu, UINT position, UINT flags, bool destroy) {
    // Declared outside the locked block so that the item outlives it and its submenu can be dealt
    // with afterwards.
    menus::Item gone;
    {
        auto lk = menus::lock();
        menus::Place p = menus::locate(menu, position, flags);
        if (!p.menu)
            return FALSE;
        // The item is moved out before the erase, which would otherwise destroy its text and
        // submenu handle. By command, p.menu may be a submenu of `menu`, so the erase must go
        // through p.menu.
        gone = std::move(p.menu->items[p.index]);
        p.menu->items.erase(p.menu->items.begin() + static_cast<ptrdiff_t>(p.index));
    }
    // DestroyMenu takes the lock itself, hence the call after the block. Without `destroy` the
    // submenu stays in the table under its own handle.
    if (destroy && (gone.flags & MF_POPUP) && gone.submenu)
        DestroyMenu(gone.submenu);
    return TRUE;
}

} // namespace

HMENU CreateMenu() {
    return create(false);
}

HMENU CreatePopupMenu() {
    return create(true);
}

BOOL DestroyMenu(HMENU menu) {
    std::vector<menus::Item> items;
    {
        auto lk = menus::lock();
        if (!menus::find(menu))
            return FALSE;
        // The menu leaves the table first, so its handle is already invalid while the submenus of
        // its items are being destroyed.
        items = menus::erase(menu);
    }
    menus::destroy_items(std::move(items));
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    auto lk = menus::lock();
    return menus::find(menu) != nullptr;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
    auto lk = menus::lock();
    menus::Menu* m = menus::find(menu);
    if (!m)
        return FALSE;
    // The lock is held from the lookup to the push_back, so `m` stays valid while the item is
    // made.
    std::optional<menus::Item> made = make_item(menu, flags, item, text);
    if (!made)
        return FALSE;
    m->items.push_back(std::move(*made));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    auto lk = menus::lock();
    menus::Menu* m = menus::find(menu);
    if (!m)
        return FALSE;
    menus::Place p;
    // The place is built by hand because an index equal to the item count is a valid insertion
    // point although no item is there: with three items, position 7 becomes 3.
    if (flags & MF_BYPOSITION) {
        // Past the end (0xFFFFFFFF included) appends.
        p = menus::Place{m, std::min<size_t>(position, m->items.size())};
    } else {
        p = menus::locate(menu, position, flags);
        if (!p.menu)
            return FALSE;
    }
    std::optional<menus::Item> made = make_item(menu, flags, item, text);
    if (!made)
        return FALSE;
    // Inserts into the menu that holds the found item, which for a command id can be a submenu
    // instead of `menu`.
    p.menu->items.insert(p.menu->items.begin() + static_cast<ptrdiff_t>(p.index), std::move(*made));
    return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    HMENU old_submenu = nullptr;
    {
        auto lk = menus::lock();
        menus::Place p = menus::locate(menu, position, flags);
        if (!p.menu)
            return FALSE;
        std::optional<menus::Item> made = make_item(menu, flags, item, text);
        if (!made)
            return FALSE;
        menus::Item& target = p.menu->items[p.index];
        // The old submenu is noted before the item is overwritten. If the new item names the same
        // submenu, it must survive, as the new item now owns it.
        if ((target.flags & MF_POPUP) && target.submenu != made->submenu)
            old_submenu = target.submenu;
        // The whole item is replaced, so a check mark or grey state is lost unless `flags` passes
        // it again.
        target = std::move(*made);
    }
    if (old_submenu)
        DestroyMenu(old_submenu);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return take_out(menu, position, flags, false);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return take_out(menu, position, flags, true);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    auto lk = menus::lock();
    // `check` does double duty: it carries the lookup mode as well as the new state.
    menus::Place p = menus::locate(menu, item, check);
    if (!p.menu)
        return static_cast<DWORD>(-1);
    UINT& flags = p.menu->items[p.index].flags;
    DWORD previous = flags & MF_CHECKED;
    // Only the check bit changes: a greyed, checked item given MF_UNCHECKED stays greyed, and the
    // call returns MF_CHECKED.
    flags = (flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    auto lk = menus::lock();
    menus::Place p = menus::locate(menu, item, enable);
    if (!p.menu)
        return -1;
    // Both bits are replaced together, so MF_ENABLED (neither bit) clears whichever was set, and
    // going from MF_GRAYED to MF_DISABLED leaves only the latter.
    constexpr UINT kState = MF_GRAYED | MF_DISABLED;
    UINT& flags = p.menu->items[p.index].flags;
    auto previous = static_cast<BOOL>(flags & kState);
    flags = (flags & ~kState) | (enable & kState);
    return previous;
}

int GetMenuItemCount(HMENU menu) {
    auto lk = menus::lock();
    menus::Menu* m = menus::find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    auto lk = menus::lock();
    // A negative position turns into a huge unsigned one: -1 becomes 0xFFFFFFFF.
    menus::Place p = menus::locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!p.menu || (p.menu->items[p.index].flags & MF_POPUP))
        return static_cast<UINT>(-1);
    return p.menu->items[p.index].id;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int max, UINT flags) {
    auto lk = menus::lock();
    menus::Place p = menus::locate(menu, item, flags);
    if (!p.menu) {
        // A missing item still leaves the caller an empty string instead of old buffer contents.
        if (buffer && max > 0)
            buffer[0] = 0;
        return 0;
    }
    const std::u16string& text = p.menu->items[p.index].text;
    if (!buffer || max <= 0)
        return static_cast<int>(text.size());
    // One unit is reserved for the terminator, and the check above keeps max - 1 from going
    // negative. With max 5, "Paste" is copied as "Past" and 4 is returned.
    size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
    std::memcpy(buffer, text.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return static_cast<int>(n);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto lk = menus::lock();
    menus::Place p = menus::locate(menu, item, flags);
    if (!p.menu)
        return static_cast<UINT>(-1);
    const menus::Item& it = p.menu->items[p.index];
    if (!(it.flags & MF_POPUP))
        return it.flags;
    // A submenu that has since been destroyed counts as having no items.
    const menus::Menu* sub = menus::find(it.submenu);
    UINT count = sub ? static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
    // The count is capped at 255 to fit its byte, and flags above 0xFF, such as MF_DEFAULT, are
    // masked off so they cannot mix with it. Three items under a plain MF_POPUP item give 0x0310.
    return (count << 8) | (it.flags & 0xFF);
}

HMENU GetSubMenu(HMENU menu, int position) {
    auto lk = menus::lock();
    menus::Place p = menus::locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!p.menu || !(p.menu->items[p.index].flags & MF_POPUP))
        return nullptr;
    // The submenu is not detached: its item goes on owning the handle returned here.
    return p.menu->items[p.index].submenu;
}
