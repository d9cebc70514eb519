// A 10 MB package copied through the remote API to a collector on loopback in chunks of 65,535
// bytes, as the installer copies it (goal: under 1 s, so the progress bar moves every frame).
#include "outside/rapi/rapi.h"
#include "platform/files/file_api.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/wait.h"
#include "sim/remotedev/server.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Each iteration recreates the file and sends 10,485,760 bytes: 160 writes of 65,535 bytes make
// 10,485,600, and a 161st carries the last 160. The connection is made once, outside the timed
// loop.
static void BM_CopyTenMegabytes(benchmark::State& state) {
    char pattern[] = "/tmp/rapi-bench-XXXXXX";
    fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "Windows");
    olza::remotedev::prepare_device(root, true);
    olza::remotedev::DeviceCalls calls({}, {});
    olza::remotedev::RemoteDeviceServer server(calls);
    uint16_t port = server.start("127.0.0.1:0");
    setenv("OLZA_REMOTE_DEVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    // Auto-reset and initially unsignalled, so the wait below returns only once the connecting
    // thread has finished.
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    RAPIINIT init{sizeof(RAPIINIT), event, 0};
    // The order matters: hrRapiInit is filled in by the connecting thread before it signals the
    // event, so it is read only after the wait.
    if (port == 0 || CeRapiInitEx(&init) < 0 || WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0 ||
        init.hrRapiInit < 0) {
        state.SkipWithError("no connection to the collector");
        return;
    }
    std::vector<uint8_t> package(10 * 1024 * 1024, 0x5A);
    for (auto _ : state) {
        HANDLE file = CeCreateFile(u"\\Windows\\package.CAB", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        for (size_t done = 0; done < package.size();) {
            DWORD n = static_cast<DWORD>(std::min<size_t>(65535, package.size() - done)), put = 0;
            if (!CeWriteFile(file, package.data() + done, n, &put, nullptr)) {
                state.SkipWithError("a write failed");
                break;
            }
            done += put;
        }
        CeCloseHandle(file);
    }
    olza::bench::read_ratio(state, olza::device_root());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package.size()));
    // Disconnecting first joins the connecting thread, so the event can then be closed. The server
    // stops before the directory it serves is removed.
    CeRapiUninit();
    CloseHandle(event);
    server.stop();
    fs::remove_all(root);
}
BENCHMARK(BM_CopyTenMegabytes)->Unit(benchmark::kMillisecond);
