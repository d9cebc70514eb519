// A second source, so that the seeded library is compiled in a batch like the rest of the build.

#include "platform/testkit/tests/seeded/seeded.h"

#include <cstdlib>

namespace olza::test::seeded {

int seeded_index() {
    // Not a constant the compiler could see through.
    return std::getenv("OLZA_SEEDED_NEVER_SET") != nullptr ? 2 : 1;
}

} // namespace olza::test::seeded
