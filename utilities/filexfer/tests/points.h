#pragma once
// Puts a point into the coordinate list (a new one unless the number is there); NAN leaves a
// coordinate out. The record index.

#include "libs/pointstore/pointstore.h"

#include <cmath>

namespace olza::filexfer {

inline int Point(int no, const char16_t* name, double x = NAN, double y = NAN, double z = NAN) {
    int i = JZaSearchNo(no);
    if (i < 0)
        i = JZaAppendNoName(no, name);
    if (!std::isnan(x))
        JZaPutXY(i, x, y);
    if (!std::isnan(z))
        JZaPutZ(i, z);
    return i;
}

} // namespace olza::filexfer
