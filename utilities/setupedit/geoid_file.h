#pragma once
// The geoid model file as the geodetic screen shows it: where it lies for a datum, the version
// label of its first line and its install time.

#include "platform/core/types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace olza::setupedit {

// The data root the geoid files are installed in.
inline constexpr char16_t kGeoidFolder[] = u"\\Disk\\olzadata";

// "geoid.wld" for the world system (0), "geoid.jpn" for the Japanese system (1).
std::u16string GeoidFileName(int datum);
std::u16string GeoidPath(int datum);

// The file's first line: its bytes up to the first CR or LF, each byte one character, at most
// 261 of them; empty when the file does not open.
std::u16string GeoidFirstLine(const std::u16string& path);
// The same from the file's leading bytes.
std::u16string GeoidLineOf(std::span<const unsigned char> bytes);

// From the lower-cased line: the text from "ver" on without trailing blanks; empty when there
// is no "ver".
std::u16string GeoidVersionLabel(std::u16string_view firstLine);

// "（インストール日時:yyyy-mm-dd hh:mm:ss）" of the file's last write in local time; nullopt when
// the file's time cannot be read.
std::optional<std::u16string> GeoidInstallTime(const std::u16string& path);

} // namespace olza::setupedit
