/*
 * Makes PNG files from a colour function and reads them back into a flat vector, so a test can
 * compare pictures value by value. Both directions use an 8-bit RGB buffer without row padding,
 * where pixel (x, y) starts at byte (y * w + x) * 3 and ends up at index y * w + x of the vector.
 */
#pragma once
// For tests: small PNG pictures written and read with libpng, pixels as 0xRRGGBB from the top.

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace photonote_test {

using Pixels = std::vector<uint32_t>;

inline void write_png(const std::filesystem::path& file, int w, int h,
                      const std::function<uint32_t(int, int)>& colour) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // ASSERT_TRUE returns from this function only, so after a failed write the calling test still
    // runs on.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr));
}

// Empty when the file cannot be read; w and h then keep their old values.
inline Pixels read_png(const std::filesystem::path& file, int* w = nullptr, int* h = nullptr) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return {};
    // Set after the begin call, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    if (w)
        *w = static_cast<int>(image.width);
    if (h)
        *h = static_cast<int>(image.height);
    Pixels out(rgb.size() / 3);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
    return out;
}

} // namespace photonote_test
