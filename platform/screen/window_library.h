#pragma once
// The desktop window's library, loaded only when a program opens a window: a headless start does
// not map SDL and the 40-odd libraries it brings.

#include "platform/screen/sdl_window.h"

#include <string>

namespace olza {

// The window library's calls; nullptr, with the reason in why, when it cannot be loaded.
const WindowCalls* load_window_calls(std::string* why);

// Why no window can open here, in the program's own words, before SDL is asked (which would only
// complain in its own): empty when the environment names a display or a video driver.
std::string missing_display();

} // namespace olza
