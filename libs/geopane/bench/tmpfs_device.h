#pragma once
// A device for the map library's benchmarks, its root on tmpfs where there is one, as the
// budgets assume; the clock runs.

#include "platform/testkit/device_test.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace geopane_bench {

inline std::unique_ptr<olza::testkit::TempDevice> tmpfs_device() {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    return std::make_unique<olza::testkit::TempDevice>(olza::testkit::DeviceOptions{.manual_clock = false});
}

} // namespace geopane_bench
