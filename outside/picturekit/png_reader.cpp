// PNG through libpng's simplified reader, straight into BGR rows.

#include "outside/picturekit/picture_formats.h"

#include <png.h>

namespace olza::picturekit {

std::optional<Pixels> decode_png(std::span<const uint8_t> bytes) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::nullopt;
    if (!fits(static_cast<int>(image.width), static_cast<int>(image.height))) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_BGR;
    Pixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.bgr.resize(PNG_IMAGE_SIZE(image));
    // Transparent pixels are laid on white, as on the map's paper.
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, out.bgr.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

} // namespace olza::picturekit
