// The test programs' main: GoogleTest's own, except that the child halves of the kill tests
// (cases named CHILD_..., which wait to be killed) run only when their parent starts them
// (run_self_until, with --olza-child), so that a run or a listing of the program leaves them out;
// and that a run which skipped a case and failed none ends with OLZA_SKIP_EXIT_CODE, which CTest
// shows as skipped (cmake/olza.cmake): a skip never counts as a pass.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
    bool child = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--olza-child") == 0)
            child = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    testing::InitGoogleTest(&argc, argv);
    if (!child) {
        std::string filter = GTEST_FLAG_GET(filter);
        filter += filter.find('-') == std::string::npos ? "-*.CHILD_*" : ":*.CHILD_*";
        GTEST_FLAG_SET(filter, filter);
    }
    const int status = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    if (status == 0 && run.skipped_test_count() > 0)
        return OLZA_SKIP_EXIT_CODE;
    return status;
}
