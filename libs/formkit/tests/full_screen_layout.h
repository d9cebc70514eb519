#pragma once
// The layout check of a template shown maximised: it is the client area of a maximised dialog on
// the 480 x 640 screen (270 x 374 units with "MS UI Gothic" 9 pt), its controls stay inside it
// and end 50 units (80 pixels) above its foot, where the instrument's status bar lies, and they
// are spread over the screen: one reaches the right ninth, one the lower third.

#include "platform/core/utf.h"
#include "platform/user/dlgtemplate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olza::formkit::screen_test {

inline constexpr int kMaximisedWidth = 270;
inline constexpr int kMaximisedHeight = 374;
inline constexpr int kStatusBarUnits = 50;

// A page of a frame that docks a window along its foot (the GNSS window, 26 units) ends above it.
inline constexpr int kGnssWindowUnits = 26;

// How far down a control reaches: a drop-down list's template height is its open list; closed it
// is one line.
inline int control_bottom(const DialogControl& c) {
    return c.y + (c.class_name == u"ComboBox" ? std::min<int>(c.cy, 14) : c.cy);
}

inline void expect_ends_above(const DialogTemplate& t, int foot) {
    for (const DialogControl& c : t.controls())
        EXPECT_LE(control_bottom(c), foot) << c.id;
}

inline void expect_fills_the_screen(const DialogTemplate& t) {
    SCOPED_TRACE(to_utf8(t.caption));
    EXPECT_EQ(t.cx, kMaximisedWidth);
    EXPECT_EQ(t.cy, kMaximisedHeight);
    int right = 0, bottom = 0;
    for (const DialogControl& c : t.controls()) {
        EXPECT_LE(c.x + c.cx, kMaximisedWidth) << c.id;
        right = std::max(right, c.x + c.cx);
        bottom = std::max(bottom, control_bottom(c));
    }
    expect_ends_above(t, kMaximisedHeight - kStatusBarUnits);
    EXPECT_GE(right, kMaximisedWidth * 8 / 9);
    EXPECT_GE(bottom, kMaximisedHeight * 2 / 3);
}

} // namespace olza::formkit::screen_test
