/*
 * Turns each layout problem found on a screen into its own non-fatal failure.
 */
#include "platform/testkit/screen_layout.h"

#include <gtest/gtest.h>

namespace olza::testkit {

void expect_reads_whole(HWND screen) {
    for (const std::string& problem : screen_layout_problems(screen))
        ADD_FAILURE() << problem;
}

} // namespace olza::testkit
