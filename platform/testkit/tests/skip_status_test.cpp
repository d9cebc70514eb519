// A test program's suites as CTest runs them: a suite that skipped a case and failed none shows
// as skipped in CTest's summary, never as passed; a failure stays a failure beside a skip; a suite
// that a test of its own runs is left out. Runs CTest on the probe's include file, made by
// olza_test as for every test program.

#include "platform/testkit/spawn_program.h"
#include "platform/testkit/virtual_display.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace olza::test {
namespace {

namespace fs = std::filesystem;

// Each test's name and what CTest said of it ("Passed", "Skipped", "Failed").
std::map<std::string, std::string> statuses(const std::string& output) {
    std::map<std::string, std::string> out;
    const std::regex line(R"(Test +#[0-9]+: (\S+) \.+ *\**(\w+))");
    std::istringstream lines(output);
    for (std::string l; std::getline(lines, l);)
        if (std::smatch m; std::regex_search(l, m, line))
            out[m[1]] = m[2];
    return out;
}

TEST(SkipStatus, CTestShowsASkippedSuiteAsSkippedAndNeverAsPassed) {
    const std::string ctest = testkit::find_on_path("ctest");
    ASSERT_FALSE(ctest.empty()) << "ctest is not on PATH";
    // The probe's include file is where olza_test wrote it: this program's working folder.
    const fs::path include = fs::current_path() / "olza_skip_probe_include.cmake";
    ASSERT_TRUE(fs::exists(include)) << include;
    const fs::path work = fs::temp_directory_path() / ("olza-skip-status-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "CTestTestfile.cmake") << "include([==[" << include.string() << "]==])\n";

    const pid_t pid = testkit::spawn_program({ctest, "--test-dir", work.string()}, work / "ctest.log");
    ASSERT_GT(pid, 0);
    const int status = testkit::wait_program_end(pid, std::chrono::minutes(5));
    const std::string output = testkit::read_output(work / "ctest.log");
    EXPECT_NE(status, 0) << "a suite failed: " << output;

    const std::map<std::string, std::string> expected{
        {"olza_skip_probe:ProbePasses", "Passed"},
        {"olza_skip_probe:ProbeSkips", "Skipped"},
        {"olza_skip_probe:ProbeSkipsOne", "Skipped"},
        {"olza_skip_probe:ProbeFailsAndSkips", "Failed"},
    };
    EXPECT_EQ(statuses(output), expected) << output;
    // The summary's list of what did not run names both skips.
    for (const char* suite : {"ProbeSkips", "ProbeSkipsOne"})
        EXPECT_NE(output.find(std::string("olza_skip_probe:") + suite + " (Skipped)"), std::string::npos)
            << output;
    fs::remove_all(work);
}

} // namespace
} // namespace olza::test
