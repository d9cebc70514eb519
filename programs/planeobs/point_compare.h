#pragma once
// Natural order of point numbers and names for the program's list screens: "2" before "10",
// "12-3" before "12-10", "A" before "A-1". The suite's numbered-name order is exactly this.

#include "libs/formkit/numbered_name.h"

#include <string_view>

namespace olza::planeobs {

// -1, 0 or 1.
inline int PointCompare(std::u16string_view a, std::u16string_view b) {
    return formkit::CompareNumberedName(a, b);
}

} // namespace olza::planeobs
