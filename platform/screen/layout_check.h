#pragma once
// What a surveyor reads on the screen as it is shown, checked at the device's metrics:
// - every text a visible control draws itself, measured with the control's own font where the
//   control draws it: a static's lines (wrapped at its width: no line below its foot, no word
//   past its side), a button's, check box's or radio button's label, a group box's title, each
//   tab's label, each item of a combo box in its field, each head and cell of a report list
//   (a cell the list scrolls to is whole, one its column cuts is not), and the window's title
//   in its caption, clear of the keypad's input-mode label the screen shows there;
// - a wrapped static that leaves one character alone on a line (a lone last letter or closing
//   mark reads as a cut text; a line the text itself ends is its own);
// - no control under a window docked along the screen's foot (the GNSS link's status window,
//   the instrument's strip) that is drawn over it;
// - the caption at the screen's scale and list boxes whose foot cuts no row;
// - screens and pages meant to cover their area (as wide or as high as it, give or take a few
//   pixels) that leave a strip of what lies below at any of its edges. A screen one pixel short
//   (a template's dialog units rounded to the screen's pixels) covers it.
// The tests check their screens with it, and the script's shots check every screen they show.

#include "platform/core/types.h"

#include <string>
#include <vector>

namespace olza {

// Whether the screen's place counts: a screen its program shows counts; one a test made from its
// template alone stands where the dialog manager put it, not where its program puts it (nor do
// the pages in it).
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
