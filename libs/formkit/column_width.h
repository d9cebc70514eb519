#pragma once
// List column widths given in pixels. The screens' lists were laid out for the 96-DPI screen and
// its 12-pixel list font; the list font now follows the screen's DPI (it is the dialog font), so
// a width drawn for it grows by the same factor, or headers and values are cut. Widths a list
// takes from its own width or measures from a sample text are right at any DPI and stay.

#include "libs/formkit/formkit_export.h"

namespace olza::formkit {

// A column width drawn for the 96-DPI screen, in pixels of this screen (its LOGPIXELSX / 96).
FORMKIT_API int ColumnWidth(int width_at_96_dpi);

} // namespace olza::formkit
