#pragma once
// The camera and reticle settings the video screen and the picture adjustment share (the zoom
// level is the camera transfer's). Initial values hold until stored ones are given.

#include "platform/core/types.h"

struct VideoSettings {
    int brightness = 6;    // 1 to 9
    int contrast = 2;      // 1 to 9
    int white_balance = 1; // 1 daylight, 2 bulb, 3 fluorescent
    int reticle_mode = 2;  // 0 none, 1 chosen colour, 2 inverted
    COLORREF reticle_colour = 0;
    int reticle_shape = 0; // 0 circle, 1 cross, 2 open cross
};

VideoSettings& CurrentVideoSettings();
