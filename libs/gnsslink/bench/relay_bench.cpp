// Throughput of the correction cutter over a recorded RTCM 3 stream.
#include "libs/gnsslink/relay/correction_relay.h"
#include "libs/gnsslink/tests/shared_data.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct NullSink : olza::gnss::RelaySink {
    int send_raw(std::span<const uint8_t> bytes) override { return static_cast<int>(bytes.size() & 0); }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        frames += frame.size() > 0;
        return 0;
    }
    size_t frames = 0;
};

void BM_RelayCutterGmsd7(benchmark::State& state) {
    // Run from the build: OLZA_SOURCE_DIR (or OLZA_BIN_DIR) says where the checkout is.
    if (std::getenv("OLZA_SOURCE_DIR") == nullptr && std::getenv("OLZA_BIN_DIR") == nullptr) {
        state.SkipWithError("set OLZA_SOURCE_DIR to the checkout to find ../shared/data");
        return;
    }
    auto data = olza::gnss::test::read_shared("gnss/GMSD7_20121014.rtcm3");
    if (!data || data->empty()) {
        // The run is reported as skipped, not failed (the benchmark test looks for these words).
        state.SkipWithError("shared data is absent: GMSD7 recording not found beside the checkout");
        return;
    }
    NullSink sink;
    for (auto _ : state) {
        olza::gnss::CorrectionRelay relay;
        for (size_t at = 0; at < data->size(); at += 1024)
            relay.relay(std::span(*data).subspan(at, std::min<size_t>(1024, data->size() - at)), sink);
        benchmark::DoNotOptimize(sink.frames);
    }
    if (sink.frames == 0)
        state.SkipWithError("no frame was cut");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data->size()));
}
BENCHMARK(BM_RelayCutterGmsd7);

} // namespace
