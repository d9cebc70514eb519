#pragma once
// Shared by the kernel tests: a fresh device root per test, the program folder on the build's
// bin folder, the real clock, and a bounded real-time wait for handles.

#include "platform/testkit/build_paths.h"
#include "platform/core/errors.h"
#include "platform/files/device_root.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/process.h"
#include "platform/kernel/wait.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace olza::test {

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "olza-kernel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        set_device_root(m_root);
        set_program_folder(olza::testkit::bin_dir());
        clock_reset_for_tests();
        process_logs_reset_for_tests();
    }
    void TearDown() override {
        clock_reset_for_tests();
        set_debug_sink({});
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// Polls in real time, so that it also ends under the manual clock; a test that goes wrong fails
// after limit_ms instead of hanging.
inline bool wait_real(HANDLE h, int limit_ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Until exactly n threads are blocked in waits (real time, bounded).
inline bool until_waiting(size_t n, int limit_ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (waiting_thread_count() != n) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace olza::test
