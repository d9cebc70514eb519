// The test programs' main: GoogleTest's own, except that the child halves of the kill tests
// (cases named CHILD_..., which wait to be killed) run only when their parent starts them
// (run_self_until, with --olza-child), so that a run or a listing of the program leaves them out;
// and that a run which skipped a case and failed none ends with OLZA_SKIP_EXIT_CODE, which CTest
// shows as skipped (cmake/olza.cmake): a skip never counts as a pass. A run without the build's
// folders in its environment stops before any test, naming the variable it lacks.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Started without them, a test would look for its libraries in the wrong place and fail far from
// the cause.
bool build_folders_given(const char* program) {
    for (const char* name : {"OLZA_BIN_DIR", "OLZA_TEST_MODULE_DIR", "OLZA_TOOLS_DIR", "OLZA_SOURCE_DIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            continue;
        const char* slash = std::strrchr(program, '/');
        const char* name_of_program = slash != nullptr ? slash + 1 : program;
        std::fprintf(stderr,
                     "%s: %s is not set: tests learn the build's folders from CTest "
                     "(ctest --test-dir BUILD -R '^%s:'), or from OLZA_BIN_DIR, OLZA_TEST_MODULE_DIR, "
                     "OLZA_TOOLS_DIR and OLZA_SOURCE_DIR given as docs/developing.md shows\n",
                     name_of_program, name, name_of_program);
        return false;
    }
    return true;
}

} // namespace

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
    // A listing needs no folders (CTest's own listing runs with them anyway).
    if (!GTEST_FLAG_GET(list_tests) && !build_folders_given(argv[0]))
        return 2;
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
