// PNG through libpng's simplified reader, straight into BGR rows.

#include "outside/picturekit/picture_formats.h"

#include <png.h>

#include <algorithm>

namespace olza::picturekit {

bool decode_png(std::span<const uint8_t> bytes, Target& target) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, because std::equal would otherwise read past the end of a short
    // file.
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    size_t stride = 0;
    uint8_t* rows = fits(static_cast<int>(image.width), static_cast<int>(image.height))
                        ? target.rows(static_cast<int>(image.width), static_cast<int>(image.height), stride)
                        : nullptr;
    // Reached for a size out of range as well as for a target without memory. The begin call has
    // allocated libpng's state, which must be freed here because no finish call follows.
    if (!rows) {
        png_image_free(&image);
        return false;
    }
    // Replaces the format the begin call took from the file, so grey, palette and 16-bit pictures
    // all come out as 8-bit BGR.
    image.format = PNG_FORMAT_BGR;
    // Transparent pixels are laid on white, as on the map's paper.
    png_color white{255, 255, 255};
    // The stride counts components, which are single bytes here, so the DIB's byte stride fits;
    // being positive, it puts the top row first.
    if (!png_image_finish_read(&image, &white, rows, static_cast<png_int_32>(stride), nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace olza::picturekit
