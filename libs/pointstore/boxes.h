#pragma once
// The store's own message boxes and the overwrite question of the coordinate list.
//
// The boxes belong to the dialog library, which itself links this store; so the store does
// not link it but looks its exports up in the running process when a box is due:
//     extern "C" int TMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT type);
//     extern "C" int TfxMessageBox(const WCHAR* text, UINT type, UINT helpId);
// When the dialog library is not loaded the call goes on as if the user had taken the box's
// default button.

#include "platform/core/types.h"

namespace olza::pointstore {

inline constexpr UINT kIconStop = 0x10;
inline constexpr UINT kIconWarning = 0x30;
inline constexpr UINT kIconInformation = 0x40;

// TMessageBox with no owner.
int show_box(const char16_t* text, const char16_t* caption, UINT type);
// TfxMessageBox (the application's caption).
int show_app_box(const char16_t* text, UINT type);
// The button a box of this type answers with when nobody presses one.
int default_box_result(UINT type);

// The overwrite confirmation that JZaPutXY asks before replacing stored X and Y. The screen
// lives with the store's screens; until one is installed the question takes its default
// button, yes.
struct OverwriteAnswer {
    int result = 1;        // IDOK (yes) or IDCANCEL (no)
    bool dont_ask = false; // "do not show this again" was ticked
};
using OverwritePrompt = OverwriteAnswer (*)(int number, const char16_t* name);
// Installs the screen (nullptr: the default answer again); returns the one it replaces.
OverwritePrompt set_overwrite_prompt(OverwritePrompt prompt);
OverwriteAnswer ask_overwrite(int number, const char16_t* name);

} // namespace olza::pointstore
