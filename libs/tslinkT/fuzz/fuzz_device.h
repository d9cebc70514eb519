#pragma once
// A device root of its own for a whole fuzzing run, and the fuzzer's input as a file in it.

#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tslink_fuzz {

inline const std::filesystem::path& device_root() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path folder = olza::testkit::fuzz_folder("olza-tslink-fuzz");
        olza::set_device_root(folder);
        return folder;
    }();
    return root;
}

// Writes the input to "\<name>" of the run's device root (name may hold folders, with "/").
inline void put_input(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path file = device_root() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The bytes of "\<name>", empty when it cannot be read.
inline std::vector<uint8_t> read_back(const std::string& name) {
    std::ifstream in(device_root() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tslink_fuzz
