/*
 * Puts paths together, checks names and takes the caller's folder, pattern and filter texts apart.
 * Only split_folder_argument() looks at the file system, through folder_exists(); the other
 * functions work on the text alone. The root is an empty folder throughout, which is why
 * join_path() makes "\name" of it.
 */
#include "libs/filepick/chooser_paths.h"

#include "libs/filepick/find_entry.h"

#include "platform/core/constants.h"
#include "platform/files/file_api.h"

#include <algorithm>

namespace olza::filepick {
namespace {

bool is_reserved(char16_t c) {
    return c < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

bool folder_exists(std::u16string_view folder) {
    if (folder.empty())
        return true; // the root
    return is_folder_entry(find_entry(folder));
}

} // namespace

std::u16string join_path(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    path += u'\\';
    path += name;
    return path;
}

bool is_good_name(std::u16string_view name, std::u16string_view folder) {
    // The 1 is the backslash that join_path() adds, and >= keeps a place for the terminator: with
    // a MAX_PATH of 260, a folder of 200 characters takes a name of up to 58.
    if (name.empty() || folder.size() + 1 + name.size() >= MAX_PATH)
        return false;
    if (std::any_of(name.begin(), name.end(), is_reserved))
        return false;
    // Without a separator only a name of dots ("..") could leave the folder; dots within a
    // name ("a..b") are an ordinary file's.
    return name.find_first_not_of(u". ") != std::u16string_view::npos;
}

FolderArgument split_folder_argument(std::u16string_view text) {
    FolderArgument result;
    const size_t last = text.rfind(u'\\');
    if (last == std::u16string_view::npos) {
        result.folder = kDefaultFolder;
        result.name = text;
        return result;
    }
    if (last + 1 == text.size()) {
        // All trailing backslashes go, so "\" ends as the empty root and "\Disk\\" as "\Disk".
        while (!text.empty() && text.back() == u'\\')
            text.remove_suffix(1);
        result.folder = text;
    } else if (folder_exists(text)) {
        result.folder = text;
    } else {
        // For "\a.frm" the last backslash is at 0, which gives the root as folder and "a.frm" as
        // name.
        result.folder = text.substr(0, last);
        result.name = text.substr(last + 1);
    }
    // Replaces the folder only; a name already split off is kept and then belongs to the default
    // folder.
    if (!folder_exists(result.folder))
        result.folder = kDefaultFolder;
    return result;
}

std::u16string extension_of(std::u16string_view name) {
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? std::u16string(u".*") : std::u16string(name.substr(dot));
}

std::optional<std::u16string> extension_of_type(std::u16string_view type) {
    const size_t close = type.find(u')');
    if (close == std::u16string_view::npos)
        return std::nullopt;
    const std::u16string_view pattern = type.substr(0, close);
    // The last dot before the bracket counts, so of several patterns the last one is taken:
    // "X(*.a;*.b)" gives ".b".
    const size_t dot = pattern.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return std::nullopt;
    const std::u16string_view extension = pattern.substr(dot);
    if (extension.find_first_of(u"\\/") != std::u16string_view::npos)
        return std::nullopt;
    return std::u16string(extension);
}

std::vector<std::u16string> split_filter(std::u16string_view filter) {
    std::vector<std::u16string> types;
    if (filter.empty())
        return types;
    for (size_t bar; (bar = filter.find(u'|')) != std::u16string_view::npos; filter.remove_prefix(bar + 1))
        types.emplace_back(filter.substr(0, bar));
    // What follows the last bar is added even when it is empty: "A(*.frm)|" gives two types, the
    // second one empty.
    types.emplace_back(filter);
    return types;
}

} // namespace olza::filepick
