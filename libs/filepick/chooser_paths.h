#pragma once
// Names and paths as the choosers build them: a folder without a trailing backslash (the root
// is empty), a name typed or chosen in it, and the caller's arguments taken apart.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::filepick {

// Where the choosers start when the caller's folder does not exist.
inline constexpr const char16_t* kDefaultFolder = u"\\My Documents";

// folder + "\" + name.
std::u16string join_path(std::u16string_view folder, std::u16string_view name);

// A name that names one entry right inside folder and nothing else: not empty, no "\", "/",
// reserved or control characters, not only dots or blanks (".."), and short enough that the
// path fits a MAX_PATH buffer. Typed names are checked with this before any path is made of
// them, so nothing is ever made outside the folder shown.
bool is_good_name(std::u16string_view name, std::u16string_view folder);

// The caller's folder argument taken apart: no backslash → a name in "\My Documents"; a
// trailing backslash or an existing folder → a folder; else folder and name at the last
// backslash. A folder that does not exist becomes "\My Documents".
struct FolderArgument {
    std::u16string folder;
    std::u16string name;
};
FolderArgument split_folder_argument(std::u16string_view text);

// The extension of a name or pattern, from its last "." (".frm" of "*.frm"); ".*", all files,
// for a name without one.
std::u16string extension_of(std::u16string_view name);

// The extension of a file type of the filter, "出力ﾌｫｰﾑﾌｧｲﾙ(*.frm)" → ".frm": the text up to its
// first ")" from the last "." on. nullopt for a type without a pattern, or one that could name
// another folder.
std::optional<std::u16string> extension_of_type(std::u16string_view type);

// The filter's file types in order: "A(*.frm)|B(*.*)" → "A(*.frm)", "B(*.*)"; none for "".
std::vector<std::u16string> split_filter(std::u16string_view filter);

} // namespace olza::filepick
