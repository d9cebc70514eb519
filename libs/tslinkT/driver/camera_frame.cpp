/*
 * Keeps, saves, decodes and draws camera JPEG pictures. DecodeImage feeds libjpeg from memory at
 * full size and DecodeFile from an open file at reduced size; both end in decode, which fills the
 * bitmap that PixelAt and Draw use. The two data sources differ only in how they refill the
 * decoder, and both supply an end-of-image marker when the data runs out. Every libjpeg error
 * jumps back into decode, which then returns false.
 */
#include "libs/tslinkT/driver/camera_frame.h"

#include "libs/tslinkT/driver/link_log_lines.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/gdi/blit.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

constexpr size_t k_file_chunk = 4096;
constexpr unsigned k_min_scaled_width = 128; // narrower gives a scale denominator of 0
const JOCTET k_eoi[2] = {0xFF, JPEG_EOI};

// mgr has to stay the first member: libjpeg only knows the pointer to it, and error_exit casts
// that back to reach the jump buffer.
struct ErrorManager {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that this handler does not return; its default would end the process.
void error_exit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<ErrorManager*>(c->err)->jump, 1);
}

void no_output(j_common_ptr) {}

void supply_eoi(j_decompress_ptr c) {
    c->src->next_input_byte = k_eoi;
    c->src->bytes_in_buffer = sizeof k_eoi;
}

// Nothing to prepare or release: decode sets up the source itself, and the file handle belongs to
// DecodeFile.
void source_init(j_decompress_ptr) {}
void source_term(j_decompress_ptr) {}

// The whole JPEG data at once; when the decoder wants more, an end-of-image marker.
boolean memory_fill(j_decompress_ptr c) {
    LogLinePair("Inserting fake EOI marker", "dib_fill_input_buffer");
    supply_eoi(c);
    return TRUE;
}

// The stretch to skip may go past the buffered bytes. With 100 bytes left and 5000 to skip, 4900
// remain after the first refill of 4096, then 804 after the second, and the pointer moves on by
// those. Past the end of the data each refill brings the two marker bytes, so the loop still ends.
void skip(j_decompress_ptr c, long count) {
    if (count <= 0)
        return;
    while (static_cast<size_t>(count) > c->src->bytes_in_buffer) {
        count -= static_cast<long>(c->src->bytes_in_buffer);
        c->src->fill_input_buffer(c);
    }
    c->src->next_input_byte += count;
    c->src->bytes_in_buffer -= static_cast<size_t>(count);
}

// pub has to stay first, because file_fill casts the decoder's source pointer back to this type.
struct FileSource {
    jpeg_source_mgr pub;
    HANDLE file;
    JOCTET buffer[k_file_chunk];
};

boolean file_fill(j_decompress_ptr c) {
    auto* s = reinterpret_cast<FileSource*>(c->src);
    DWORD read = 0;
    // A read error is treated like the end of the file: the picture is decoded as far as it was
    // read.
    if (!ReadFile(s->file, s->buffer, sizeof s->buffer, &read, nullptr) || read == 0) {
        supply_eoi(c);
        return TRUE;
    }
    c->src->next_input_byte = s->buffer;
    c->src->bytes_in_buffer = read;
    return TRUE;
}

} // namespace

void JpegImage::TakeImage(std::vector<uint8_t> image) {
    if (image.empty())
        return;
    CameraImageHeader header{};
    // On failure the earlier image and its header both stay, so the two always belong together.
    if (!ReadImageHeader(image.data(), image.size(), header))
        return; // not even a header: nothing to keep
    m_header = header;
    m_image = std::move(image);
}

int JpegImage::WriteJpeg(const WCHAR* path) const {
    if (m_image.empty())
        return 1;
    HANDLE f = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE || !f)
        return 0;
    // The lengths come from the header and are limited to the bytes held. With 1000 bytes, a
    // header length of 100 and a JPEG length of 950, 900 bytes are written and the result is 0.
    // The short file is left in place.
    const size_t start = m_header.header_length;
    const size_t available = m_image.size() > start ? m_image.size() - start : 0;
    const size_t count = std::min<size_t>(m_header.jpeg_length, available);
    DWORD written = 0;
    const BOOL ok =
        count == 0 || WriteFile(f, m_image.data() + start, static_cast<DWORD>(count), &written, nullptr);
    // The result of the close counts too, since a write may only fail at that point.
    const BOOL closed = CloseHandle(f);
    // A header that claims more JPEG data than the image holds is a short write too.
    return ok && closed && written == count && count == m_header.jpeg_length ? 1 : 0;
}

void JpegImage::Free() {
    m_image.clear();
    m_image.shrink_to_fit();
    m_header = CameraImageHeader{};
}

void CameraFrame::Clear() {
    FreeBitmap();
    m_header = CameraImageHeader{};
}

void CameraFrame::Ensure(int width, int height) {
    // With an unchanged size the old pixels stay until the decoder overwrites them.
    if (width == m_width && height == m_height && !m_bits.empty())
        return;
    m_bits.clear();
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Stride() is computed from m_width, so the sizes must be set first. A width of 101 needs 303
    // bytes and gets rows of 304.
    m_bits.assign(static_cast<size_t>(Stride()) * static_cast<size_t>(m_height), 0);
}

void CameraFrame::FreeBitmap() {
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_width = m_height = 0;
    m_valid = false;
}

const uint8_t* CameraFrame::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    // Rows are stored bottom-up: in a bitmap of 256 x 192, y = 0 is stored row 191, at byte 191 *
    // 768 = 146688.
    return m_bits.data() + static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(Stride()) +
           static_cast<size_t>(x) * 3;
}

bool CameraFrame::DecodeImage(const uint8_t* image, size_t length) {
    m_valid = false;
    if (!image)
        return false;
    CameraImageHeader header{};
    // The check on the header length also keeps the subtraction below from wrapping.
    if (!ReadImageHeader(image, length, header) || header.header_length > length)
        return false;
    // Set before decoding, so the header values are the new image's even if its JPEG data then
    // fails.
    m_header = header;
    const size_t available = length - header.header_length;
    // A header that claims more JPEG data than there is: what is there is decoded, and the
    // end-of-image marker is supplied when it runs out.
    const size_t jpeg_length = std::min<size_t>(header.jpeg_length, available);
    m_valid = decode(image + header.header_length, jpeg_length, nullptr, 0);
    return m_valid;
}

bool CameraFrame::DecodeFile(const WCHAR* path) {
    m_valid = false;
    HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    if (f == INVALID_HANDLE_VALUE || !f)
        return false;
    // An error jump ends inside decode, so the handle is closed on failure as well. m_header is
    // not touched by this route.
    m_valid = decode(nullptr, 0, f, kPreviewWidth);
    CloseHandle(f);
    return m_valid;
}

// Exactly one source is used: the file when it is not null, else the bytes. A scale_to_width of 0
// means full size.
bool CameraFrame::decode(const uint8_t* jpeg, size_t length, HANDLE file, int scale_to_width) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_source_mgr memory{};
    FileSource from_file{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = error_exit;
    err.mgr.output_message = no_output;
    // Errors in the libjpeg calls below come back here. The jump runs no destructors, so no local
    // that owns something may be added after this point.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_source_mgr* src = file ? &from_file.pub : &memory;
    src->init_source = source_init;
    // Both fill functions always return TRUE, so the decoder never suspends. That is why the
    // results of jpeg_read_header and jpeg_read_scanlines need no check. A file source starts with
    // an empty buffer, and its first read triggers the fill.
    src->fill_input_buffer = file ? file_fill : memory_fill;
    src->skip_input_data = skip;
    src->resync_to_restart = jpeg_resync_to_restart;
    src->term_source = source_term;
    if (file) {
        from_file.file = file;
    } else {
        src->next_input_byte = jpeg;
        src->bytes_in_buffer = length;
    }
    cinfo.src = src;
    jpeg_read_header(&cinfo, TRUE);
    if (scale_to_width) {
        if (cinfo.image_width < k_min_scaled_width) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        cinfo.scale_num = 1;
        // Rounds to the nearest whole divisor: 2048 / 256 gives 8, and 2048 x 1536 becomes 256 x
        // 192. A width of 128 still gives 1. Widths from 257 to 383 also give 1, stay unscaled and
        // are refused below as too wide.
        cinfo.scale_denom =
            static_cast<unsigned>(cinfo.image_width / static_cast<double>(scale_to_width) + 0.5);
    }
    // jpeg_read_header fills in defaults, so these settings have to come after it and before the
    // output size is computed.
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.out_color_space = JCS_EXT_BGR; // the bitmap's byte order
    jpeg_calc_output_dimensions(&cinfo);
    const int w = static_cast<int>(cinfo.output_width);
    const int h = static_cast<int>(cinfo.output_height);
    const bool fits = scale_to_width ? w <= kPreviewWidth && h <= kPreviewHeight
                                     : w <= kMaxDecodedWidth && h <= kMaxDecodedHeight;
    // Tested before Ensure, so a refused picture leaves the old bitmap in place, with the valid
    // flag false. Three components per pixel is what Stride() counts on.
    if (w <= 0 || h <= 0 || !fits || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Sized from what the decoder writes.
    Ensure(w, h);
    jpeg_start_decompress(&cinfo);
    const size_t stride = static_cast<size_t>(Stride());
    while (cinfo.output_scanline < cinfo.output_height) {
        // The decoder delivers the top row first and it goes to the last stored row.
        // output_scanline advances with each row read.
        JSAMPROW row =
            m_bits.data() + static_cast<size_t>(h - 1 - static_cast<int>(cinfo.output_scanline)) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

int CameraFrame::Draw(HDC dc, bool mirror_x, bool mirror_y, int x, int y, int src_x, int src_y, int width,
                      int height, int scale) const {
    // Only an empty bitmap is refused. The valid flag is not looked at, so after a failed decode
    // whatever the bitmap holds is still drawn.
    if (m_bits.empty())
        return 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = 44;
    info.bmiHeader.biWidth = m_width;
    // A positive height tells the platform that the rows are bottom-up.
    info.bmiHeader.biHeight = m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    int dx = x, dy = y, dw = width * scale, dh = height * scale;
    // With x = 10, width 100 and scale 2, the mirrored picture starts at 209 and runs 200 pixels
    // to the left, covering the same columns as the plain one.
    if (mirror_x) {
        dx = x + width * scale - 1;
        dw = -dw;
    }
    if (mirror_y) {
        dy = y + height * scale - 1;
        dh = -dh;
    }
    return StretchDIBits(dc, dx, dy, dw, dh, src_x, src_y, width, height, m_bits.data(), &info,
                         DIB_RGB_COLORS, SRCCOPY) == 0
               ? 0
               : 1;
}
