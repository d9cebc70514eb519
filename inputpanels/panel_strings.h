#pragma once
// The numeric panel's registered-string pages: twelve strings drawn over the page band, each
// centred in its cell, in a bold font, or in a narrowed one when the bold one is too wide.

#include "platform/gdi/gdi_types.h"

#include <functional>
#include <string>

namespace olza::panels {

// The cell of registered string cell k (0..11) of a page: three rows of four.
RECT string_cell_rect(int cell);

// The font of a cell: `base` made bold when the string fits the cell in bold (bold_width is
// its width there), else with a character width of 47 / (2 * length) and normal weight.
LOGFONTW string_cell_font(const LOGFONTW& base, int bold_width, size_t length);

// Draws the page's twelve strings (page 1: 1..12, page 2: 13..24) with the window's font;
// empty strings draw nothing.
void draw_registered_strings(HWND hwnd, HDC dc, int page,
                             const std::function<std::u16string(int)>& registered);

} // namespace olza::panels
