#include "platform/user/bitmap_resource.h"

#include "platform/core/errors.h"
#include "platform/gdi/bmp.h"
#include "platform/user/resource.h"

#include <cstdint>
#include <cstring>
#include <vector>

HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name) {
    HRSRC found = FindResourceW(instance, name, RT_BITMAP);
    if (found == nullptr)
        return nullptr;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found);
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The resource is the .bmp file without its 14-byte file header; put one back in front. The
    // pixels follow the header, the BI_BITFIELDS masks of a 40-byte header and the colour table,
    // which has biClrUsed entries whenever that is set (also above 8 bits per pixel).
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    uint64_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8)
        colours = uint64_t{1} << header.biBitCount;
    const uint64_t masks =
        (header.biSize == sizeof(BITMAPINFOHEADER) && header.biCompression == BI_BITFIELDS) ? 12 : 0;
    const uint64_t bits_offset = sizeof(BITMAPFILEHEADER) + uint64_t{header.biSize} + masks + colours * 4;
    std::vector<uint8_t> file(sizeof(BITMAPFILEHEADER) + size);
    // An offset past the end (a damaged header) must not wrap round into the data.
    if (bits_offset > file.size()) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    BITMAPFILEHEADER file_header{};
    file_header.bfType = 0x4D42; // "BM"
    file_header.bfSize = static_cast<DWORD>(file.size());
    file_header.bfOffBits = static_cast<DWORD>(bits_offset);
    std::memcpy(file.data(), &file_header, sizeof file_header);
    std::memcpy(file.data() + sizeof file_header, data, size);
    return olza::create_bitmap_from_bmp(file);
}
