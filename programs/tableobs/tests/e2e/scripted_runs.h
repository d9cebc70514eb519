#pragma once
// A surveyor's day on the plane table in the real olza against olza-tssim over TCP, in two runs:
// the first script played until it saves its mark and olza killed there, the second played to
// its end in olza started again, the screenshots of both kept in the build's screenshot folder.

#include "outside/linkhost/tests/sim_process.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/spawn_program.h"
#include "shell/tests/e2e/scripted_olza.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace olza::tableobs::test {

// A script of the source tree's folder `dir`.
inline std::string script_text(const char* dir, const char* name) {
    std::ifstream in(std::filesystem::path(testkit::source_dir()) / dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The scripts `first` and `again` of `dir`: `first` killed once it saved `mark`, then `killed`
// called, then `again` played to its end. Call it through ASSERT_NO_FATAL_FAILURE; the shots go
// to the screenshot folder `shots`.
inline void killed_then_again(testkit::TempDevice& device, const link_test::SimProcess& sim, const char* dir,
                              const char* first, const char* mark, const std::function<void()>& killed,
                              const char* again, const std::string& shots) {
    ASSERT_FALSE(sim.address().empty()) << "olza-tssim did not start";
    const std::string script = script_text(dir, first), second = script_text(dir, again);
    ASSERT_FALSE(script.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(shell::test::run_killed_olza(device, sim, script, mark), "");
    killed();
    const auto again_file = device.outside() / "again.txt";
    std::ofstream(again_file) << second;
    const pid_t olza =
        shell::test::spawn_scripted_olza(device, sim, again_file, device.outside(), "again.log");
    ASSERT_GT(olza, 0);
    const int status = testkit::wait_program_end(olza, std::chrono::seconds(240));
    shell::test::keep_run_screenshots(device, shots);
    ASSERT_EQ(status, 0) << testkit::read_output(device.outside() / "again.log");
}

} // namespace olza::tableobs::test
