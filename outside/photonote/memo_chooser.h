#pragma once
// The choosers: a small popup of cells at a screen point; a tap on a cell chooses its value, the
// last cell ("×") or Esc dismisses it.

namespace olza::photonote {

enum class ChooserKind { colour, width, stamp, stamp_size, erase_size };

// The chosen value, or -1 when dismissed. Cells are laid out in `columns` columns (3 when not
// positive), each 8 × size pixels square (size 4 when not positive), from (x, y) moved onto the
// screen.
int choose(ChooserKind kind, int columns, int x, int y, int size);

} // namespace olza::photonote
