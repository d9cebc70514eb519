// Goals: a "*.35" plane file of 100 stations of 24 sights recovered one block per step under
// 50 ms, and an "*.rtk" file of 500 observations (about 8,000 lines) one line per step under
// 100 ms; the steps called back to back as the ticks would come, with the store on tmpfs, its
// flushes made once at the end and the work records' files kept open, as the recovery screen
// runs them.

#include "programs/restorer/file_recovery.h"
#include "programs/restorer/rebuild_run.h"
#include "programs/restorer/writeback_store.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/work_record_hold.h"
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

class QuietFileView : public FileView {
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

// The file recovered by the reader of `kind` on every iteration, into an emptied store.
template <typename Check>
void RecoverFile(benchmark::State& state, int kind, const std::string& name, const std::string& bytes,
                 Check check) {
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    JZaInit();
    JDbInit();
    std::filesystem::create_directories(device->root() / "My Documents");
    std::ofstream(device->root() / "My Documents" / name, std::ios::binary) << bytes;
    SetBoxShower([](const std::u16string&, BoxStyle) {});
    QuietFileView view;
    const std::u16string path = u"\\My Documents\\" + std::u16string(name.begin(), name.end());
    for (auto _ : state) {
        state.PauseTiming();
        JDbReset();
        auto reader = MakeFileRecovery(kind, view);
        reader->Open(path);
        state.ResumeTiming();
        // As the recovery screen runs it: the store's flushes wait for one at the end, the work
        // records' files stay open, each work record listed once whole.
        olza::pointstore::BulkWrites bulk;
        olza::pointstore::WorkRecordHold hold;
        RebuildRun run;
        RecoveryState s = RecoveryState::running;
        while ((s = reader->Step()) == RecoveryState::running) {
        }
        run.End(s == RecoveryState::finished);
        if (!bulk.finish()) {
            state.SkipWithError("the recovered records could not be flushed");
            break;
        }
    }
    SetBoxShower(nullptr);
    if (!check())
        state.SkipWithError("the file was not recovered");
}

void BM_RecoverPlaneFile100x24(benchmark::State& state) {
    RecoverFile(state, 0, "b.35", PlaneFile(100, 24), [] { return JDbPart0cnt() == 1; });
}
BENCHMARK(BM_RecoverPlaneFile100x24)->Unit(benchmark::kMillisecond);

// One base station, then per observation its point, rover, satellite and position lines.
std::string RtkFile(int observations) {
    std::string f =
        "GA,x,20241214,0420-B,x,x,x,x,9\r\nGA2,0\r\nGA3,0,1\r\nGB,BR,BS,x,BAS,x,x,x,x,GZ\r\n"
        "GC1,x,x,x,x,7,BASE7,1.5,x,x,3\r\nGC2,x,x,50.0,36.5\r\nGC3,35-39-29.1234,139-45-12.345\r\n";
    for (int i = 0; i < observations; ++i) {
        const std::string n = std::to_string(1000 + i);
        f += "GD,ROVER,RSER,x,RANT,x,x,x,x,KZ\r\nGE,x,x,15,8\r\nGF,x,x,x,x,x,x,x,x,x,3\r\nGG1," + n + "," +
             n + ",P" + n +
             ",10:00:00,10:01:00,10,12,1.6,x,x,x,x,x,1\r\nGG0,x,1,1\r\nGG2,x,x,x,36.6\r\n"
             "GG3,x\r\nGG4,x,x,x,35-40-00.0,139-00-00.0,80.5\r\nGG5,FIX,10.5\r\nGG6,x\r\n"
             "GG7,0.01,1,2,3,4,5,6\r\nGG8,4\r\nGG9,7,3\r\nGC4,x\r\nGX,ignored\r\nGX,ignored\r\n";
    }
    return f;
}

void BM_RecoverRtkFile500(benchmark::State& state) {
    RecoverFile(state, 6, "b.rtk", RtkFile(500), [] {
        // The base station's node holds its key and the 500 observations.
        JDbNodeLoc root{}, node{};
        if (JDbPart0cnt() != 1 || JDbNode0serch(0, &root, 2, 1, u"") != 0 || JDbNode0top(1, 0, 0, &node) != 0)
            return false;
        for (int i = 0; i < 2; ++i)
            if (JDbNode0next(&node) != 0)
                return false;
        int data = -1, blocks = 0;
        for (int r = JDbData0top(node.part, node.node, 0, &data); r == 0 && data != -1; ++blocks) {
            uint8_t b[208];
            if (JDbData0get(node.part, node.node, 0, &data, blocks == 0 ? 4 : 208, b) != 0)
                return false;
        }
        return blocks == 501;
    });
}
BENCHMARK(BM_RecoverRtkFile500)->Unit(benchmark::kMillisecond);

} // namespace
