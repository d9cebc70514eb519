/*
 * Turns a count into a bar percentage; scales below 0.1 give 100 undivided.
 */
#include "programs/tableobs/usage_scale.h"

namespace olza::tableobs {

int usage_percent(int count, double scale) {
    if (scale < 0.1)
        return 100;
    return static_cast<int>(count / scale * 100.0);
}

} // namespace olza::tableobs
