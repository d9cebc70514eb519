/*
 * Checks and decodes raw bytes taken from a map file without touching a window or the disk. Both
 * functions answer with a whole result or with none, so a caller never sees a half-read block.
 */
#include "libs/geopane/window/map_blocks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace geopane {

std::optional<StateBlock> parse_state_block(const uint8_t* bytes, size_t size) {
    if (size < 104)
        return std::nullopt;
    int32_t w[26];
    std::memcpy(w, bytes, sizeof w);
    auto low = [](int32_t v) { return static_cast<int8_t>(v & 0xFF); };
    StateBlock b{low(w[0]), low(w[1]), low(w[2]), low(w[3]), {}};
    // Word 4 is skipped: words 0 to 3 are the settings and words 5 to 25 the 21 layers.
    for (int i = 0; i < 21; ++i)
        b.layers[i] = low(w[5 + i]);
    return b;
}

std::optional<std::u16string> image_path_of(const ImageDescriptor& d) {
    const char16_t* end = std::find(std::begin(d.path), std::end(d.path), u'\0');
    if (end == std::end(d.path))
        return std::nullopt;
    std::u16string path(std::begin(d.path), end);
    if (path.size() < 2 || path[0] != u'\\')
        return std::nullopt;
    // The lower-case copy serves the comparisons only; the path is returned in its own spelling.
    std::u16string lower = path;
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
    size_t start = 1;
    // The <= lets a trailing backslash yield one last, empty part, so "\a\" is refused.
    while (start <= lower.size()) {
        size_t stop = lower.find(u'\\', start);
        if (stop == std::u16string::npos)
            stop = lower.size();
        std::u16string_view part(lower.data() + start, stop - start);
        // No part may start with a dot: ".", ".." and names that look like them are refused.
        if (part.empty() || part[0] == u'.' || part.find_first_of(u"/:*?\"<>|") != part.npos)
            return std::nullopt;
        start = stop + 1;
    }
    const std::u16string_view name = std::u16string_view(lower).substr(lower.rfind(u'\\') + 1);
    for (std::u16string_view ext : {u".bmp", u".png", u".jpg", u".jpeg"})
        if (name.size() > ext.size() && name.ends_with(ext))
            return path;
    return std::nullopt;
}

} // namespace geopane
