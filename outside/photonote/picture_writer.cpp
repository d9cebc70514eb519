/*
 * Turns a picture into the bytes of a JPEG or PNG file, held in memory; writing them to disk is
 * the caller's part. format_of picks the format from the path's ending, and encode_picture hands
 * the picture to the matching encoder. Both encoders read rows of three bytes a pixel in blue,
 * green, red order. A failure in either library comes back as nullopt.
 */
#include "outside/photonote/picture_writer.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <vector>

namespace olza::photonote {

namespace {

// mgr must stay the first member: jpeg_fail gets a pointer to it and casts that to the whole
// struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Takes the place of libjpeg's own error_exit, which would end the process. libjpeg does not
// expect this handler to return, hence the jump back into compress.
[[noreturn]] void jpeg_fail(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

// Kept out of encode_jpeg so that no object with a destructor lives across the setjmp.
bool compress(const Picture& picture, unsigned char** out, unsigned long* size, std::vector<uint8_t>& rgb) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpeg_fail;
    // Set before the first call that can fail, as jpeg_fail needs a place to jump to.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Must follow jpeg_set_defaults, which sets a quality of its own; that call in turn needs
    // in_color_space.
    jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines moves next_scanline on, so the loop has no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* bgr = picture.row(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < picture.width(); ++x) {
            rgb[3 * x] = bgr[3 * x + 2];
            rgb[3 * x + 1] = bgr[3 * x + 1];
            rgb[3 * x + 2] = bgr[3 * x];
        }
        JSAMPROW row = rgb.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

std::optional<std::string> encode_jpeg(const Picture& picture) {
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width()) * 3);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = compress(picture, &out, &size, rgb);
    std::optional<std::string> bytes;
    if (ok && out)
        bytes.emplace(reinterpret_cast<const char*>(out), size);
    // jpeg_mem_dest took the buffer from malloc, so it is freed here, once its bytes are copied; a
    // null pointer does no harm.
    std::free(out);
    return bytes;
}

std::optional<std::string> encode_png(const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width());
    image.height = static_cast<png_uint_32>(picture.height());
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    const auto stride = static_cast<png_int_32>(picture.stride());
    // With no buffer the call just works out the size; the second call writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.row(0), stride, nullptr))
        return std::nullopt;
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.row(0), stride, nullptr))
        return std::nullopt;
    // The second call sets size to the bytes really written, so any surplus is cut off.
    bytes.resize(size);
    return bytes;
}

bool ends_with_nocase(std::u16string_view text, std::u16string_view tail) {
    // Without this test the subtraction below would wrap for a text shorter than the tail.
    if (text.size() < tail.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        // Only the text's letters are lowered, so the tail must be given in lower case.
        char16_t c = text[text.size() - tail.size() + i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != tail[i])
            return false;
    }
    return true;
}

} // namespace

PictureFormat format_of(std::u16string_view path) {
    if (ends_with_nocase(path, u".jpg") || ends_with_nocase(path, u".jpeg"))
        return PictureFormat::jpeg;
    if (ends_with_nocase(path, u".png"))
        return PictureFormat::png;
    return PictureFormat::none;
}

std::optional<std::string> encode_picture(const Picture& picture, PictureFormat format) {
    switch (format) {
    case PictureFormat::jpeg:
        return encode_jpeg(picture);
    case PictureFormat::png:
        return encode_png(picture);
    case PictureFormat::none:
        break;
    }
    return std::nullopt;
}

} // namespace olza::photonote
