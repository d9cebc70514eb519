#pragma once
// The numbered-name order of the suite's lists (the point list, the file choosers, the phone
// book): texts are split at "-" and compared piece by piece, digit pieces by value (2 before 10,
// 1-9 before 1-10), other pieces as text.

#include "libs/formkit/formkit_export.h"

#include <string_view>

namespace olza::formkit {

// -1, 0 or 1. Leading and trailing white space does not count; an empty text comes first; with
// all common pieces equal, the text of fewer pieces comes first.
FORMKIT_API int CompareNumberedName(std::u16string_view a, std::u16string_view b);

} // namespace olza::formkit
