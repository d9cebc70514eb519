#pragma once
// What the build packed into the device packages (build/pcsetup/packages/packed.txt): each
// member's name, the file that holds the bytes it must carry, and the file it was made from.

#include "platform/testkit/build_paths.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace olza::pcsetup::testsupport {

struct Carried {
    std::string name;
    std::filesystem::path bytes, source;
};

inline std::vector<Carried> carried_files() {
    std::ifstream in(std::filesystem::path(testkit::bin_dir()).parent_path() / "pcsetup" / "packages" /
                     "packed.txt");
    std::vector<Carried> out;
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b != std::string::npos)
            out.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return out;
}

inline std::vector<uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace olza::pcsetup::testsupport
