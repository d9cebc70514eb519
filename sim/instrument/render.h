#pragma once
// The camera's picture of the world: sky above the horizon, ground below, every target drawn
// where the camera sees it (prisms as orange discs on a pole, reflectorless targets as grey
// patches), encoded as JPEG. The camera looks along the line of sight, from the instrument
// centre or from the world's distance below it: a calibration with that one offset and every
// rotation 0, focal length and pixel size chosen so that the full picture spans the world's field
// of view.

#include "sim/instrument/geometry.h"
#include "sim/instrument/world.h"

#include <cstdint>
#include <vector>

namespace tssim {

struct CameraView {
    double ha = 0, va = 0; // circle readings of the telescope
    int size_code = 4;     // the sensor picture the crop is taken from (1 2048 x 1536 .. 4 256 x 192)
    int x = 0, y = 0;      // crop origin in that picture
    int width = 256, height = 192;
};

// The sensor picture's width and height in pixels for a size code (1 is the full 2048 x 1536, each
// next code halves both); 0 for a code out of range.
int code_width(int code);
int code_height(int code);

// Pixel column and row (top-down) where a direction (face-1 readings) appears in the sensor
// picture of size_code; false when it lies behind the camera.
bool project(const World& world, const CameraView& view, double ha, double va, double& column, double& row);
// The same for the point at that slope distance from the instrument centre in that direction:
// a camera below the line of sight sees a near point higher in its picture than a far one.
bool project_point(const World& world, const CameraView& view, double ha, double va, double distance,
                   double& column, double& row);

// Empty when the view is not a sensible picture.
std::vector<uint8_t> render_jpeg(const World& world, const CameraView& view, int quality);

// The calibration the camera reports (128 bytes): focal length 35 mm, the pixel size that makes
// the full 2048-pixel picture span the world's field of view, and the lens's distance below the
// line of sight (metres, at a right angle to it in the vertical plane).
std::vector<uint8_t> calibration_block(const World& world);

} // namespace tssim
