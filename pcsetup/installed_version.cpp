/*
 * Turns version texts into four numbers and ranks the installed one against the two limits in the
 * header. The limits pass through the same parser, and judge_installed dereferences their results
 * unchecked, so both constants must stay parseable.
 */
#include "pcsetup/installed_version.h"

namespace olza::pcsetup {

std::optional<VersionFields> parse_version(std::string_view text) {
    constexpr std::string_view prefix = "Version ";
    if (!text.starts_with(prefix))
        return std::nullopt;
    text.remove_prefix(prefix.size());
    VersionFields fields{};
    for (size_t i = 0; i < fields.size(); ++i) {
        size_t digits = 0;
        uint64_t value = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + static_cast<uint64_t>(text[digits] - '0');
            // Tested after each digit, so value is below 2^32 before every multiplication and the
            // 64-bit sum cannot wrap.
            if (value > UINT32_MAX)
                return std::nullopt;
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        fields[i] = static_cast<uint32_t>(value);
        text.remove_prefix(digits);
        if (i + 1 < fields.size()) {
            if (text.empty() || text.front() != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
    }
    if (!text.empty())
        return std::nullopt;
    return fields;
}

VersionVerdict judge_installed(std::string_view installed) {
    auto fields = parse_version(installed);
    if (!fields || *fields < *parse_version(kLowestUpdatable))
        return VersionVerdict::TooOld;
    if (*fields <= *parse_version(kCarriedVersion))
        return VersionVerdict::Update;
    return VersionVerdict::AskDowngrade;
}

std::string_view version_line(std::string_view bytes) {
    // Shorter input is kept whole, as substr clamps the count.
    bytes = bytes.substr(0, 260);
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

} // namespace olza::pcsetup
