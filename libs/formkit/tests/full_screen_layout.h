#pragma once
// Layout checks of templates shown maximised: 270 x 374 dialog units is the client area of a
// maximised screen ("MS UI Gothic" 9 pt, 7 x 13 pixels a character on the 480 x 640 screen); the
// instrument's status bar covers the bottom 80 pixels, so the controls end 50 units above the
// foot; and they are spread over the screen. A template still laid out for a small portrait
// screen keeps its controls in the top-left corner and fails here.

#include "platform/core/utf.h"
#include "platform/user/dlgtemplate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olza::formkit::screen_test {

inline constexpr int kMaximisedWidth = 270;
inline constexpr int kMaximisedHeight = 374;
inline constexpr int kStatusBarUnits = 50;
inline constexpr int kAboveStatusBar = kMaximisedHeight - kStatusBarUnits;

// A page of a frame that docks a window along its foot (the GNSS window, 26 units) ends above it.
inline constexpr int kGnssWindowUnits = 26;

// How far down a control reaches: a drop-down list's template height is its open list; closed it
// is one line.
inline int control_bottom(const DialogControl& c) {
    return c.y + (c.class_name == u"ComboBox" ? std::min<int>(c.cy, 14) : c.cy);
}

inline void expect_ends_above(const DialogTemplate& t, int foot) {
    for (const DialogControl& c : t.controls())
        EXPECT_LE(control_bottom(c), foot) << "control " << c.id;
}

// Right edge and foot of the lowest control, checking that every control stays inside `width`.
struct ControlExtent {
    int right = 0;
    int bottom = 0;
};
inline ControlExtent control_extent(const DialogTemplate& t, int width) {
    ControlExtent e;
    for (const DialogControl& c : t.controls()) {
        EXPECT_GE(c.x, 0) << "control " << c.id;
        EXPECT_LE(c.x + c.cx, width) << "control " << c.id;
        e.right = std::max(e.right, c.x + c.cx);
        e.bottom = std::max(e.bottom, control_bottom(c));
    }
    return e;
}

// The template is the maximised client area, its controls end above the status bar and reach
// across to `min_right` and down to `min_bottom` units.
inline void expect_maximised_and_spread(const DialogTemplate& t, int min_right, int min_bottom) {
    EXPECT_EQ(t.cx, kMaximisedWidth);
    EXPECT_EQ(t.cy, kMaximisedHeight);
    const ControlExtent e = control_extent(t, kMaximisedWidth);
    expect_ends_above(t, kAboveStatusBar);
    EXPECT_GE(e.right, min_right) << "controls reach across the screen";
    EXPECT_GE(e.bottom, min_bottom) << "controls reach down the screen";
}

// Fills the screen: one control reaches the right ninth, one the lower third.
inline void expect_fills_the_screen(const DialogTemplate& t) {
    SCOPED_TRACE(to_utf8(t.caption));
    expect_maximised_and_spread(t, kMaximisedWidth * 8 / 9, kMaximisedHeight * 2 / 3);
}

// Spread over the screen by rows: the controls reach across it and, unless the template keeps
// the room below its few rows in proportion (reaches_down false), down to the status bar.
inline void expect_spread_over_the_screen(HMODULE module, UINT id, bool reaches_down = true) {
    SCOPED_TRACE(testing::Message() << "template " << id);
    const DialogTemplate* t = find_dialog_template(module, id);
    ASSERT_NE(t, nullptr);
    expect_maximised_and_spread(*t, kMaximisedWidth * 95 / 100,
                                reaches_down ? kAboveStatusBar * 85 / 100 : 0);
}

// A page placed over the area control `area` of a spread screen is spread over that area.
inline void expect_page_spread_over_its_area(HMODULE module, UINT screen, int area, UINT page) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    const DialogTemplate* s = find_dialog_template(module, screen);
    const DialogTemplate* p = find_dialog_template(module, page);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(p, nullptr);
    const auto controls = s->controls();
    const auto a = std::find_if(controls.begin(), controls.end(),
                                [area](const DialogControl& c) { return c.id == area; });
    ASSERT_NE(a, controls.end());
    EXPECT_EQ(p->cx, a->cx);
    EXPECT_EQ(p->cy, a->cy);
    const ControlExtent e = control_extent(*p, p->cx);
    expect_ends_above(*p, p->cy);
    EXPECT_GE(e.right, p->cx * 95 / 100) << "controls reach across the area";
}

} // namespace olza::formkit::screen_test
