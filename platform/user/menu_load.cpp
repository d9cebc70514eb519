// LoadMenu: a menu built from a module's MENU resource.

#include "platform/user/menu.h"
#include "platform/user/menutemplate.h"
#include "platform/user/resource.h"

#include <string>

namespace {

// Appends the template's items to `menu`; false (with whatever was built left to the caller to
// destroy) when a menu cannot be made.
bool fill(HMENU menu, std::span<const olza::MenuItemTemplate> items, int depth) {
    if (depth > 64)
        return false;
    for (const olza::MenuItemTemplate& t : items) {
        // The template's view is terminated, but a copy keeps that from mattering.
        std::u16string text(t.text);
        if (t.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            if (!sub)
                return false;
            if (!AppendMenuW(menu, t.flags, reinterpret_cast<UINT_PTR>(sub), text.c_str())) {
                DestroyMenu(sub);
                return false;
            }
            if (!fill(sub, t.items(), depth + 1))
                return false;
        } else if (!AppendMenuW(menu, t.flags, t.id, text.c_str())) {
            return false;
        }
    }
    return true;
}

} // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    const olza::MenuTemplate* t = olza::find_menu_template(instance, name);
    if (!t)
        return nullptr;
    HMENU menu = CreateMenu();
    if (!fill(menu, t->items(), 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}
