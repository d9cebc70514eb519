#pragma once
// The desktop window's library, loaded only when a program opens a window: a headless start does
// not map SDL and the 40-odd libraries it brings.

#include "platform/screen/sdl_window.h"

#include <string>

namespace olza {

// The window library's calls; nullptr, with the reason in why, when it cannot be loaded.
const WindowCalls* load_window_calls(std::string* why);

} // namespace olza
