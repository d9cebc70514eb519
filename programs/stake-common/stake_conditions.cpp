/*
 * Forwards condition queries and the conditions dialog to stakeprefs.dll; without the library or
 * the function, a query gives 0 and no dialog opens.
 */
#include "programs/stake-common/stake_conditions.h"

#include "platform/kernel/module.h"

#include <cstdint>

namespace olza::stake {
namespace {

// A loaded module is kept for later calls; a failed load is tried again at the next one.
FARPROC Ordinal(int n) {
    static HMODULE module = nullptr;
    if (module == nullptr)
        module = LoadLibrary(u"stakeprefs.dll");
    return module != nullptr ? GetProcAddress(module, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(n)))
                             : nullptr;
}

} // namespace

int StakeCondition(int n) {
    auto get = reinterpret_cast<int (*)(int)>(Ordinal(1));
    return get != nullptr ? get(n) : 0;
}

void StakeConditionsDialog(HWND parent) {
    if (auto run = reinterpret_cast<int (*)(HWND)>(Ordinal(3)))
        run(parent);
}

} // namespace olza::stake
