#pragma once
// The device's command bar: a strip along the top of a window's client area (the main frame's,
// child id 0xE800) holding, left to right, a menu bar, tool buttons with pictures and separators,
// and at the right end the adornments (the OK button and the close button).
//
// - The menu bar shows the titles of a MENU resource's popups in bold. A tap on a title opens its
//   popup (TrackPopupMenu, menu.h) with its top-left corner at the title's bottom-left corner;
//   the chosen command reaches the bar's parent as WM_COMMAND (id, 0). In an open popup, Left on
//   the first level and Right on an item without a submenu go to the neighbouring title; a tap on
//   another title opens that one, a tap on the same title closes it. The bar owns the menu and
//   destroys it with itself.
// - A tool button goes down under the stylus and acts when the stylus is lifted over it: the
//   parent gets WM_COMMAND (MAKEWPARAM(idCommand, 0), bar). Moving off it before lifting does
//   nothing. A button held for 500 ms shows its tooltip beside it until the stylus is lifted.
//   Buttons without TBSTATE_ENABLED are drawn grey and do nothing; TBSTYLE_CHECK buttons toggle
//   TBSTATE_CHECKED before they send their command.
// - The close adornment sends WM_CLOSE to the parent, the OK adornment WM_COMMAND (IDOK, 0, bar).
// The bar is the parent's width and CommandBar_Height high; it does not take the focus.

#include "platform/user/commctrl/imagelist.h"
#include "platform/user/menu.h"
#include "platform/user/window.h"

#include <cstddef>

// The bar's window class.
#define COMMANDBAR_CLASS u"CommandBar"

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_SEP 0x01
#define TBSTYLE_CHECK 0x02

// A separator's width when its TBBUTTON's iBitmap is 0.
#define CMDBAR_SEPARATOR_WIDTH 6

#define CMDBAR_HELP 0x0001u
#define CMDBAR_OK 0x0002u

struct TBBUTTON {
    int iBitmap;   // the picture (from CommandBar_AddBitmap); a separator's width in pixels
    int idCommand; // sent with WM_COMMAND
    BYTE fsState;  // TBSTATE_*
    BYTE fsStyle;  // TBSTYLE_*
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};
static_assert(sizeof(TBBUTTON) == 32);
static_assert(offsetof(TBBUTTON, idCommand) == 4);
static_assert(offsetof(TBBUTTON, fsState) == 8);
static_assert(offsetof(TBBUTTON, fsStyle) == 9);
static_assert(offsetof(TBBUTTON, dwData) == 16);
static_assert(offsetof(TBBUTTON, iString) == 24);
using LPTBBUTTON = TBBUTTON*;

// Makes an empty, visible bar as child `id` of `parent`, at the top of its client area. NULL on
// failure (a parent that is not a window).
HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id);
// Loads MENU resource `menu_id` of `instance` (NULL: the program) and inserts its titles before
// button `button` (past the end: at the end). FALSE when there is no such menu or the bar has a
// menu bar already.
BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menu_id, int button);
// The menu of the menu bar, NULL when the bar has none. `button` is not used: a bar has at most
// one menu bar.
HMENU CommandBar_GetMenu(HWND bar, int button);
// Redraws the menu bar after its menu was changed.
BOOL CommandBar_DrawMenuBar(HWND bar, int button);
// Adds `count` pictures of `width` x `height` from the BITMAP resource `bitmap_id` of `instance`
// (a strip, the pictures side by side; white is transparent). Returns the index of the first
// picture added, -1 on failure.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmap_id, int count, int width, int height);
// Appends buttons and separators.
BOOL CommandBar_AddButtons(HWND bar, UINT count, const TBBUTTON* buttons);
// Inserts one before button `button` (counting the menu bar as one button).
BOOL CommandBar_InsertButton(HWND bar, int button, const TBBUTTON* button_info);
// `tips` is an array of `count` string pointers (passed as LPTSTR, as device code does). They go,
// in order, to the bar's tool buttons, separators and the menu bar skipped. The strings are
// copied.
BOOL CommandBar_AddToolTips(HWND bar, UINT count, LPTSTR tips);
// The close button always; CMDBAR_OK adds the OK button left of it. CMDBAR_HELP is not supported
// (FALSE).
BOOL CommandBar_AddAdornments(HWND bar, DWORD flags, DWORD reserved);
// The bar's height in pixels (also for a hidden bar); 0 for an invalid bar.
int CommandBar_Height(HWND bar);
BOOL CommandBar_Show(HWND bar, BOOL show);
BOOL CommandBar_IsVisible(HWND bar);
inline void CommandBar_Destroy(HWND bar) {
    DestroyWindow(bar);
}
