/*
 * Turns presses on the pads and dials into directions or angles, and a dial angle into text. The
 * functions keep no state and take y as growing downwards. Dial angles are computed in degrees and
 * returned in gon, at 10 gon to 9 degrees.
 */
#include "libs/tslinkT/screens/video_control_geometry.h"

#include "libs/tslinkT/screens/video_geometry.h"

#include "platform/core/format.h"

#include <cmath>
#include <numbers>

TurnDirection TurnPadDirection(int dx, int dy, int pad_width) {
    // The cases are the virtual key codes of the arrow keys, 37 to 40.
    switch (PadDirection(dx, dy, pad_width)) {
    case 37:
        return kTurnLeft;
    case 38:
        return kTurnUp;
    case 39:
        return kTurnRight;
    case 40:
        return kTurnDown;
    default:
        return kTurnNone;
    }
}

TurnDirection StepPadDirection(int dx, int dy) {
    // For example, (20, 5) is right, while (20, -20) lies in a corner and gives none.
    const bool across = std::abs(dy) <= 13, along = std::abs(dx) <= 15;
    if (dx > 15 && across)
        return kTurnRight;
    if (dx < -15 && across)
        return kTurnLeft;
    if (along && dy < -13)
        return kTurnUp;
    if (along && dy > 13)
        return kTurnDown;
    return kTurnNone;
}

DialPress ProtractorPress(const RECT& h_dial, const RECT& v_dial, int x, int y, int current_va) {
    constexpr double k_degrees = 180.0 / std::numbers::pi;
    DialPress press;
    const double radius = (h_dial.bottom - h_dial.top) / 2.0;
    // The centre on whole pixels: a press level with it to the right reads exactly 100 gon.
    const double dx = x - (h_dial.left + h_dial.right) / 2, dy = y - (h_dial.top + h_dial.bottom) / 2;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r > 5 && r < radius) {
        // Clockwise from the top: a press level with the centre on the left gives -90, then 270
        // degrees, so 300 gon.
        double degrees = std::atan2(dx, -dy) * k_degrees;
        if (degrees < 0)
            degrees += 360;
        press.drag = 1;
        press.target = degrees * 10 / 9;
        return press;
    }
    const double v_radius = (v_dial.bottom - v_dial.top) / 2.0;
    const double h = x - (v_dial.left + 4), v = y - (v_dial.top + 56);
    const double rv = std::sqrt(h * h + v * v);
    if (h > 0 && rv > 5 && rv < v_radius) {
        const double phi = std::atan2(v, h) * k_degrees;
        press.drag = 2;
        // A level press has phi 0: 100 gon up to 648000 arc-seconds (180 degrees), 300 gon above.
        press.target = (current_va <= 648000 ? phi + 90 : 270 - phi) * 10 / 9;
    }
    return press;
}

std::u16string DialTargetText(double gon, int (*xchg)(int)) {
    // One gon is 3240 arc-seconds: 100 gon gives 324000, shown as " 90-00-00". 400 gon wraps to 0.
    long long s = std::llround(gon * 3240);
    s %= 1296000;
    if (s < 0)
        s += 1296000;
    if (xchg)
        s = xchg(static_cast<int>(s));
    return olza::format(u"%9s", olza::format(u"%lld-%02lld-%02lld", s / 3600, s / 60 % 60, s % 60).c_str());
}
