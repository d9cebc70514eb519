/*
 * Looks up one exact path with a single FindFirstFile call: empty texts and wildcards are turned
 * away first, and the search is closed before the data is returned.
 */
#include "libs/filepick/find_entry.h"

#include <string>

namespace olza::filepick {

std::optional<WIN32_FIND_DATA> find_entry(std::u16string_view path) {
    if (path.empty() || path.find_first_of(u"*?") != std::u16string_view::npos)
        return std::nullopt;
    const std::u16string text(path);
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile(text.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(find);
    return data;
}

} // namespace olza::filepick
