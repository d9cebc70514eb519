// Goal: 10,000 points received over the numbers they already hold (the office's corrected list
// taken again) at most twice the time of the same receive onto new numbers, in the same run
// ("x_onto_new"). Both are standard-format file receives (座標受信 from a file) of 10,000 points,
// on the machine's disk (/var/tmp), where a flush costs what it costs there, timed on the wall.
// Each iteration empties the list (not timed), receives the first file onto new numbers (the
// reference, timed apart) and checks that the list holds its 10,000 points, then times the
// receive of the second file over them and checks that every point reads as that file gives it.
// The counters "flushes_onto_new" and "flushes_over_held" are the flushes each receive made.

#include "utilities/filexfer/bench/run_to_end.h"
#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include "bench/support/device_medium.h"
#include "bench/support/reference.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace olza::filexfer;

constexpr int kPoints = 10000;

// The values a file gives point `no`: the second file moves every point and renames it.
struct Given {
    const char* name;
    double shift;
};
constexpr Given kFirst{"OLD", 0.0};
constexpr Given kAgain{"NEW", 0.5};

double X(int no, const Given& g) {
    return -15000.5 - no + g.shift;
}
double Y(int no) {
    return 26000.25 + no;
}
double Z(const Given& g) {
    return 100.75 + g.shift;
}

std::string Lines(const Given& g) {
    std::string out;
    for (int no = 1; no <= kPoints; ++no)
        out += "\"Z\"," + std::to_string(no) + ",\"" + g.name + "\"," + std::to_string(X(no, g)) + "," +
               std::to_string(Y(no)) + "," + std::to_string(Z(g)) + "\r\n";
    return out;
}

bool Receive(const char16_t* path) {
    ImportRun run(kStandard, true);
    return run.Open(path) && filexfer_bench::RunToEnd(run);
}

// Whether the list holds the 10,000 points as `g` gives them.
bool Holds(const Given& g) {
    olza::pointstore::PointListHold held;
    if (JZaGetCnt() != kPoints)
        return false;
    const std::u16string name = std::u16string(g.name, g.name + std::char_traits<char>::length(g.name)) +
                                std::u16string(16 - std::char_traits<char>::length(g.name), u' ');
    for (int no = 1; no <= kPoints; ++no) {
        const int record = JZaSearchNo(no);
        WCHAR stored[17] = {};
        double x = 0, y = 0, z = 0;
        if (record < 0 || JZaGetName(record, stored) != 0 || stored != name ||
            JZaGetXY(record, &x, &y) != 0 || JZaGetZ(record, &z) != 0 || x != X(no, g) || y != Y(no) ||
            z != Z(g))
            return false;
    }
    return true;
}

void BM_Receive10000OverHeldNumbersOnDisk(benchmark::State& state) {
    if (const std::string why = olza::bench::place_devices_on(olza::bench::Medium::disk); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto device = std::make_unique<olza::testkit::TempDevice>();
    if (const std::string why = olza::bench::not_on(device->root(), olza::bench::Medium::disk);
        !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    JKJknInit();
    SetIntJkn(u"ZhyChk", 0);
    std::ofstream(device->root() / "first.ZHY", std::ios::binary) << Lines(kFirst);
    std::ofstream(device->root() / "again.ZHY", std::ios::binary) << Lines(kAgain);
    if (JZaInit() != 0) {
        state.SkipWithError("the list did not open");
        return;
    }
    olza::bench::Interleaved onto_new(state, olza::bench::Clock::wall);
    double flushes_onto_new = 0, flushes_over_held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool emptied = JZaReset() == 0;
        olza::file_ops::reset();
        state.ResumeTiming();
        if (!emptied || !onto_new.run([] { return Receive(u"\\first.ZHY"); })) {
            state.SkipWithError("the receive onto new numbers failed");
            return;
        }
        state.PauseTiming();
        flushes_onto_new += olza::file_ops::count(olza::FileOp::flush);
        const bool filled = Holds(kFirst);
        olza::file_ops::reset();
        state.ResumeTiming();
        if (!filled) {
            state.SkipWithError("the list does not hold the first file's points");
            return;
        }
        const bool received = Receive(u"\\again.ZHY");
        state.PauseTiming();
        flushes_over_held += olza::file_ops::count(olza::FileOp::flush);
        const bool replaced = received && Holds(kAgain);
        state.ResumeTiming();
        if (!replaced) {
            state.SkipWithError("the receive over held numbers did not store every point as given");
            return;
        }
    }
    onto_new.report("onto_new");
    state.counters["flushes_onto_new"] =
        benchmark::Counter(flushes_onto_new, benchmark::Counter::kAvgIterations);
    state.counters["flushes_over_held"] =
        benchmark::Counter(flushes_over_held, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Receive10000OverHeldNumbersOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
