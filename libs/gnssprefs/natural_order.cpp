// Natural order: 2 before 10, 1-9 before 1-10, A-2 before A-10, an empty text first.

#include "libs/gnssprefs/natural_order.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::gnssprefs {
namespace {

bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::u16string_view trim_end(std::u16string_view text) {
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string_view trim(std::u16string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    return trim_end(text);
}

// Cuts at each dash and trims only the end of a piece: "A -2" gives "A" and "2", but "1- 5" keeps
// " 5", which then counts as text. One trailing empty piece is dropped, so "A--" still gives "A"
// and "". The views point into the caller's text.
std::vector<std::u16string_view> pieces(std::u16string_view text) {
    std::vector<std::u16string_view> out;
    for (;;) {
        size_t dash = text.find(u'-');
        out.push_back(trim_end(text.substr(0, dash)));
        if (dash == std::u16string_view::npos)
            break;
        text.remove_prefix(dash + 1);
    }
    // "A-" is the one piece "A".
    if (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

// Also true for an empty piece, which is then padded with zeros and equals "0".
bool all_digits(std::u16string_view piece) {
    return std::all_of(piece.begin(), piece.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

// Padding to one width lets a string compare order numbers without converting them, so long digit
// runs cannot overflow: "2" becomes "02" and sorts before "10". "007" and "7" compare equal.
int compare_pieces(std::u16string_view a, std::u16string_view b) {
    std::u16string x(a), y(b);
    size_t width = std::max(x.size(), y.size());
    if (all_digits(a) && all_digits(b)) {
        x.insert(0, width - x.size(), u'0');
        y.insert(0, width - y.size(), u'0');
    } else {
        x.append(width - x.size(), u' ');
        y.append(width - y.size(), u' ');
    }
    return sign(x.compare(y));
}

} // namespace

int natural_compare(std::u16string_view a, std::u16string_view b) {
    a = trim(a);
    b = trim(b);
    if (a == b)
        return 0;
    if (a.empty())
        return -1;
    if (b.empty())
        return 1;
    auto pa = pieces(a);
    auto pb = pieces(b);
    size_t common = std::min(pa.size(), pb.size());
    for (size_t i = 0; i < common; ++i)
        if (int c = compare_pieces(pa[i], pb[i]); c != 0)
            return c;
    // With equal common pieces the shorter text comes first: "1" before "1-1".
    return sign(static_cast<int>(pa.size()) - static_cast<int>(pb.size()));
}

} // namespace olza::gnssprefs
