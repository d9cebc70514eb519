#pragma once
// The window's two blocks of the saved map file: block 10 (display settings and layer table,
// 26 int32) and block 11 (the background image: a 560-byte descriptor, then the image file's
// bytes to the end of the file). Parsing is apart from the window so that it can be tested and
// fuzzed alone.

#include "libs/geopane/window/visible.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace geopane {

struct StateBlock {
    int8_t label_kind, text_size, mark_size, fixed;
    int8_t layers[21];
};

// The low byte of every word, sign-extended; none when fewer than 104 bytes.
GEOPANE_VISIBLE std::optional<StateBlock> parse_state_block(const uint8_t* bytes, size_t size);

struct ImageDescriptor {
    char16_t path[256];
    int32_t column1, row1;
    double x1, y1;
    int32_t column2, row2;
    double x2, y2;
};
static_assert(sizeof(ImageDescriptor) == 560);
static_assert(offsetof(ImageDescriptor, column1) == 512);
static_assert(offsetof(ImageDescriptor, row1) == 516);
static_assert(offsetof(ImageDescriptor, x1) == 520);
static_assert(offsetof(ImageDescriptor, y1) == 528);
static_assert(offsetof(ImageDescriptor, column2) == 536);
static_assert(offsetof(ImageDescriptor, row2) == 540);
static_assert(offsetof(ImageDescriptor, x2) == 544);
static_assert(offsetof(ImageDescriptor, y2) == 552);

// The image path a map file may name for the image it carries: a whole device path ending within
// the field, with no part starting with a dot (no "." or ".."), of a picture (".bmp", ".png", ".jpg", ".jpeg"), so that
// loading a map file can re-create its picture and never overwrite anything else. None when the
// path is not such a path.
GEOPANE_VISIBLE std::optional<std::u16string> image_path_of(const ImageDescriptor& d);

} // namespace geopane
