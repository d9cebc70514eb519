#include "shell/tstab/functions/stake_conditions.h"

#include "platform/kernel/module.h"

#include <cstdint>

namespace olza::tstab {
namespace {

// Loaded once and kept for the run; a missing library is looked for again at the next call.
HMODULE library() {
    static HMODULE module = nullptr;
    if (module == nullptr)
        module = LoadLibrary(u"stakeprefs.dll");
    return module;
}

FARPROC ordinal(int n) {
    HMODULE module = library();
    return module != nullptr ? GetProcAddress(module, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(n)))
                             : nullptr;
}

} // namespace

int StakeCondition(int number) {
    auto get = reinterpret_cast<int (*)(int)>(ordinal(1));
    return get != nullptr ? get(number) : 0;
}

void RunStakeConditions(HWND parent) {
    if (auto run = reinterpret_cast<int (*)(HWND)>(ordinal(3)))
        run(parent);
}

} // namespace olza::tstab
