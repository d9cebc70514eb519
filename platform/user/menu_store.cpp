// The menu table: handles that are never reused, so a stale HMENU is always detected.

#include "platform/user/menu_store.h"

#include "platform/core/errors.h"
#include "platform/user/menu.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace olza::user::menus {
namespace {

// Keeps all menus in one map from handle value to Menu, behind one lock that callers take with
// lock() before they use find, insert, erase, count or locate. The map owns the menus through
// unique_ptr, so a Menu pointer survives later insertions, until its own entry is erased. Handle
// values only rise, 0x30010, 0x30014 and so on. Submenus are linked by handle, so erase takes out
// one menu and destroy_items follows the links to the rest.
struct Table {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::unique_ptr<Menu>> menus;
    // Above every command id (a WORD), so a popup item's handle value never equals one.
    uintptr_t next_handle = 0x30010;
};

Table& table() {
    static Table t;
    return t;
}

Place locate_command(HMENU handle, UINT id, int depth) {
    Menu* m = find(handle);
    // A menu that (wrongly) contains itself must not loop for ever.
    if (!m || depth > 64)
        return {};
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& item = m->items[i];
        if (item.flags & MF_POPUP) {
            if (reinterpret_cast<uintptr_t>(item.submenu) == id)
                return {m, i};
            // A submenu is searched before the items after it, so with duplicate ids the first in
            // this order wins.
            if (Place p = locate_command(item.submenu, id, depth + 1); p.menu)
                return p;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return {m, i};
        }
    }
    return {};
}

} // namespace

Lock lock() {
    return Lock(table().lock);
}

Menu* find(HMENU menu) {
    auto& menus = table().menus;
    auto it = menus.find(reinterpret_cast<uintptr_t>(menu));
    if (it == menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return it->second.get();
}

HMENU insert(Menu menu) {
    Table& t = table();
    uintptr_t value = t.next_handle;
    t.next_handle += 4;
    t.menus.emplace(value, std::make_unique<Menu>(std::move(menu)));
    return reinterpret_cast<HMENU>(value);
}

std::vector<Item> erase(HMENU menu) {
    auto& menus = table().menus;
    auto it = menus.find(reinterpret_cast<uintptr_t>(menu));
    if (it == menus.end())
        return {};
    std::vector<Item> items = std::move(it->second->items);
    menus.erase(it);
    return items;
}

size_t count() {
    return table().menus.size();
}

Place locate(HMENU menu, UINT position, UINT flags) {
    Menu* m = find(menu);
    if (!m)
        return {};
    Place p = (flags & MF_BYPOSITION) ? (position < m->items.size() ? Place{m, position} : Place{})
                                      : locate_command(menu, position, 0);
    // A bad handle has already returned above with its own error, so this one means that the menu
    // exists but the item does not.
    if (!p.menu)
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return p;
}

void destroy_items(std::vector<Item> items) {
    // Iteratively, so a deep tree needs no deep stack.
    while (!items.empty()) {
        Item item = std::move(items.back());
        items.pop_back();
        if (!(item.flags & MF_POPUP) || !item.submenu)
            continue;
        std::vector<Item> inner;
        {
            // Taken afresh for each submenu. The mutex is not recursive, so a caller that still
            // held it would deadlock here.
            auto lk = lock();
            inner = erase(item.submenu);
        }
        for (Item& i : inner)
            items.push_back(std::move(i));
    }
}

void reset_for_tests() {
    auto lk = lock();
    table().menus.clear();
}

} // namespace olza::user::menus
