#pragma once
// Whole-file reads and writes of the shell's small text files, by device path.

#include <optional>
#include <string>
#include <string_view>

namespace olza::shell {

// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> read_device_file(std::u16string_view path);

// Replaces the file whole (a temporary beside it, flushed, renamed over it), so that a power cut
// leaves the old file or the new, never one cut short; false when any step failed, so the caller
// can tell the user that nothing reliable was written.
bool write_device_file(std::u16string_view path, std::string_view bytes);

// True when a file search on the path finds an entry with the directory attribute.
bool device_directory_exists(std::u16string_view path);

} // namespace olza::shell
