/*
 * Moves an automatic point number, and its name with it, past the numbers the map already holds.
 */
#include "libs/tablestore/automatic_numbers.h"

#include "libs/geopane/geopane.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

namespace olza::tablestore {
namespace {

constexpr int32_t kMaxNumber = 99999;

bool in_range(int32_t number) {
    return number >= 1 && number <= kMaxNumber;
}

bool on_map(int32_t number) {
    int32_t id = 0;
    return MapdbPnt_GetId(number, &id) == 0;
}

} // namespace

int automatic_number_step() {
    int step = GetIntJkn(u"NoMov");
    if (step == 0)
        step = 1;
    return GetIntJkn(u"NoCount") != 0 ? -step : step;
}

bool skip_numbers_on_map(int32_t* number, WCHAR* name) {
    const int step = automatic_number_step();
    // With step 1 and points 5 and 6 on the map, 5 becomes 7. Leaving 1..99999 in either direction
    // also ends the walk.
    while (in_range(*number) && on_map(*number)) {
        *number += step;
        JZaMakeName(name);
    }
    return in_range(*number);
}

} // namespace olza::tablestore
