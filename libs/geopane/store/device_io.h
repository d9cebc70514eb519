#pragma once
// Whole files of the device as the map store reads and writes them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace geopane {

// The file's bytes; nullopt (last error set) when it cannot be opened or read, or it is larger
// than limit bytes (ERROR_FILE_TOO_LARGE).
std::optional<std::string> read_device_file(std::u16string_view path, size_t limit);
// A new file with the bytes; false (last error set) when the name exists or a write fails, and
// then nothing of it stays.
bool write_new_device_file(std::u16string_view path, std::string_view bytes);
// Appends a trace line to "debug.txt" (created when missing) as UTF-16 without byte-order mark or
// added line break; at most 255 characters. False when the file cannot take it.
__attribute__((visibility("default"))) bool append_debug_trace(std::u16string_view text);
// Creates each folder of the path that is missing.
bool make_device_folders(std::u16string_view folder);

} // namespace geopane
