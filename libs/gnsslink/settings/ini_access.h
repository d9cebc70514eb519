#pragma once
// Section/key access to the link's INI-style settings files (Shift-JIS lines ended by CR LF,
// "[section]" headers, "key=value" entries). Every write rewrites the whole file through a unique
// temporary file and an atomic rename, keeping lines it cannot read.

#include <string>
#include <string_view>

namespace olza::gnss {

// 1 with the value when the key is in the section; 0 with the default otherwise.
int IniGetString(std::u16string_view section, std::u16string_view key, std::u16string_view default_text,
                 std::u16string& out, std::u16string_view path);
// A value that is not a number reads as 0.
int IniGetInt(std::u16string_view section, std::u16string_view key, int default_value, int& out,
              std::u16string_view path);
// 1 when an existing entry was replaced or the entry went before a blank line of its section, 0
// when it went at the end of its section or of the file, -1 when nothing was written: the file
// could not be written, or a text holds a line end or does not fit a line.
int IniSetString(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                 std::u16string_view path);
int IniSetInt(std::u16string_view section, std::u16string_view key, int value, std::u16string_view path);

} // namespace olza::gnss
