#pragma once
// For the store tests of programs that copy fixed-size records into the safety log: the log of
// one program read back as its blocks, and little-endian fields read from a block.

#include "outside/VIGILANC/vigilanc.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace olza::vigilanc_test {

// Every block of `program` in the safety log, in writing order, up to the first that is not
// `Size` bytes long.
template <size_t Size>
std::vector<std::array<uint8_t, Size>> safety_blocks(int program) {
    std::vector<std::array<uint8_t, Size>> out;
    VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, program);
    std::array<uint8_t, 300> buf{};
    while (VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data()) == static_cast<int>(Size)) {
        std::array<uint8_t, Size> r;
        std::memcpy(r.data(), buf.data(), Size);
        out.push_back(r);
    }
    return out;
}

// The int32 at byte `at` of a block.
template <size_t Size>
int32_t int32_at(const std::array<uint8_t, Size>& block, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, block.data() + at, 4);
    return v;
}

} // namespace olza::vigilanc_test
