#pragma once
// What the message box's type flags mean for its controls: the buttons each set shows and what
// they answer, what Esc answers, the icon and its beep, the button that gets the focus, and the
// icon TfxMessageBox adds. Pure tables, testable without windows.

#include "platform/core/types.h"

#include <optional>
#include <span>
#include <vector>

namespace olza::formkit {

struct MessageButton {
    int id;     // control id in the box's template
    int result; // what a click returns
};

// The buttons the set in type & 0x0F shows, left to right; OK 1006 alone for MB_OK and for the
// unknown sets 6 to 15.
std::span<const MessageButton> message_box_buttons(UINT type);
// What a click on the button returns; 0 for an id that is no button of the box.
int message_box_click_result(int id);
// What Esc answers; 0 when the box stays open (Abort/Retry/Ignore and the sets 6 to 15).
int message_box_cancel_result(UINT type);
// The icon control shown for type & 0xF0 (the default icon for values without an icon of their
// own), and the beep it makes (none with the default icon).
int message_box_icon_control(UINT type);
std::optional<UINT> message_box_beep(UINT type);
// The ids the box posts to itself, in order, to move the focus off the first button
// (MB_DEFBUTTON2 and, for three buttons, MB_DEFBUTTON3; with both bits the third is last).
std::vector<int> message_box_focus_posts(UINT type);
// TfxMessageBox's type: the exclamation icon added when there is no icon, except for the
// Abort/Retry/Ignore and Retry/Cancel sets and the unknown sets.
UINT fx_message_box_type(UINT type);

} // namespace olza::formkit
