// Goals: 10,000 standard lines of 80 bytes through SendLine into a file on tmpfs within 10 ms;
// one tick of the send loop with a stub writer within 20 µs.

#include "programs/planesend/send_loop.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"
#include "programs/planesend/send_writers.h"

#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace olza::planesend;

std::unique_ptr<olza::testkit::TempDevice> Device() {
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    SetProgramContext(33, u"平面データ送信");
    LoadSendSettings();
    SetSendDevice(1);
    SetSendFormat(0);
    SetSendFileName(u"\\data.35");
    return device;
}

void BM_FileLines10000(benchmark::State& state) {
    auto device = Device();
    const std::string line(80, 'x');
    for (auto _ : state) {
        if (OpenSendDevice() != 0) {
            state.SkipWithError("the file does not open");
            return;
        }
        for (int i = 0; i < 10000; ++i)
            if (SendLine(line.c_str()) != 0) {
                state.SkipWithError("a line failed");
                return;
            }
        SendEndOfData();
        CloseSendDevice();
    }
    if (std::filesystem::file_size(device->root() / "data.35") != 10000 * 82 + 6)
        state.SkipWithError("the file is not whole");
}
BENCHMARK(BM_FileLines10000)->Unit(benchmark::kMillisecond);

struct OneItem : SendLoopHost {
    int ItemCount() const override { return 1; }
    bool ItemTicked(int) const override { return true; }
    std::u16string ItemText(int) const override { return u"    1"; }
    HWND ProgressWindow() const override { return nullptr; }
    void TransferStarted() override {}
    void ShowRecordPart(int) override {}
};

int stub_start(HWND, int) {
    return 0;
}
int stub_step() {
    return -1;
}

void BM_LoopTick(benchmark::State& state) {
    auto device = Device();
    std::array<SendWriter, 26> table;
    table.fill({stub_start, stub_step});
    SetSendWriters(table.data());
    OneItem host;
    SendLoop loop(host);
    while (loop.step() != 4 && loop.Step() == LoopState::more) {
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(loop.Step());
    if (loop.step() != 4)
        state.SkipWithError("the loop left the writer");
    AbortTransfer();
    SetSendWriters(nullptr);
}
BENCHMARK(BM_LoopTick)->Unit(benchmark::kMicrosecond);

} // namespace
