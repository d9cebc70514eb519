// JPEG through libjpeg's 6b interface: an error ends the decode (longjmp back here) rather than
// the process.

#include "outside/picturekit/picture_formats.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace olza::picturekit {
namespace {

struct ErrorExit {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

[[noreturn]] void on_error(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->back, 1);
}

void no_message(j_common_ptr) {}

// Reads the rows into the target; false when libjpeg gave up. Kept free of C++ objects with
// destructors, which a longjmp must not cross.
bool run(jpeg_decompress_struct& d, ErrorExit& err, std::span<const uint8_t> bytes, Target& target) {
    if (setjmp(err.back))
        return false;
    jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK)
        return false;
    // The DIB's byte order straight from the decoder.
    d.out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&d);
    if (!fits(static_cast<int>(d.output_width), static_cast<int>(d.output_height)) ||
        d.output_components != 3)
        return false;
    size_t stride = 0;
    uint8_t* rows = target.rows(static_cast<int>(d.output_width), static_cast<int>(d.output_height), stride);
    if (!rows)
        return false;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = rows + static_cast<size_t>(d.output_scanline) * stride;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    return true;
}

} // namespace

bool decode_jpeg(std::span<const uint8_t> bytes, Target& target) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    jpeg_decompress_struct d{};
    ErrorExit err{};
    d.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_error;
    err.mgr.output_message = no_message;
    jpeg_create_decompress(&d);
    bool ok = run(d, err, bytes, target);
    jpeg_destroy_decompress(&d);
    return ok;
}

} // namespace olza::picturekit
