/*
 * Compares two names by trimming them, cutting them into pieces at the dashes and comparing the
 * pieces in pairs until one pair differs. The pieces are views into the caller's text; characters
 * are copied only when a pair is padded to equal width. That padding lets one plain string
 * comparison serve both digit pieces and text pieces.
 */
#include "libs/formkit/numbered_name.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::formkit {
namespace {

bool is_white(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

std::u16string_view trim_right(std::u16string_view text) {
    while (!text.empty() && is_white(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string_view trim(std::u16string_view text) {
    while (!text.empty() && is_white(text.front()))
        text.remove_prefix(1);
    return trim_right(text);
}

// "1-2-" has the pieces "1" and "2": an empty last piece does not count.
std::vector<std::u16string_view> split_at_dashes(std::u16string_view text) {
    std::vector<std::u16string_view> parts;
    for (size_t dash; (dash = text.find(u'-')) != std::u16string_view::npos; text.remove_prefix(dash + 1))
        parts.push_back(trim_right(text.substr(0, dash)));
    // The last piece needs no trimming here, as the whole text was trimmed before the split.
    if (!text.empty())
        parts.push_back(text);
    return parts;
}

// Also true for an empty piece, so the middle piece of "1--2" is padded with zeros and ranks equal
// to "0".
bool only_digits(std::u16string_view part) {
    return std::all_of(part.begin(), part.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

int compare_parts(std::u16string_view a, std::u16string_view b) {
    const size_t width = std::max(a.size(), b.size());
    std::u16string x, y;
    // Leading zeros give numeric order without converting, so long digit runs cannot overflow: "2"
    // against "10" becomes "02" against "10". If either piece has another character, both are
    // compared as text, and "2" then comes after "10a".
    if (only_digits(a) && only_digits(b)) {
        x.assign(width - a.size(), u'0').append(a);
        y.assign(width - b.size(), u'0').append(b);
    } else {
        x.assign(a).append(width - a.size(), u' ');
        y.assign(b).append(width - b.size(), u' ');
    }
    const int c = x.compare(y);
    return (c > 0) - (c < 0);
}

} // namespace

int CompareNumberedName(std::u16string_view a, std::u16string_view b) {
    a = trim(a);
    b = trim(b);
    if (a == b)
        return 0;
    if (a.empty())
        return -1;
    if (b.empty())
        return 1;
    const auto pa = split_at_dashes(a);
    const auto pb = split_at_dashes(b);
    for (size_t i = 0; i < std::min(pa.size(), pb.size()); ++i)
        if (const int c = compare_parts(pa[i], pb[i]); c != 0)
            return c;
    // Texts that differ can still give 0 here, such as "1-" and "1" or "01" and "1".
    return (pa.size() > pb.size()) - (pa.size() < pb.size());
}

} // namespace olza::formkit
