#pragma once
// Kill-and-restart tests of the survey programs: a writer (this test program again, running one
// child half of its own, a case named CHILD_... that only its parent runs, on the killing test's
// device root) is killed with SIGKILL once it has printed a mark; the killing test then restarts
// on the same root. These are the two halves' shared steps.
//
//     TEST_F(T, CHILD_Writer) {
//         const std::string shared = shared_root_for_writer("OLZA_X_SHARED_ROOT", outside());
//         ASSERT_FALSE(shared.empty());
//         set_device_root(shared);
//         ... work ...; std::printf("stored 3\n"); std::fflush(stdout); run_until(never);
//     }
//     TEST_F(T, KilledAfterThree) {
//         const std::string said = run_killed_writer("OLZA_X_SHARED_ROOT", root(), outside(),
//                                                    "T.CHILD_Writer", "stored 3\n");
//         ... restart on root() and check what was stored ...
//     }

#include "platform/testkit/self_writer.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace olza::shell::test {

// The writer's side: the device root the killer shares through `env`, after noting this
// process's own device folder (`outside`) for the killer to remove; empty when no killer runs it.
inline std::string shared_root_for_writer(const char* env, const std::filesystem::path& outside) {
    const char* shared = std::getenv(env);
    if (shared == nullptr)
        return {};
    std::ofstream(std::filesystem::path(shared).parent_path() / "writer-device", std::ios::trunc)
        << outside.string();
    return shared;
}

// The killer's side: runs `test` as the writer on `root` until it prints `mark` (or five minutes
// pass), kills it, removes the writer's own device folder; what the writer printed.
inline std::string run_killed_writer(const char* env, const std::filesystem::path& root,
                                     const std::filesystem::path& outside, const std::string& test,
                                     const std::string& mark) {
    ::setenv(env, root.c_str(), 1);
    const std::string said = testkit::run_self_until(test, mark);
    ::unsetenv(env);
    std::stringstream writer;
    writer << std::ifstream(outside / "writer-device").rdbuf();
    if (writer.str().find("olza-device-") != std::string::npos)
        std::filesystem::remove_all(writer.str());
    return said;
}

} // namespace olza::shell::test
