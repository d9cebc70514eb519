#pragma once
// For libFuzzer harnesses: a fresh temporary folder for the run, removed with what it holds when
// the process ends by exit (libFuzzer's own end after -runs or -max_total_time, or a return from
// main). A crash or a time-out (_exit, abort) leaves it, with what the failing input wrote.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace olza::testkit {

namespace fuzz_folder_detail {

struct Made {
    std::mutex lock;
    std::vector<std::filesystem::path> folders;
};

// Made before the removal is registered, so it is destroyed after the removal ran.
inline Made& made() {
    static Made m;
    return m;
}

inline void remove_made() {
    Made& m = made();
    std::lock_guard g(m.lock);
    for (const auto& folder : m.folders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    m.folders.clear();
}

} // namespace fuzz_folder_detail

// Makes <temp>/<prefix>-XXXXXX; aborts when it cannot. The removal is registered before the
// caller goes on, so whatever the caller registers at exit later (closing the store that has
// files open there) runs before it.
inline std::filesystem::path fuzz_folder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    auto& m = fuzz_folder_detail::made();
    {
        std::lock_guard g(m.lock);
        if (m.folders.empty())
            std::atexit(fuzz_folder_detail::remove_made);
        m.folders.emplace_back(pattern);
    }
    return pattern;
}

} // namespace olza::testkit
