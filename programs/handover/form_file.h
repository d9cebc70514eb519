#pragma once
// Form files "*.frm": the form text in code page 932, without terminator or line end.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace olza::handover {

// At most this many bytes are read from a form file, and at most this many less one written.
inline constexpr std::size_t kFormFileBytes = 256;

// The form text of a file's bytes: the first 256 bytes at most, in UTF-16, at most 255
// characters, trailing blanks and line ends removed.
std::u16string FormFromFileBytes(std::string_view bytes);
// The bytes of a form file: the text in code page 932, cut to at most 255 bytes on a whole
// character.
std::string FormFileBytes(std::u16string_view formText);

// Nothing when the file cannot be opened.
std::optional<std::u16string> ImportFormFile(const std::filesystem::path& file);
// Creates or truncates the file; false when it cannot be written.
bool ExportFormFile(const std::filesystem::path& file, std::u16string_view formText);

} // namespace olza::handover
