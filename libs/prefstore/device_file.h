#pragma once
// Whole-file reads and crash-safe whole-file writes of the settings store's files, by device path.

#include "platform/core/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace olza::jkn {

// The file's bytes; nullopt when it cannot be opened or read, with the device error in *error.
std::optional<std::string> read_device_file(std::u16string_view path, DWORD* error = nullptr);

// Replaces the file with bytes through a temporary file and a rename, so that the old content
// stays whole when anything fails; false when the file could not be written completely.
bool write_device_file(std::u16string_view path, std::string_view bytes);

// True when a directory search finds that exact path.
bool device_file_exists(std::u16string_view path);

// UTF-16 little-endian bytes without a byte-order mark.
std::string utf16le_bytes(std::u16string_view text);
// Code units of UTF-16 little-endian bytes; an odd last byte is dropped.
std::u16string utf16le_text(std::string_view bytes);

} // namespace olza::jkn
