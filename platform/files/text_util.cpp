/*
 * Converts names between UTF-16 and UTF-8 and compares them without case, one UTF-16 unit at a
 * time.
 */
#include "platform/files/text_util.h"

#include "platform/core/utf.h"

namespace olza::files_detail {

std::optional<std::string> utf16_to_utf8(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // A high surrogate followed by a low one is skipped as a pair; any other surrogate is
        // refused. D83D DE00 passes, D83D at the end does not.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return std::nullopt;
    }
    return to_utf8(text);
}

std::u16string utf8_to_utf16(std::string_view text) {
    return from_utf8(text);
}

bool equal_nocase(std::u16string_view a, std::u16string_view b) {
    // Folding maps one unit to one unit, so names of different lengths cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold_char(a[i]) != fold_char(b[i]))
            return false;
    return true;
}

std::u16string folded(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        c = fold_char(c);
    return out;
}

} // namespace olza::files_detail
