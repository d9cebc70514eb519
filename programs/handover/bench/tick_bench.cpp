// Goal: the 1 ms interval tick with nothing due under 2 µs.

#include "programs/handover/output_run.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace {

using namespace olza::handover;

class QuietPorts : public RunPorts {
public:
    long reads = 0;
    bool Connected() override { return true; }
    LineValues ReadValues() override {
        ++reads;
        return {};
    }
    Distances ReadDistances() override { return {}; }
    void DistanceSound() override {}
    void StartDistance() override {}
    void StopDistance() override {}
    bool Receive(char&) override { return false; }
    void PortSend(std::string_view) override {}
    bool FileWrite(std::string_view) override { return true; }
};

void BM_TickNothingDue(benchmark::State& state) {
    QuietPorts ports;
    OutputSettings settings;
    settings.interval = 7; // one minute: never due while measured
    OutputRun run(ports, settings, {}, {}, false);
    run.Event(10);
    run.Start(0);
    // The fixture is a running timed run whose next line is not due.
    if (!run.running() || ports.reads != 1) {
        state.SkipWithError("the run is not the one measured");
        return;
    }
    uint64_t now = 1;
    for (auto _ : state) {
        run.Tick(now);
        now = now % 59000 + 1;
    }
    olza::bench::proj_ratio(state);
    if (ports.reads != 1)
        state.SkipWithError("a line came due while measured");
}
BENCHMARK(BM_TickNothingDue);

} // namespace
