#pragma once
// A device root of its own for a whole fuzzing run, and the fuzzer's input as a file in it.

#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace prefstore_fuzz {

// Writes the input to "\<name>" of the run's device root (name may hold folders, with "/").
inline void put_input(const std::string& name, const uint8_t* data, size_t size) {
    static const std::filesystem::path root = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-prefstore-fuzz").string();
        olza::set_device_root(pattern);
        return std::filesystem::path(pattern);
    }();
    std::filesystem::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace prefstore_fuzz
