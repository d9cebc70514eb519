#pragma once
// Private to the colour chooser: its template and the widths of its two forms.

#include "platform/user/commdlg/choose_color.h"
#include "platform/user/dlgtemplate.h"

namespace olza::colour_chooser {

// Widths of the dialog's client area in dialog units of the screen's dialog font: the short
// form ends left of the sample; the full form is as wide as the portrait screens.
inline constexpr int kShortWidth = 76;
inline constexpr int kFullWidth = 132;

// The full form's template, made once; the dialog hides what lies right of kShortWidth when it
// opens short.
const DialogTemplate& chooser_template();

} // namespace olza::colour_chooser
