#pragma once
// Private to platform/user: the menu table behind HMENU. Menus are shared by every thread, so
// the table has a lock of its own (never held while a window procedure runs).

#include "platform/core/types.h"

#include <mutex>
#include <string>
#include <vector>

namespace olza::user::menus {

struct Item {
    std::u16string text;
    UINT id = 0;
    UINT flags = 0;          // MF_* state and kind bits, never MF_BYPOSITION
    HMENU submenu = nullptr; // MF_POPUP items own it
};

struct Menu {
    bool popup = false; // made by CreatePopupMenu (or a submenu of LoadMenu)
    std::vector<Item> items;
};

using Lock = std::unique_lock<std::mutex>;
Lock lock();

// Under the lock. The menu behind a handle, or nullptr (ERROR_INVALID_MENU_HANDLE set).
Menu* find(HMENU menu);
HMENU insert(Menu menu);
// Under the lock: takes the menu out of the table and returns it (empty when there is none).
std::vector<Item> erase(HMENU menu);
size_t count();

// Under the lock: where an item is. MF_BYPOSITION looks in `menu` itself; MF_BYCOMMAND searches
// it and its submenus depth first for the id (a popup item answers to its submenu's handle value
// too). nullptr when there is none.
struct Place {
    Menu* menu = nullptr;
    size_t index = 0;
};
Place locate(HMENU menu, UINT position, UINT flags);

// Not under the lock: destroys the submenus of these items, recursively.
void destroy_items(std::vector<Item> items);

// Removes the table's every menu (tests start fresh).
void reset_for_tests();

} // namespace olza::user::menus
