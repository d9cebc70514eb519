#pragma once
// The backup file format of the settings store (JknFile): UTF-16LE lines ended by a line feed,
// "#,<key path>," key lines and "&,<name>,<type>,<value>" value lines, depth first.

#include <string>
#include <string_view>

namespace olza::jkn {

// A line holds at most this many characters, its line feed not counted.
inline constexpr size_t kMaxJknLine = 259;

// The text of a key tree below HKEY_LOCAL_MACHINE, in registry enumeration order. Keys whose
// path holds "EdaNo" are left out with their subtrees; so are values and keys that the format
// cannot carry (a name with a comma or a line feed, a text with a line feed, a text the getters
// could not read, a line over kMaxJknLine); the listing goes on after each of them.
std::u16string jkn_tree_text(std::u16string_view key_path);

struct JknLoadResult {
    bool opened = false;
    // False when anything in the file was damaged or foreign: a cut-off last line, a line over
    // kMaxJknLine, a key outside the tree being loaded, a malformed value line, no key line at all.
    bool clean = false;
};

// Applies a backup file to the registry, only to keys of the tree key_path (the key itself and
// everything below it); values are added or overwritten, never removed.
JknLoadResult load_jkn_file(std::u16string_view device_path, std::u16string_view tree_path);

} // namespace olza::jkn
