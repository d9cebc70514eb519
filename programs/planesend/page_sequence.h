#pragma once
// The pages of a visit: the main screen, then the selection screen. A page's result steers:
// 0 ends, 1 goes back one page, 2 goes forward one page.

#include "platform/core/types.h"

namespace olza::planesend {

void RunPageSequence(HWND host);

} // namespace olza::planesend
