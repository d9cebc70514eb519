#pragma once
// The installer's screen: a desktop computer's, not the collector's.

namespace olza::pcsetup {

// A 640 x 480 screen at the desktop's 96 DPI, where the main window's 343 x 266 dialog units
// (ＭＳ Ｐゴシック 9) fit whole; at the collector's resolution they would run past the screen.
void use_desktop_screen();

} // namespace olza::pcsetup
