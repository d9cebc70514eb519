#pragma once
// What a surveyor reads on the screen as it is shown, checked at the device's metrics: the
// caption at the screen's scale, list boxes whose foot cuts no row, list columns wide enough for
// the values they show where the list has the room, and screens as wide as the screen that end
// at the work area's edge instead of leaving a strip of what lies below them. The tests check
// their screens with it, and the script's shots check every screen they show.

#include "platform/core/types.h"

#include <string>
#include <vector>

namespace olza {

// Whether the screen's place counts: a screen its program shows counts; one a test made from its
// template alone stands where the dialog manager put it, not where its program puts it.
enum class Placement { counts, not_known };

// The problems of one window (a screen and its controls), each a sentence for a failure message.
std::vector<std::string> screen_layout_problems(HWND screen, Placement placement = Placement::counts);

// A report list's column: its width, and the pixels its widest text needs (its cells, and its
// head when asked) with the list's 3-pixel inset either side and, in the first column, the row's
// state image and icon before the text.
struct ListColumnNeed {
    std::u16string head;
    int width = 0;
    int need = 0;
};
std::vector<ListColumnNeed> list_column_needs(HWND list, bool with_heads, int most_rows);

// The problems of every visible top-level window but the instrument's strip stand-in.
std::vector<std::string> visible_screens_layout_problems();

} // namespace olza
