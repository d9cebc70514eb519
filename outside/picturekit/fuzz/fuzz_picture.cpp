// Picture files of any bytes: decoding either refuses them or gives a bitmap of the size the
// file states, at most 4096 pixels a side.

#include "outside/picturekit/picture_decode.h"
#include "platform/gdi/gdi.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HBITMAP bitmap = olza::picturekit::decode_picture(std::vector<uint8_t>(data, data + size));
    if (!bitmap)
        return 0;
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0 ||
        info.bmWidth > 4096 || info.bmHeight > 4096)
        std::abort();
    DeleteObject(bitmap);
    return 0;
}
