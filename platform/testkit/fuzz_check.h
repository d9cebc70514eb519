#pragma once
// For libFuzzer harnesses: a broken promise ends the run (libFuzzer keeps the input), naming the
// line that checked it, so that a finding says which promise it broke.

#include <cstdio>
#include <cstdlib>

namespace olza::testkit {

inline void fuzz_check(bool ok, int line = __builtin_LINE()) {
    if (ok)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}

} // namespace olza::testkit
