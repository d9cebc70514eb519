// The probe of skip_status_test: suites that pass, skip, skip beside a pass, and fail beside a
// skip, and one that a test of its own would run. No test of the build runs them directly.

#include <gtest/gtest.h>

namespace {

TEST(ProbePasses, Passes) {}

TEST(ProbeSkips, Skips) {
    GTEST_SKIP() << "the probe's missing capability";
}

TEST(ProbeSkipsOne, Passes) {}

TEST(ProbeSkipsOne, Skips) {
    GTEST_SKIP() << "the probe's missing capability";
}

TEST(ProbeFailsAndSkips, Fails) {
    ADD_FAILURE() << "the probe's failure";
}

TEST(ProbeFailsAndSkips, Skips) {
    GTEST_SKIP() << "the probe's missing capability";
}

TEST(ProbeElsewhere, Passes) {}

} // namespace
