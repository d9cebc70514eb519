#pragma once
// Driving popup menus headless in tests: answer the next TrackPopupMenu from inside its loop,
// read what a menu offers, choose an item by its text or close the menu.

#include "platform/core/types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::testkit {

// fn runs once, on the test's thread, inside the next TrackPopupMenu loop once the menu is shown
// and the loop is idle; it gets the menu passed to TrackPopupMenu. Calls queue up: several answer
// consecutive menus in order. A menu whose fn leaves it open goes on waiting for input (a test
// then taps or presses inside fn, or the menu stays open forever), so fn should end it.
void on_next_menu(std::function<void(HMENU)> fn);
// Forgets the queued functions not yet run (ScreenTest does this between tests).
void clear_menu_handlers();

// The items' texts as shown, "&" mnemonics kept; a separator as u"-".
std::vector<std::u16string> menu_texts(HMENU menu);

// Inside an open popup menu: chooses the item of `menu` whose text (with or without its "&"s) is
// `text`, as a tap on it does. `menu` may be a submenu: the popup items leading to it are opened
// first, as taps open them. Fails the test when there is no such item or it is not shown.
void choose_menu_item(HMENU menu, std::u16string_view text);
// Closes every level of the open popup menu without a choice, as a tap outside it does.
void close_menu();

// Where an item of an open menu (or submenu) is on the screen; false when it is not shown.
bool menu_item_rect(HMENU menu, UINT position, RECT* rect);

} // namespace olza::testkit
