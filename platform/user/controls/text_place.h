#pragma once
// Where the standard controls draw their own texts: the rectangle (client coordinates) and the
// DrawText format. The controls paint by it and the screen's reading check
// (platform/screen/layout_check) measures by it, so that what is measured is what is drawn.

#include "platform/core/types.h"

#include <optional>

namespace olza {

struct TextPlace {
    RECT area{};
    UINT format = 0;
};

// A text static's text; none for a picture, a shape or an owner-drawn static.
std::optional<TextPlace> static_text_place(HWND control);

// A push button's, check box's or radio button's label; none for a group box, an owner-drawn
// button or one that shows a picture.
std::optional<TextPlace> button_label_place(HWND control);

// The room of a group box's title on its top line (one line, from its left end).
std::optional<TextPlace> group_box_title_place(HWND control);

// Where a combo box that is not owner-drawn shows its chosen item (for one with an edit field,
// the field's width); none for an owner-drawn one.
std::optional<TextPlace> combo_field_text_place(HWND control);

} // namespace olza
