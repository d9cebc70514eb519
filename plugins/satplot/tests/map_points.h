#pragma once
// A point without a height put on the map under its number.

#include "libs/geopane/geopane.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace olza::satplot::testing {

inline void PutMapPoint(int32_t number, double x, double y) {
    MapPntRec p{};
    p.number = number;
    p.x = x;
    p.y = y;
    int32_t id = -1;
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
}

} // namespace olza::satplot::testing
