// The picture loader: the file's bytes, told apart by their first bytes, into a 24-bit top-down
// DIB section.

#include "outside/picturekit/picturekit.h"

#include "outside/picturekit/picture_formats.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/bmp.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/ordinals.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

OLZA_ORDINAL_TABLE({1, "PictureLoad"});

namespace olza::picturekit {

bool fits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

namespace {

std::optional<std::vector<uint8_t>> read_file(const WCHAR* path) {
    HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<uint8_t> out;
    DWORD size = GetFileSize(f, nullptr);
    if (size != INVALID_FILE_SIZE && size <= kMaxFileBytes)
        out.reserve(size);
    uint8_t piece[65536];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(f, piece, sizeof piece, &got, nullptr) || out.size() + got > kMaxFileBytes) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        out.insert(out.end(), piece, piece + got);
    }
    CloseHandle(f);
    if (!ok)
        return std::nullopt;
    return out;
}

size_t stride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

HBITMAP new_section(int width, int height, uint8_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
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
    uint8_t* rows(int width, int height, size_t& row_stride) override {
        uint8_t* bits = nullptr;
        m_bitmap = new_section(width, height, &bits);
        row_stride = stride(width);
        return m_bitmap ? bits : nullptr;
    }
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
    int lines = StretchDIBits(dc, 0, 0, dib->width, dib->height, 0, 0, dib->width, dib->height,
                              dib->bits.data(), dib->bitmap_info(), DIB_RGB_COLORS, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    if (lines == 0) {
        DeleteObject(b);
        return nullptr;
    }
    return b;
}

} // namespace
} // namespace olza::picturekit

using namespace olza::picturekit;

HBITMAP PictureLoad(const WCHAR* path) {
    if (!path)
        return nullptr;
    auto bytes = read_file(path);
    if (!bytes)
        return nullptr;
    std::span<const uint8_t> b(*bytes);
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        return from_bmp(b);
    Section section;
    if (decode_jpeg(b, section) || decode_png(b, section))
        return section.release();
    return nullptr;
}
