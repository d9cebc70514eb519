// The window's blocks of a saved map file from any bytes: the settings record and the image
// descriptor. A path that is taken is a whole device path of a picture with no "." or ".."
// parts, and it is the descriptor's text up to its NUL.

#include "libs/geopane/window/map_blocks.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    geopane::parse_state_block(data, size);
    geopane::ImageDescriptor d{};
    std::memcpy(&d, data, std::min(size, sizeof d));
    auto path = geopane::image_path_of(d);
    if (!path)
        return 0;
    std::u16string_view p(*path);
    if (p.empty() || p[0] != u'\\' || p.find(u"\\..") != p.npos || p.find(u"\\.\\") != p.npos ||
        p.find(u'\0') != p.npos || std::u16string_view(d.path, p.size()) != p || d.path[p.size()] != u'\0')
        std::abort();
    return 0;
}
