#pragma once
// Layout checks of the templates a program shows over the whole screen, measured as the device
// draws them: dialog units through the dialog font at the screen's resolution, on the 480-pixel
// wide screen whose foot the instrument's 80-pixel status strip covers. Such a template spans at
// least nine tenths of the screen's width, its controls are spread over it, and they end above
// the status strip. A template drawn for a quarter of the screen fails here.

#include "platform/core/utf.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dlglayout.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/metrics.h"
#include "platform/user/styles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olza::formkit::screen_test {

inline constexpr int kScreenWidth = 480;
inline constexpr int kScreenHeight = 640;
inline constexpr int kStatusStripHeight = 80;
inline constexpr int kStatusStripTop = kScreenHeight - kStatusStripHeight;

// A page of a frame that docks the GNSS window along its foot ends above it: the window keeps
// its pixels (26 units of its 5-point face, whose base units are 14 pixels high: 46 pixels),
// and the frame's 3-pixel edge lies under it.
inline constexpr int kGnssWindowHeight = 46;

// How far down a control reaches, in units: a drop-down list's template height is its open list;
// closed it is one line.
inline int control_bottom(const DialogControl& c) {
    return c.y + (c.class_name == u"ComboBox" ? std::min<int>(c.cy, 14) : c.cy);
}

// Units to the device's pixels in the template's own dialog font.
inline RECT device_pixels(const DialogTemplate& t, int left, int top, int right, int bottom) {
    return map_dialog_rect(RECT{left, top, right, bottom}, dialog_base_units(t));
}
inline int device_height(const DialogTemplate& t, int units) {
    return device_pixels(t, 0, 0, 0, units).bottom;
}

// Where the client area starts when the template is shown over the work area: under its frame
// and caption.
inline int client_top(const DialogTemplate& t) {
    return (t.style & WS_CAPTION) == WS_CAPTION
               ? GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION)
               : 0;
}

// Every control ends above `foot`, given in the template's units.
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

// The template drawn at the device's metrics spans nine tenths of the screen's width without
// leaving it, and its controls, shown under its caption, end `above` pixels over the status
// strip. Returns the controls' extent in units.
inline ControlExtent expect_spans_the_screen(const DialogTemplate& t, int above = 0) {
    const RECT r = device_pixels(t, 0, 0, t.cx, t.cy);
    EXPECT_GE(r.right * 10, kScreenWidth * 9) << "the template is " << r.right << " pixels wide";
    EXPECT_LE(r.right, kScreenWidth) << "the template is " << r.right << " pixels wide";
    const ControlExtent e = control_extent(t, t.cx);
    const int foot = client_top(t) + device_height(t, e.bottom);
    EXPECT_LE(foot, kStatusStripTop - above) << "the lowest control ends at pixel " << foot;
    return e;
}

// Fills the screen: one control reaches the right ninth, one the lower two thirds.
inline void expect_fills_the_screen(const DialogTemplate& t, int above = 0) {
    SCOPED_TRACE(to_utf8(t.caption));
    const ControlExtent e = expect_spans_the_screen(t, above);
    EXPECT_GE(e.right, t.cx * 8 / 9) << "controls reach across the screen";
    EXPECT_GE(e.bottom, t.cy * 2 / 3) << "controls reach down the screen";
}

// A page of a frame with the GNSS window docked along its foot fills the screen above it.
inline void expect_fills_the_screen_above_the_gnss_window(const DialogTemplate& t) {
    expect_fills_the_screen(t, kGnssWindowHeight + GetSystemMetrics(SM_CYDLGFRAME));
}

// Spread over the screen by rows: the controls reach across it and, unless the template keeps
// the room below its few rows in proportion (reaches_down false), down its lower part.
inline void expect_spread_over_the_screen(HMODULE module, UINT id, bool reaches_down = true) {
    SCOPED_TRACE(testing::Message() << "template " << id);
    const DialogTemplate* t = find_dialog_template(module, id);
    ASSERT_NE(t, nullptr);
    const ControlExtent e = expect_spans_the_screen(*t);
    EXPECT_GE(e.right, t->cx * 95 / 100) << "controls reach across the screen";
    if (reaches_down) {
        EXPECT_GE(e.bottom, t->cy * 85 / 100) << "controls reach down the screen";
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
    const ControlExtent e = control_extent(*p, p->cx);
    expect_ends_above(*p, p->cy);
    EXPECT_GE(e.right, p->cx * 95 / 100) << "controls reach across the area";
}

} // namespace olza::formkit::screen_test
