#pragma once
// The fonts the suite's dialog bases make at initialisation (TDialog here, the link library's
// TsDialog): the caption font of the input-mode label and the monospaced Gothic font of the
// edit fields, both made from the dialog's own font.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

class CWnd;
class CFont;
class CBrush;

namespace olza::formkit {

// caption: height 12, weight 700; gothic: the dialog's font in "ＭＳ ゴシック". Both are remade.
FORMKIT_API void make_dialog_fonts(CWnd& dialog, CFont& caption, CFont& gothic);
// Gives font to the dialog's children that are bound to CEdit objects by now.
FORMKIT_API void set_font_on_bound_edits(HWND dialog, CFont& font);
// The colours of the suite's dialogs for a colour request of kind `kind` (CTLCOLOR_BTN ...):
// buttons on `button`, the dialog, its scroll bars and statics on `background`, text drawn
// transparently on dc. Null for the other kinds (edit fields, lists), which keep their own.
FORMKIT_API HBRUSH dialog_colour_reply(UINT kind, HDC dc, CBrush& button, CBrush& background);

} // namespace olza::formkit
