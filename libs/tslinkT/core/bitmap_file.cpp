/*
 * Assembles headers, palette and pixels in one memory buffer and writes it with a single call,
 * after the colour depth has been checked.
 */
#include "libs/tslinkT/core/bitmap_file.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <cstdlib>
#include <cstring>
#include <vector>

int WriteBitmapFile(const WCHAR* path, const BITMAPINFOHEADER& h, const RGBQUAD* palette,
                    const void* pixels) {
    if (h.biBitCount != 8 && h.biBitCount != 24)
        return -1;
    const DWORD colours = h.biBitCount == 8 ? (h.biClrUsed ? h.biClrUsed : 256) : 0;
    const DWORD palette_bytes = colours * sizeof(RGBQUAD);
    // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, giving 16 bytes for
    // 15 used.
    const DWORD stride = ((static_cast<DWORD>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // A negative height marks a top-down image, so only its size counts; the caller's pixels must
    // hold this many bytes.
    const DWORD image = stride * static_cast<DWORD>(std::abs(h.biHeight));
    BITMAPFILEHEADER f{};
    f.bfType = 19778; // "BM"
    f.bfOffBits = 14 + 40 + palette_bytes;
    f.bfSize = f.bfOffBits + image;
    std::vector<uint8_t> bytes(f.bfSize);
    std::memcpy(bytes.data(), &f, 14);
    std::memcpy(bytes.data() + 14, &h, 40);
    if (palette_bytes)
        std::memcpy(bytes.data() + 54, palette, palette_bytes);
    std::memcpy(bytes.data() + f.bfOffBits, pixels, image);
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -2;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), f.bfSize, &written, nullptr) && written == f.bfSize;
    // The close comes first in the condition so that the handle is released even after a failed
    // write.
    return CloseHandle(file) && ok ? 0 : -2;
}
