// Budget: CreateFile of an existing file four folders deep under 10 µs, named as programs name
// it (another case than the folders have) and as stored. A file made and deleted there, and a
// look for a missing one, cost about what an open does (no walk of the folders).

#include "platform/files/file_api.h"
#include "platform/files/file_system.h"
#include "platform/files/path_cache.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

using olza::testkit::TempDevice;

HANDLE open_for_reading(const char16_t* name) {
    return CreateFile(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

void open_existing(benchmark::State& state, const char16_t* name, bool as_stored) {
    TempDevice device;
    auto folder = device.root() / "Disk" / "OlzaData" / "00" / "MAN";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ZDAT.DAT") << "x";
    // The device's first open makes its program folder: opened once before the folders settle.
    if (HANDLE h = open_for_reading(name); h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    // Paths in another case are kept only once their folders have settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const unsigned kept = olza::files_detail::paths_kept();
    if (HANDLE h = open_for_reading(name); h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (!as_stored && olza::files_detail::paths_kept() == kept) {
        state.SkipWithError("the path in another case was not kept: every open would walk");
        return;
    }
    for (auto _ : state) {
        HANDLE h = open_for_reading(name);
        if (h == INVALID_HANDLE_VALUE) {
            state.SkipWithError("the file did not open");
            break;
        }
        CloseHandle(h);
    }
    olza::bench::read_ratio(state, olza::device_root());
}

void BM_OpenFourFoldersDeep(benchmark::State& state) {
    open_existing(state, u"\\Disk\\OlzaData\\00\\MAN\\ZDAT.DAT", true);
}
BENCHMARK(BM_OpenFourFoldersDeep)->Unit(benchmark::kMicrosecond);

void BM_OpenFourFoldersDeepInAnotherCase(benchmark::State& state) {
    open_existing(state, u"\\disk\\olzadata\\00\\man\\zdat.dat", false);
}
BENCHMARK(BM_OpenFourFoldersDeepInAnotherCase)->Unit(benchmark::kMicrosecond);

// A work file's life in the store: looked for while missing, made, deleted.
void BM_MakeAndDeleteFourFoldersDeep(benchmark::State& state) {
    TempDevice device;
    auto folder = device.root() / "Disk" / "OlzaData" / "00" / "MAN";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ZDAT.DAT") << "x"; // what the reference reads
    const char16_t* name = u"\\Disk\\OlzaData\\00\\MAN\\NEW.DAT";
    for (auto _ : state) {
        if (GetFileAttributes(name) != INVALID_FILE_ATTRIBUTES) {
            state.SkipWithError("the file was there before it was made");
            break;
        }
        HANDLE h = CreateFile(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            state.SkipWithError("the file was not made");
            break;
        }
        CloseHandle(h);
        if (!DeleteFile(name)) {
            state.SkipWithError("the file was not deleted");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_MakeAndDeleteFourFoldersDeep)->Unit(benchmark::kMicrosecond);

} // namespace
