#pragma once
// For the video tests: a camera without offsets or rotations, whose telescope direction falls
// on the image's middle.

#include "libs/tslinkT/driver/camera_model.h"

#include <cstring>

namespace tscore_test {

inline CameraCalibration ideal_calibration() {
    uint8_t block[kCalibrationBlockBytes] = {};
    auto put = [&](size_t at, double v) { std::memcpy(block + at, &v, 8); };
    put(24, 35.0);   // focal length
    put(88, 0.0048); // pixel sizes
    put(96, 0.0048);
    block[118] = 2048 & 0xff;
    block[119] = 2048 >> 8;
    block[120] = 1536 & 0xff;
    block[121] = 1536 >> 8;
    CameraCalibration c;
    BuildCalibration(c, block);
    return c;
}

} // namespace tscore_test
