#include "outside/picturekit/picture_decode.h"

#include "platform/gdi/bmp.h"
#include "platform/gdi/gdi.h"

#include <png.h>

#include <cstring>

namespace olza::picturekit {
namespace {

constexpr int kMaxSide = 4096;

// A 24-bit top-down DIB section of the given pixels (RGB rows).
HBITMAP dib_from_rgb(int width, int height, const std::vector<uint8_t>& rgb) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            uint8_t* q = out + size_t(y) * stride + size_t(x) * 3;
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    return bitmap;
}

HBITMAP load_png(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return nullptr;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return dib_from_rgb(int(image.width), int(image.height), rgb);
}

HBITMAP load_bmp(const std::vector<uint8_t>& bytes) {
    auto dib = olza::read_bmp(std::span(bytes.data(), bytes.size()));
    if (!dib || dib->width > kMaxSide || dib->height > kMaxSide)
        return nullptr;
    return olza::create_bitmap_from_bmp(std::span(bytes.data(), bytes.size()));
}

} // namespace

HBITMAP decode_picture(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8)
        return nullptr;
    static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(bytes.data(), png_signature, 8) == 0)
        return load_png(bytes);
    if (bytes[0] == 'B' && bytes[1] == 'M')
        return load_bmp(bytes);
    return nullptr;
}

} // namespace olza::picturekit
