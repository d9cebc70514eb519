// The picture's bytes, told apart by their first bytes, into a 24-bit top-down DIB section.

#include "outside/picturekit/picture_formats.h"
#include "outside/picturekit/picturekit.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/bmp.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

#include <utility>

namespace olza::picturekit {

// Both sides must lie in 1 to kMaxSide. Decoders cast unsigned sizes to int first, so one too
// large for int turns negative and is refused here as well.
bool fits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

namespace {

// DIB rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, 15 + 3 = 18, and clearing
// the two low bits gives 16.
size_t stride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

HBITMAP new_section(int width, int height, uint8_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so bits points at the top row, as the decoders
    // expect.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = static_cast<uint8_t*>(p);
    return b;
}

// The 24-bit section a decoder fills; deleted unless the decode ends well.
class Section : public Target {
public:
    ~Section() override {
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }
    // Makes the bitmap at the size the decoder found. It must run at most once per Section, since
    // a second call would overwrite m_bitmap and leak the first bitmap.
    uint8_t* rows(int width, int height, size_t& row_stride) override {
        uint8_t* bits = nullptr;
        m_bitmap = new_section(width, height, &bits);
        row_stride = stride(width);
        return m_bitmap ? bits : nullptr;
    }
    // Hands the bitmap to the caller and leaves null behind, so the destructor has nothing to
    // delete.
    HBITMAP release() { return std::exchange(m_bitmap, nullptr); }

private:
    HBITMAP m_bitmap = nullptr;
};

// Any BMP the platform reads, drawn into the 24-bit section.
HBITMAP from_bmp(std::span<const uint8_t> bytes) {
    auto dib = read_bmp(bytes);
    if (!dib || !fits(dib->width, dib->height))
        return nullptr;
    uint8_t* bits = nullptr;
    HBITMAP b = new_section(dib->width, dib->height, &bits);
    if (!b)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    // Source and target sizes are equal, so nothing is scaled; the call converts the BMP's own
    // pixel format and row order to the section's.
    int lines = StretchDIBits(dc, 0, 0, dib->width, dib->height, 0, 0, dib->width, dib->height,
                              dib->bits.data(), dib->bitmap_info(), DIB_RGB_COLORS, SRCCOPY);
    // The bitmap must leave the DC before either is deleted, and its pixels belong to the caller
    // afterwards.
    SelectObject(dc, old);
    DeleteDC(dc);
    if (lines == 0) {
        DeleteObject(b);
        return nullptr;
    }
    return b;
}

} // namespace

HBITMAP decode_picture(std::span<const uint8_t> b) {
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        return from_bmp(b);
    Section section;
    // JPEG data starts with 0xFF and PNG data with 0x89, so at most one decoder gets past its
    // signature check and asks the section for rows.
    if (decode_jpeg(b, section) || decode_png(b, section))
        return section.release();
    return nullptr;
}

} // namespace olza::picturekit
