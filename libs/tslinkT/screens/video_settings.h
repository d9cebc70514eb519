#pragma once
// The camera and reticle settings the video screen and the picture adjustment share (the zoom
// level is the camera transfer's). Initial values hold until stored ones are given.
//
// The window thread changes them; the link thread reads them when it sends a picture setting to
// the camera. Writes and the link thread's reads copy under the settings' own lock, so the camera
// never gets a value half changed.

#include "platform/core/types.h"

struct TsCnfRecord;

struct VideoSettings {
    int brightness = 6;    // 1 to 9
    int contrast = 2;      // 1 to 9
    int white_balance = 1; // 1 daylight, 2 bulb, 3 fluorescent
    int reticle_mode = 2;  // 0 none, 1 chosen colour, 2 inverted
    COLORREF reticle_colour = 0;
    int reticle_shape = 0; // 0 circle, 1 cross, 2 open cross
};

// The settings as the window thread reads them (it is their only writer).
const VideoSettings& CurrentVideoSettings();
// Replaces them (window thread).
void SetVideoSettings(const VideoSettings& settings);
// A copy for any thread.
VideoSettings VideoSettingsCopy();

// The settings in the settings record: brightness, contrast, white balance, reticle mode and
// colour at bytes 216 to 232, the reticle shape at 248.
void StoreVideoSettings(const VideoSettings& settings, TsCnfRecord& record);
// The stored settings become the current ones, brought within their ranges, unless the record
// holds none yet (a brightness of 0).
void LoadStoredVideoSettings(const TsCnfRecord& record);
