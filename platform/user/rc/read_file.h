#pragma once
// Whole files into memory, for scripts, headers and the files resources name.

#include <cstdint>
#include <filesystem>
#include <string>

namespace olza::rc {

// Resources end up in the library's data; nothing on the device comes near this size.
constexpr std::uintmax_t k_max_file_size = 64u << 20;

// False when the file cannot be read or is larger than k_max_file_size.
bool read_file(const std::filesystem::path& path, std::string& contents);

} // namespace olza::rc
