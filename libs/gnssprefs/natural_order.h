#pragma once
// The natural order of texts that the suite's lists sort by: pieces split at "-", digit pieces
// compared by value (padded with "0" on the left), other pieces as text.

#include <string_view>

namespace olza::gnssprefs {

// -1, 0 or 1.
int natural_compare(std::u16string_view a, std::u16string_view b);

} // namespace olza::gnssprefs
