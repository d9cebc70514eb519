#pragma once
// Menus: trees of items built in code or loaded from a module's MENU resource, and the popup
// menu that shows one and lets the user choose a command.
//
// A HMENU names a menu in the window layer's menu table; handle values are never reused within a
// run, so IsMenu answers FALSE for a destroyed menu and every call on it fails with
// ERROR_INVALID_MENU_HANDLE. Menus are not tied to a thread. A popup item (MF_POPUP) owns its
// submenu: DestroyMenu and DeleteMenu destroy it with the item, RemoveMenu hands it back to the
// caller, and ModifyMenu destroys the submenu of the item it replaces (unless the new item keeps
// that same submenu).
//
// Items are found MF_BYCOMMAND (the first item with that id, searching submenus depth first; a
// popup item answers to its submenu's handle value) or MF_BYPOSITION (0-based). Separators have
// id 0. A call that names a missing item fails with ERROR_MENU_ITEM_NOT_FOUND.
//
// TrackPopupMenu runs a modal loop on the calling thread: timers, posted messages of other windows
// and cross-thread sends keep being served while the menu is open. The menu is drawn white with
// black text; the item under the stylus or chosen by the keys is highlighted; checked items carry a
// tick, greyed ones grey text, popup items an arrow, and their submenu opens beside them.
//   Stylus: a tap on an enabled command chooses it; on a popup item, opens its submenu; on a greyed
//   item or a separator, nothing; outside every open menu, closes all with no choice. Only a
//   stylus that went down while the menu was open chooses: lifting a stylus held since before (a
//   menu opened by holding it on a field) chooses nothing.
//   Keys: Up/Down move over enabled items (skipping separators and greyed items, wrapping round),
//   Right or Enter on a popup item opens its submenu with its first item highlighted, Left or Esc
//   closes one level (Esc on the first level closes the menu), Enter chooses, a letter chooses the
//   item whose "&" mnemonic it is.
// Before a menu (or submenu) is shown its owner gets WM_INITMENUPOPUP (HMENU, MAKELPARAM(position
// in the parent, FALSE)), so it can check and grey items; WM_ENTERMENULOOP / WM_EXITMENULOOP
// (wParam TRUE) frame the loop and WM_MENUSELECT follows the highlight. TPM_NONOTIFY suppresses
// these sent notifications (not the posted WM_COMMAND).
// Result: with TPM_RETURNCMD the chosen id, 0 when closed without a choice. Otherwise a chosen
// command is posted to the owner as WM_COMMAND (MAKEWPARAM(id, 0), 0) after the menu has closed,
// and the call answers TRUE. It answers FALSE with ERROR_INVALID_MENU_HANDLE,
// ERROR_INVALID_WINDOW_HANDLE (owner), ERROR_POPUP_ALREADY_ACTIVE (a menu is already open on this
// thread) or ERROR_INVALID_PARAMETER (an empty menu).
// Placement: (x, y) is the corner named by the alignment flags. A menu that would run off the
// screen opens on the other side of (x, y) when it fits there, else it is pushed back inside; when
// TPMPARAMS.rcExclude is given and covered, the menu goes beside it (below it with TPM_VERTICAL).
// Each level shows its menu as it was when the level opened (after WM_INITMENUPOPUP).

#include "platform/user/styles.h"

#include "platform/core/types.h"

// MF_STRING, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, ... are in styles.h,
// shared with the resource compiler.
#define MF_INSERT 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_BYPOSITION 0x0400u
#define MF_HILITE 0x0080u
#define MF_UNHILITE 0x0000u
#define MF_DEFAULT 0x1000u

#define TPM_LEFTBUTTON 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_HORIZONTAL 0x0000u
#define TPM_VERTICAL 0x0040u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

// More WM_MENUSELECT flags; a closing menu sends MAKEWPARAM(0, 0xFFFF) with a null menu.
#define MF_SYSMENU 0x2000u
#define MF_MOUSESELECT 0x8000u

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and, recursively, the submenus of its popup items.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// `item` is the command id, or for MF_POPUP the submenu (reinterpret_cast<UINT_PTR>(HMENU)); the
// submenu then belongs to the new item. `text` is ignored for MF_SEPARATOR.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
inline BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text) {
    return AppendMenuW(menu, flags, item, text);
}
// Inserts before the item `position` names, in the menu that holds it (MF_BYPOSITION: past the
// end, 0xFFFFFFFF included, appends).
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
inline BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    return InsertMenuW(menu, position, flags, item, text);
}
// Replaces the item's text, id and flags; the submenu of a popup item replaced is destroyed unless
// the new item keeps it.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
inline BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text) {
    return ModifyMenuW(menu, position, flags, item, text);
}
// Takes the item out; a submenu survives and stays the caller's.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Takes the item out and destroys its submenu.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// The previous state (MF_CHECKED or MF_UNCHECKED), or (DWORD)-1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED bits), or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);

// -1 for an invalid menu.
int GetMenuItemCount(HMENU menu);
// The item's id; (UINT)-1 for a popup item or when there is no such position.
UINT GetMenuItemID(HMENU menu, int position);
// Copies the text (truncated to max - 1 units, terminated) and returns its length in units;
// with a null buffer or max 0, the length. 0 when there is no such item.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int max, UINT flags);
inline int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int max, UINT flags) {
    return GetMenuStringW(menu, item, buffer, max, flags);
}
// The item's MF_* flags; for a popup item the number of submenu items in the high byte of the low
// word, with MF_POPUP. (UINT)-1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// The submenu of the popup item at `position`, NULL when that item has none.
HMENU GetSubMenu(HMENU menu, int position);

// Builds a menu from the module's MENU resource (NULL: the program) by MAKEINTRESOURCE(id) or name;
// the caller destroys it. NULL with the last error of FindResource when there is none.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
inline HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) {
    return LoadMenuW(instance, name);
}

// `reserved` and `rect` are not used (as on Win32).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
// Closes the popup menu open on this thread, as a tap outside it does. FALSE when none is open.
BOOL EndMenu();
