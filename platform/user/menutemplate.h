#pragma once
// Menus as the resource compiler leaves them in a library: a constant tree of items, one
// MenuTemplate per MENU. LoadMenu builds its menu from this.

#include "platform/core/types.h"

#include <span>
#include <string_view>

namespace olza {

struct MenuItemTemplate {
    std::u16string_view text; // a view of a terminated literal; empty for a separator
    WORD id = 0;              // 0 for popups and separators
    // MF_GRAYED, MF_DISABLED (INACTIVE), MF_CHECKED, MF_MENUBARBREAK, MF_MENUBREAK, MF_HELP, and
    // MF_POPUP or MF_SEPARATOR for those items (platform/user/styles.h).
    UINT flags = 0;
    const MenuItemTemplate* item_data = nullptr; // a popup's items
    size_t item_count = 0;

    std::span<const MenuItemTemplate> items() const { return {item_data, item_count}; }
};

struct MenuTemplate {
    const MenuItemTemplate* item_data = nullptr; // the menu bar, or the popups of a context menu
    size_t item_count = 0;

    std::span<const MenuItemTemplate> items() const { return {item_data, item_count}; }
};

// The menu of a module (NULL: the program), by MAKEINTRESOURCE(id) or by name; nullptr with the
// last error of FindResource when there is none.
const MenuTemplate* find_menu_template(HMODULE module, LPCWSTR name);

} // namespace olza
