#pragma once
// The order of the point list's columns: numbers inside a text compare by value and pieces
// separated by "-" compare piece by piece, so 2 comes before 10 and 1-9 before 1-10.

#include <string_view>

namespace olza::pointstore {

// -1, 0 or 1. Blanks at either end do not count; an empty text comes first; when every common
// piece is equal, the text with fewer pieces comes first.
int natural_compare(std::u16string_view a, std::u16string_view b);

} // namespace olza::pointstore
