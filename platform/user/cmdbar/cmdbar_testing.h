#pragma once
// For tests: where the parts of a command bar are on the screen, and a button's state.

#include "platform/core/types.h"

namespace olza {

enum class CommandBarPart { title, button, ok, close };

// The screen rectangle of a menu title (index: its position in the menu), a tool button (index:
// its command id) or an adornment (index unused); false when the bar has no such part.
bool command_bar_part_rect(HWND bar, CommandBarPart part, int index, RECT* rect);
// The TBSTATE_* bits of the button with that command, -1 when there is none.
int command_bar_button_state(HWND bar, int command);

} // namespace olza
