#pragma once
// The map window's blocks in the saved map file, written and read at the file's current place
// by the save and load of the map (their tags included on writing; on reading the tag has been
// read already). Results: 0, a file-layer cause code when a write fails, negative as below.

#include "libs/geopane/window/visible.h"

#include "platform/core/types.h"

#include <cstdint>

namespace geopane {

// Block 10: the display settings and the layer table. Reading: −1 for a short record.
GEOPANE_VISIBLE int32_t write_window_block(HANDLE file);
GEOPANE_VISIBLE int32_t read_window_block(HANDLE file);
// Block 11: the background image and its file. Reading: −1 without the present flag, −2 for a
// short descriptor, −3 for a path the map may not write, −1 when the image does not load.
GEOPANE_VISIBLE int32_t write_image_block(HANDLE file);
GEOPANE_VISIBLE int32_t read_image_block(HANDLE file);

} // namespace geopane
