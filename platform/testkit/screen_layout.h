#pragma once
// The screen layout check (platform/screen/layout_check.h) as test failures.

#include "platform/screen/layout_check.h"

namespace olza::testkit {

using olza::Placement;
using olza::screen_layout_problems;
using olza::visible_screens_layout_problems;

// A test failure for each problem of the screen as its program shows it.
void expect_reads_whole(HWND screen);

} // namespace olza::testkit
