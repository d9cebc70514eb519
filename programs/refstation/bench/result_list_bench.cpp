// Speed goal of "成果参照": a result file of 5000 point lines read and listed in the result list
// (140) with its columns sized to their texts, under 100 ms; on a fresh device (tmpfs where the
// machine has one), the list in a hidden host window.

#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/result_file.h"
#include "programs/refstation/result_list_dialog.h"

#include "platform/testkit/device_test.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace olza::refstation {
namespace {

std::string ResultFile() {
    std::string file = "H00,result,\r\n";
    for (int i = 1; i <= 5000; ++i) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "A01,%d,\x8a\xee\x8f\x80\x93\x5f%d,35.%07d,139.%07d,0,0,0,%d.123,0,\r\n", i, i,
                      1000000 + i * 7, 2000000 + i * 11, 10 + i % 900);
        file += line;
    }
    return file;
}

class Device {
public:
    // TMPDIR is set before the TempDevice is made, so that its directory can land in memory. The
    // variable stays set for the rest of the process.
    Device() {
        if (std::filesystem::is_directory("/dev/shm"))
            ::setenv("TMPDIR", "/dev/shm", 1);
        m_device = std::make_unique<testkit::TempDevice>();
        // Binary mode keeps the "\r\n" line ends exactly as built.
        std::ofstream(m_device->root() / "result.txt", std::ios::binary) << ResultFile();
    }

private:
    std::unique_ptr<testkit::TempDevice> m_device;
};

// The reading alone.
void BM_Read5000Lines(benchmark::State& state) {
    // Made before the loop, so writing the file is not part of the measured time.
    Device device;
    for (auto _ : state) {
        std::vector<ResultRow> rows;
        // The count is checked as well as the result, so a reader that drops lines, or counts the
        // header as a point, fails the benchmark instead of looking fast.
        if (!ReadResultFile(u"\\result.txt", &rows) || rows.size() != 5000) {
            state.SkipWithError("every point line should be read");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_Read5000Lines)->Unit(benchmark::kMillisecond);

void BM_ReadAndList5000Lines(benchmark::State& state) {
    Device device;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"RefstationBenchHost";
    RegisterClass(&wc);
    // Created without WS_VISIBLE and never shown, so the host serves only as the list's parent.
    HWND host = CreateWindowEx(0, u"RefstationBenchHost", u"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                               nullptr, nullptr);
    size_t listed = 0;
    for (auto _ : state) {
        std::vector<ResultRow> rows;
        if (!ReadResultFile(u"\\result.txt", &rows)) {
            state.SkipWithError("the result file did not open");
            break;
        }
        ResultListDialog list(rows);
        if (!list.Create(IDD_RESULT_LIST, CWnd::FromHandle(host))) {
            state.SkipWithError("the result list did not open");
            break;
        }
        // Taken while the window exists, as the list control goes with it. Each pass overwrites
        // the count, so the check after the loop sees the last one.
        listed = static_cast<size_t>(list.List().GetItemCount());
        // Destroyed within the pass, so the measured time includes closing the list as well as
        // reading and filling it.
        list.DestroyWindow();
    }
    olza::bench::read_ratio(state, olza::device_root());
    DestroyWindow(host);
    testkit::pump();
    if (listed != 5000)
        state.SkipWithError("every point line should be listed");
}
BENCHMARK(BM_ReadAndList5000Lines)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace olza::refstation
