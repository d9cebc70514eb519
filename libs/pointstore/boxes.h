#pragma once
// The store's own message boxes and the overwrite question of the coordinate list.
//
// The boxes are the dialog library's (TMessageBox, TfxMessageBox). The overwrite question is the
// store's own screen (za_overwrite_dialog.h) unless another prompt is installed.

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

// The overwrite confirmation that JZaPutXY asks before replacing stored X and Y.
struct OverwriteAnswer {
    int result = 1;        // IDOK (yes) or IDCANCEL (no)
    bool dont_ask = false; // "do not show this again" was ticked
};
using OverwritePrompt = OverwriteAnswer (*)(int number, const char16_t* name);
// Installs another prompt; nullptr answers with the default button, yes, without asking anyone
// (for callers that have no screen). Returns the prompt it replaces.
OverwritePrompt set_overwrite_prompt(OverwritePrompt prompt);
OverwriteAnswer ask_overwrite(int number, const char16_t* name);
// The store's overwrite question on its screen (za_overwrite_dialog.h), the prompt JZaPutXY asks
// by default: yes is 1, no and a screen that could not be shown answer otherwise.
OverwriteAnswer ask_overwrite_on_screen(int number, const char16_t* name);

} // namespace olza::pointstore
