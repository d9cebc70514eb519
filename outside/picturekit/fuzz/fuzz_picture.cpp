// Picture files of any bytes: decoding either refuses them or gives a 24-bit bitmap of the size
// the file states, at most 4096 pixels a side.

#include "outside/picturekit/picture_formats.h"
#include "outside/picturekit/picturekit.h"

#include "platform/gdi/gdi.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HBITMAP bitmap = olza::picturekit::decode_picture(std::span<const uint8_t>(data, size));
    if (!bitmap)
        return 0;
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0 ||
        info.bmWidth > olza::picturekit::kMaxSide || info.bmHeight > olza::picturekit::kMaxSide ||
        info.bmBitsPixel != 24)
        std::abort();
    DeleteObject(bitmap);
    return 0;
}
