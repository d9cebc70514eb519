// The registry's budgets: a change costs an append to the journal, not a flush of the disk; a
// tree loads in time linear in its size, however many keys share one parent.

#include "platform/files/registry.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using olza::testkit::TempDevice;

void BM_SetValue(benchmark::State& state) {
    TempDevice device;
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Bench", 0, nullptr, 0, 0, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        state.SkipWithError("the key could not be created");
        return;
    }
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        if (RegSetValueEx(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4) !=
            ERROR_SUCCESS) {
            state.SkipWithError("the value could not be set");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    RegCloseKey(key);
}
BENCHMARK(BM_SetValue)->Unit(benchmark::kMicrosecond);

// A registry file of the first format with this many keys under one parent.
void BM_LoadKeysUnderOneParent(benchmark::State& state) {
    TempDevice device;
    const auto keys = state.range(0);
    {
        std::ofstream out(device.root() / ".olza-registry", std::ios::binary);
        out << "olza-registry 1\nkey HKEY_LOCAL_MACHINE \"Parent\"\n";
        for (int64_t i = 0; i < keys; ++i)
            out << "key HKEY_LOCAL_MACHINE \"Parent\" \"Key" << i << "\"\nvalue \"N\" dword 0x00000001\n";
    }
    for (auto _ : state) {
        olza::registry_reset_for_tests();
        HKEY parent = nullptr;
        DWORD subkeys = 0;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Parent", 0, 0, &parent) != ERROR_SUCCESS ||
            RegQueryInfoKey(parent, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            subkeys != static_cast<DWORD>(keys)) {
            state.SkipWithError("the file did not load whole");
            break;
        }
        RegCloseKey(parent);
    }
    olza::bench::read_ratio(state, olza::device_root());
    state.SetComplexityN(keys);
}
BENCHMARK(BM_LoadKeysUnderOneParent)
    ->Unit(benchmark::kMillisecond)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(200000)
    ->Complexity(benchmark::oN);

} // namespace
