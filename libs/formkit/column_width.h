#pragma once
// List column widths given in pixels. The screens' lists were laid out for the 96-DPI screen and
// its 12-pixel list font; the list font now follows the screen's DPI (it is the dialog font), so
// a width drawn for it grows by the same factor, or headers and values are cut. Widths a list
// takes from its own width or measures from a sample text are right at any DPI and stay.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"

namespace olza::formkit {

// A column width drawn for the 96-DPI screen, in pixels of this screen (its LOGPIXELSX / 96).
FORMKIT_API int ColumnWidth(int width_at_96_dpi);

// A list row height drawn for the 96-DPI screen, in pixels of this screen (its LOGPIXELSY / 96):
// rows set to the small screen's height would overlap at the screen's font.
FORMKIT_API int RowHeight(int height_at_96_dpi);

// A report list's columns as wide as their texts at the list's font (the header and every row's
// text, once the rows are in), so that the numbers a screen exists for show side by side without
// scrolling: every column but `elastic` takes its widest text; `elastic` (the name column) takes
// what the list's width leaves beside them, or its own widest text when nothing is left. Columns
// given in pixels drawn for the small screen scaled by ColumnWidth would push the numbers out of
// sight on the screen's width.
FORMKIT_API void FitColumnsToTexts(HWND list, int elastic);

// A report list's columns as wide as their widest cell and their header's words: the blanks
// headers carry to reserve room (full-width ones too) would push the values the screen exists
// for past its edge, so they are dropped from the headers. The list scrolls sideways where the
// columns are still wider than it.
FORMKIT_API void FitColumnsToWords(HWND list);

// A report list's foot moved up to its last whole row once its rows are in: a row cut in half at
// the foot is not read, and one that scrolls there never shows whole.
FORMKIT_API void ShowWholeRows(HWND list);

} // namespace olza::formkit
