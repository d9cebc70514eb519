// Writes numbered 96-byte blocks to the safety log as program 31 and prints each number once
// VigilancyWrite has acknowledged it. Started and killed by the kill test.

#include "outside/VIGILANC/vigilanc.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int next = argc > 1 ? std::atoi(argv[1]) : 1;
    if (VigilancyStt(nullptr, 31, u"kill", 0) != 0)
        return 2;
    for (int n = next;; ++n) {
        std::array<unsigned char, 96> block{};
        for (size_t i = 0; i < block.size(); i += sizeof n)
            std::memcpy(block.data() + i, &n, sizeof n);
        if (VigilancyWrite(31, block.data(), block.size()) != 0)
            return 3;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
