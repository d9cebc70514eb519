#include "libs/pointstore/point_order.h"

#include <algorithm>
#include <string>
#include <vector>

namespace olza::pointstore {
namespace {

bool blank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string_view without_trailing_blanks(std::u16string_view text) {
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string_view without_blanks(std::u16string_view text) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    return without_trailing_blanks(text);
}

// The pieces between the dashes, each without its trailing blanks; a dash at the end adds no
// empty piece ("A-" is the one piece "A").
std::vector<std::u16string_view> pieces_of(std::u16string_view text) {
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    for (;;) {
        size_t dash = text.find(u'-', start);
        pieces.push_back(without_trailing_blanks(text.substr(start, dash - start)));
        if (dash == std::u16string_view::npos)
            break;
        start = dash + 1;
    }
    if (pieces.size() > 1 && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

bool only_digits(std::u16string_view piece) {
    return std::all_of(piece.begin(), piece.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

int sign_of(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Digit pieces are padded with "0" on the left to the same length, so they compare by value;
// other pieces are padded with blanks on the right.
int compare_piece(std::u16string_view a, std::u16string_view b) {
    size_t width = std::max(a.size(), b.size());
    std::u16string x, y;
    if (only_digits(a) && only_digits(b)) {
        x.assign(width - a.size(), u'0').append(a);
        y.assign(width - b.size(), u'0').append(b);
    } else {
        x.assign(a).append(width - a.size(), u' ');
        y.assign(b).append(width - b.size(), u' ');
    }
    return sign_of(x.compare(y));
}

} // namespace

int natural_compare(std::u16string_view a, std::u16string_view b) {
    a = without_blanks(a);
    b = without_blanks(b);
    if (a == b)
        return 0;
    if (a.empty() || b.empty())
        return a.empty() ? -1 : 1;
    std::vector<std::u16string_view> left = pieces_of(a);
    std::vector<std::u16string_view> right = pieces_of(b);
    size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i)
        if (int order = compare_piece(left[i], right[i]); order != 0)
            return order;
    return sign_of(static_cast<int>(left.size()) - static_cast<int>(right.size()));
}

} // namespace olza::pointstore
