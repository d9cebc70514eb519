#pragma once
// For tests: small JPEG pictures made with libjpeg, and camera images (the 24-byte header
// written by hand, then the JPEG data).

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace tslink_test {

struct Rgb {
    uint8_t r, g, b;
};

namespace jpeg_detail {
struct Error {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};
inline void fail(j_common_ptr c) {
    std::longjmp(reinterpret_cast<Error*>(c->err)->jump, 1);
}
} // namespace jpeg_detail

// colour(x, y) with y counted from the top; quality 95 keeps flat areas close to their colour.
inline std::vector<uint8_t> encode_jpeg(int width, int height, const std::function<Rgb(int, int)>& colour) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo;
    jpeg_detail::Error err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_detail::fail;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &pixels[static_cast<size_t>(cinfo.next_scanline) * width * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> jpeg(out, out + size);
    free(out); // libjpeg's memory destination allocates with malloc
    return jpeg;
}

// The camera's image: the header as documented (little-endian), then the JPEG data.
inline std::vector<uint8_t> camera_image(const std::vector<uint8_t>& jpeg, int width, int height,
                                         int kind = 2, int size_code = 4,
                                         uint32_t jpeg_length = 0xFFFFFFFFu) {
    const uint32_t length = jpeg_length == 0xFFFFFFFFu ? static_cast<uint32_t>(jpeg.size()) : jpeg_length;
    std::vector<uint8_t> image = {
        0x00,
        0x00,
        24,
        0x00,
        static_cast<uint8_t>(kind),
        0x00,
        0x00,
        0x00, // length, kind
        0x10,
        0x00,
        0x20,
        0x00, // origin x 16, y 32
        static_cast<uint8_t>(height),
        static_cast<uint8_t>(height >> 8), // height
        static_cast<uint8_t>(width),
        static_cast<uint8_t>(width >> 8), // width
        static_cast<uint8_t>(size_code),
        0x00,
        0x00,
        0x00, // size code
        static_cast<uint8_t>(length),
        static_cast<uint8_t>(length >> 8), // JPEG length
        static_cast<uint8_t>(length >> 16),
        static_cast<uint8_t>(length >> 24),
    };
    image.reserve(image.size() + jpeg.size());
    for (uint8_t b : jpeg) // a plain loop: GCC's -O3 misreads an insert after the list here
        image.push_back(b);
    return image;
}

} // namespace tslink_test
