#pragma once
// Decoders of the picture loader: each turns a whole file into rows of BGR pixels, top row
// first, or refuses it.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace olza::picturekit {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr; // width * 3 bytes per row, no padding
};

std::optional<Pixels> decode_jpeg(std::span<const uint8_t> bytes);
std::optional<Pixels> decode_png(std::span<const uint8_t> bytes);

bool fits(int width, int height);

} // namespace olza::picturekit
