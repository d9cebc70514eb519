// The sanitizer build's reports keep file and line (line tables only, sources compiled in
// batches): a use after free seeded in a test library is reported at its source line.

#include "platform/testkit/tests/seeded/seeded.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::test {
namespace {

TEST(SanitizerReport, AUseAfterFreeIsReportedAtItsFileAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string where = "freed_read\\.cpp:" + std::to_string(seeded::kFreedReadLine);
    EXPECT_DEATH(seeded::read_after_free(), "heap-use-after-free(.|\n)*" + where);
}

} // namespace
} // namespace olza::test
