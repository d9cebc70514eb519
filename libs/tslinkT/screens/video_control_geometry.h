#pragma once
// The hit tests and arithmetic of the control screen's two pages, without windows: the turn
// page's direction pad and one-degree step pad, and the protractor's dials (where a press on a
// dial points, in gon, and the text of a dragged target).

#include "platform/core/types.h"

#include <string>

// Turn directions of the control screen's pages and of turn requests 1 to 4.
enum TurnDirection { kTurnNone = 0, kTurnUp = 1, kTurnDown = 2, kTurnRight = 3, kTurnLeft = 4 };

// The direction pad: a press dx, dy from its centre (y downwards) on a pad of this width.
TurnDirection TurnPadDirection(int dx, int dy, int pad_width);
// The step pad: a press dx, dy from its centre; the corners and the middle square press nothing.
TurnDirection StepPadDirection(int dx, int dy);

// "No target" of the protractor.
inline constexpr double kNoTarget = 1e-37;

struct DialPress {
    int drag = 0;              // 0 none, 1 the horizontal dial, 2 the vertical dial
    double target = kNoTarget; // gon
};

// The two dials in page coordinates: the horizontal one a full circle in h_dial (centre on
// whole pixels, radius half its height), the vertical
// one the right half of a circle whose centre is (left + 4, top + 56) of v_dial. current_va is
// the instrument's vertical angle in arc-seconds (above 648000: face 2).
DialPress ProtractorPress(const RECT& h_dial, const RECT& v_dial, int x, int y, int current_va);

// A dragged target as the dial shows it: gon to the nearest arc-second within the circle,
// "%ld-%02ld-%02ld" padded with blanks to 9 characters. The vertical one through xchg (the
// vertical-zero setting) first.
std::u16string DialTargetText(double gon, int (*xchg)(int) = nullptr);
