#pragma once
// The display texts of angles and distances in the program's result lists.

#include "outside/mathkit/mathkit.h"

#include <string>

namespace olza::planeobs {

inline std::u16string AngleText(double rad) {
    WCHAR text[64] = {};
    Calc_angpr(rad, 9, 0, 1, text);
    return text;
}

inline std::u16string DistanceText(double metres) {
    WCHAR text[64] = {};
    Calc_fmpr(metres, 4, 3, 1, text);
    return text;
}

} // namespace olza::planeobs
