#pragma once
// The cross-section line of the line check: set from a set-up, kept for the life of the
// program, and the offset of a sighted point from it. Positions are instrument-centred and
// rounded with the display settings at every step, as the instrument's own readings are.

#include "libs/formkit/survey_rounding.h"

namespace olza::xsecobs {

struct XsecPlane {
    double x = 0, y = 0;
};

struct XsecLine {
    enum class State { None, Direct, Half, Indirect };
    State state = State::None;
    XsecPlane p1, p2;
};

struct XsecOffset {
    double offset = 0; // rounded to centimetres, 0 below 0.01
    bool inside = false;
};

// The plane position of a sighting (ddd.mmss angles, the vertical one as displayed: from the
// zenith with vzero 0, from the horizon with 1).
XsecPlane XsecSighted(const formkit::RoundingSettings& r, int vzero, double hDms, double vDms, double slope);

// The offset of p from the line p1 -> p2 and whether it lies within width (both sides).
// Coincident line points count as outside with offset 0.
XsecOffset XsecLineOffset(const formkit::RoundingSettings& r, XsecPlane p1, XsecPlane p2, XsecPlane p,
                          double width);

// A face-1 reading of the displayed vertical angle (ddd.mmss).
bool XsecFaceOne(double vDms, int vzero);

// The line-check width setting ("SokusenHaba", 0.1 when missing) and whether the check is on.
double XsecLineWidth();
bool XsecLineCheckOn();

} // namespace olza::xsecobs
