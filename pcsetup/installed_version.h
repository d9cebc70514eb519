#pragma once
// The installed version text of the device ("Version a.b.c.d" from olza.ver) against what this
// installer may update and what it carries. Compared field by field as numbers, so that
// 1.3.2.0 is older than 1.3.11.0.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace olza::pcsetup {

inline constexpr char kLowestUpdatable[] = "Version 1.3.0.0";
inline constexpr char kCarriedVersion[] = "Version 1.3.11.0";

using VersionFields = std::array<uint32_t, 4>;
// "Version " and four decimal fields separated by '.', nothing else; nullopt otherwise.
std::optional<VersionFields> parse_version(std::string_view text);

enum class VersionVerdict {
    TooOld,      // below the lowest updatable version, or not a version text at all (code 7)
    Update,      // up to and equal to the carried version: updated without a question
    AskDowngrade // newer than the carried version: the user is asked (code 8)
};
VersionVerdict judge_installed(std::string_view installed);

// The installed text as read from the version file: at most 260 bytes, cut at the first CR or LF.
std::string_view version_line(std::string_view bytes);

} // namespace olza::pcsetup
