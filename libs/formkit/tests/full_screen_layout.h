#pragma once
// Checks that a template shown maximised is laid out across the screen: 270 x 374 dialog units is
// the client area of a maximised screen (dialog font 7 x 13 pixels on the 480 x 640 screen), and
// the instrument status bar covers the bottom 80 pixels, so the controls end 50 units above the
// foot. A template still laid out for a small portrait screen keeps its controls in the top-left
// corner and fails here.

#include "platform/user/dlgtemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace olza::formkit::screen_test {

inline constexpr SIZE kMaximisedClient{270, 374};
inline constexpr int kAboveStatusBar = 374 - 50;

// A drop-down combo box's height holds its list; closed it is one line.
inline int closed_height(const DialogControl& c) {
    return c.class_name == std::u16string_view(u"ComboBox") ? std::min<int>(c.cy, 14) : c.cy;
}

// A template with room left below its few rows keeps that room in proportion (reaches_down false).
inline void expect_spread_over_the_screen(HMODULE module, UINT id, bool reaches_down = true) {
    SCOPED_TRACE(testing::Message() << "template " << id);
    const DialogTemplate* t = find_dialog_template(module, id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cx, kMaximisedClient.cx);
    EXPECT_EQ(t->cy, kMaximisedClient.cy);
    int right = 0;
    int bottom = 0;
    for (const DialogControl& c : t->controls()) {
        EXPECT_GE(c.x, 0) << "control " << c.id;
        EXPECT_LE(c.x + c.cx, kMaximisedClient.cx) << "control " << c.id;
        EXPECT_LE(c.y + closed_height(c), kAboveStatusBar) << "control " << c.id << " under the bar";
        right = std::max(right, c.x + c.cx);
        bottom = std::max(bottom, c.y + closed_height(c));
    }
    EXPECT_GE(right, kMaximisedClient.cx * 95 / 100) << "controls reach across the screen";
    if (reaches_down) {
        EXPECT_GE(bottom, kAboveStatusBar * 85 / 100) << "controls reach down to the status bar";
    }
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
    int right = 0;
    for (const DialogControl& c : p->controls()) {
        EXPECT_LE(c.x + c.cx, p->cx) << "control " << c.id;
        EXPECT_LE(c.y + closed_height(c), p->cy) << "control " << c.id;
        right = std::max(right, c.x + c.cx);
    }
    EXPECT_GE(right, p->cx * 95 / 100) << "controls reach across the area";
}

} // namespace olza::formkit::screen_test
