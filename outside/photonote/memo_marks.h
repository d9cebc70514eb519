#pragma once
// What the memos look like: the colour table, the stamps and the eraser's square.

#include "platform/gdi/gdi_types.h"

#include <string>
#include <string_view>

namespace olza::photonote {

// The colour of an index (CLR_INVALID outside 0..7).
COLORREF palette_colour(int index);
// The side in picture pixels of a stamp of size 0, 1, 2 (others as 2).
int stamp_side(int size);
// The side in picture pixels of the eraser's square for an eraser size.
int erase_side(int size);
// Today's date as the date stamp writes it ("2026/12/14").
std::u16string date_text();
// A stamp into box: 0 writes `date` centred on one line as high as half the box (it may run
// wider than the box), 1..9 draw a mark with lines of line_width. Unknown stamps draw nothing.
void draw_mark(HDC dc, const RECT& box, int stamp, COLORREF colour, int line_width, std::u16string_view date);

} // namespace olza::photonote
