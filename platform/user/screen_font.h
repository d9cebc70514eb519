#pragma once
// The screen's dialog font: the face and size the device's templates name ("MS UI Gothic",
// 9 points at the screen's LOGPIXELSY, 23 pixels at 184 DPI). What the platform draws without
// a template of the device's own takes it too, so that it reads at the scale of the screens it
// opens over: popup menus, the message box, the colour chooser.

#include "platform/core/types.h"

namespace olza {

inline constexpr WORD kScreenFontPoints = 9;
inline constexpr char16_t kScreenFontFace[] = u"MS UI Gothic";
// The templates' push buttons are 14 dialog units tall at that font (42 pixels at 184 DPI):
// a button a box makes at run time is at least as tall.
inline constexpr int kTemplateButtonUnits = 14;

// The font, made once for the process at the screen's resolution (again should the resolution
// change) and shared by every caller: never delete it.
HFONT screen_dialog_font();

} // namespace olza
