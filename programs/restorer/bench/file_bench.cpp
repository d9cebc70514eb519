// Goal: a "*.35" plane file of 100 stations of 24 sights recovered one block per step, the steps
// called back to back as the ticks would come, under 50 ms, with the store on tmpfs.

#include "programs/restorer/file_recovery.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace olza::restorer;

class Quiet : public FileView {
public:
    void ShowWork(int, const std::u16string&) override {}
    void ShowExtra(const std::u16string&) override {}
    void ShowError(const std::u16string&) override {}
};

std::string PlaneFile(int stations, int sights) {
    std::string f =
        "/HEAD,ROUTECALC,3.3\r\nA ,2.0,3.0,1.0\r\nB ,0.5,0.5,0.5\r\nC ,1.0,2.0,1.0\r\n"
        "/ROUTECALC\r\n  1,BENCH\r\nBENCH\r\n 1,  12.345,0.999912,\r\nx\r\n11,,20.0, 760,1013.00\r\n"
        "    1,P1\r\n    2,P2\r\n    3,P3\r\n    0,\r\n";
    for (int s = 0; s < stations; ++s) {
        const std::string st = std::to_string(s + 1);
        f += "/KIKAI\r\n" + st + ",S" + st +
             "\r\n    2,P2\r\n2,  12.345, 1.450,0.999912,,\r\nx\r\n"
             "261214,090507,102030\r\n11,,20.0, 760,  0, 0.0,1013.00\r\n    3,P3\r\n";
        for (int i = 0; i < sights; ++i) {
            const std::string p = std::to_string(1000 + i);
            f += "/SHIJYUN," + std::to_string(i + 1) + "\r\n1," + std::to_string(i % 2) + ",   0,\r\n" + p +
                 ",T" + p +
                 "\r\n123.4530, 89.5959, 200.500, 200.502, 200.504, 200.506, 1.500\r\n1,    ,0\r\n";
        }
        f += "/END\r\n";
    }
    return f + "/EOP\r\n/EOF\r\n";
}

void BM_RecoverPlaneFile100x24(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    JZaInit();
    JDbInit();
    std::filesystem::create_directories(device->root() / "My Documents");
    std::ofstream(device->root() / "My Documents" / "b.35", std::ios::binary) << PlaneFile(100, 24);
    SetBoxShower([](const std::u16string&, BoxStyle) {});
    Quiet view;
    for (auto _ : state) {
        state.PauseTiming();
        JDbReset();
        auto reader = MakeFileRecovery(0, view);
        reader->Open(u"\\My Documents\\b.35");
        state.ResumeTiming();
        while (reader->Step() == RecoveryState::running) {
        }
    }
    SetBoxShower(nullptr);
    if (JDbPart0cnt() != 1)
        state.SkipWithError("the file was not recovered");
}
BENCHMARK(BM_RecoverPlaneFile100x24)->Unit(benchmark::kMillisecond);

} // namespace
