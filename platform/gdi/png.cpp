#include "platform/gdi/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace olza {

bool write_png(const Surface& surface, const std::string& host_path) {
    const int w = surface.width(), h = surface.height();
    if (w <= 0 || h <= 0)
        return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = surface.row(y);
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = static_cast<uint8_t>(src[x] >> 16);
            dst[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
            dst[3 * x + 2] = static_cast<uint8_t>(src[x]);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // Written under a temporary name and renamed, so a failed write leaves no broken file.
    const std::string temporary = host_path + ".part";
    const bool ok = png_image_write_to_file(&image, temporary.c_str(), 0, rgb.data(), w * 3, nullptr) != 0;
    png_image_free(&image);
    if (!ok || std::rename(temporary.c_str(), host_path.c_str()) != 0) {
        // The caller says why from errno: the failed write's, not the clean-up's.
        const int why = errno;
        std::remove(temporary.c_str());
        errno = why;
        return false;
    }
    return true;
}

} // namespace olza
