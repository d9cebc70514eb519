// A use after free, seeded on purpose: the sanitizer build's report of it must name this file and
// the line of the read (sanitizer_report_test).

#include "platform/testkit/tests/seeded/seeded.h"

#include <memory>

namespace olza::test::seeded {

const int kFreedReadLine = __LINE__ + 6;

int read_after_free() {
    auto block = std::make_unique<int[]>(4);
    int* kept = block.get();
    block.reset();
    return kept[seeded_index()];
}

} // namespace olza::test::seeded
