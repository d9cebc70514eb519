#pragma once
// How many records of the coordinate list carry each point number, for tests that check the
// list keeps one record per number after a screen stored points.
//
//     EXPECT_EQ(records_per_number(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));

#include "libs/pointstore/pointstore.h"

#include <map>

namespace olza::pointstore::test {

inline std::map<int, int> records_per_number() {
    std::map<int, int> out;
    for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
        int number = 0;
        if (JZaGetNo(r, &number) == 0)
            ++out[number];
    }
    return out;
}

} // namespace olza::pointstore::test
