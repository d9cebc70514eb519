#pragma once
// For tests: the size of a JPEG picture as libjpeg decodes it; 0 x 0 when it does not decode.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace jpeg_probe {

struct Size {
    int width = 0;
    int height = 0;
};

namespace detail {
struct Error {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};
inline void fail(j_common_ptr c) {
    std::longjmp(reinterpret_cast<Error*>(c->err)->jump, 1);
}
inline void quiet(j_common_ptr) {}
} // namespace detail

// Decodes every scanline, so a truncated or broken stream fails.
inline Size decode(const uint8_t* bytes, size_t count) {
    jpeg_decompress_struct cinfo;
    detail::Error err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = detail::fail;
    err.mgr.output_message = detail::quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(count));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // libjpeg's own pool: a longjmp out of the decoder frees it with the decompressor.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, row, 1);
    const Size s{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)};
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return s;
}

} // namespace jpeg_probe
