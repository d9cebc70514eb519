#pragma once
// The real recordings beside the checkout; tests that need them skip with a message when absent.

#include "platform/testkit/build_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace olza::testkit {

// The checkout: OLZA_SOURCE_DIR when the environment has it, else two levels above the build's
// program folder (<checkout>/<build>/bin).
inline std::filesystem::path checkout_dir() {
    if (const char* dir = std::getenv("OLZA_SOURCE_DIR"); dir != nullptr && *dir != '\0')
        return dir;
    return std::filesystem::path(bin_dir()).parent_path().parent_path();
}

// The shared data folder: OLZA_SHARED_DATA when the environment has it (a checkout that is not
// beside the data, such as a worktree), else ../shared/data beside the checkout.
inline std::filesystem::path shared_data(const std::string& relative) {
    if (const char* dir = std::getenv("OLZA_SHARED_DATA"); dir != nullptr && *dir != '\0')
        return std::filesystem::path(dir) / relative;
    return checkout_dir() / ".." / "shared" / "data" / relative;
}

inline std::optional<std::vector<uint8_t>> read_shared(const std::string& relative) {
    std::ifstream in(shared_data(relative), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace olza::testkit

#define OLZA_SHARED_DATA_OR_SKIP(var, relative)                                                              \
    auto var##_opt = olza::testkit::read_shared(relative);                                                   \
    if (!var##_opt)                                                                                          \
        GTEST_SKIP() << "real data " << relative                                                             \
                     << " not found beside the checkout (../shared/data) nor in OLZA_SHARED_DATA";           \
    const std::vector<uint8_t>& var = *var##_opt

namespace olza::testkit {

// The text of a number or string field "key":value of one JSON line; empty when absent.
inline std::string json_field(const std::string& line, const std::string& key) {
    std::string needle = "\"" + key + "\":";
    size_t at = line.find(needle);
    if (at == std::string::npos)
        return {};
    at += needle.size();
    size_t end = line.find_first_of(",}", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

} // namespace olza::testkit
