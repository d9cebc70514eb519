// Throughput of the correction cutter over a recorded RTCM 3 stream, with what it relayed and the
// frames it dropped as too long for the receiver, per copy of the stream.
#include "platform/testkit/shared_data.h"
#include "protocols/rtcmrelay/correction_relay.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Counts what would go to the receiver.
struct CountingSink : olza::gnss::RelaySink {
    int send_raw(std::span<const uint8_t> bytes) override {
        writes += 1;
        bytes_out += bytes.size();
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        frames += 1;
        bytes_out += frame.size();
        return 0;
    }
    size_t frames = 0; // RTCM 3 frames, one receiver packet each
    size_t writes = 0; // raw writes of plain frames
    size_t bytes_out = 0;
};

void BM_RelayCutterGmsd7(benchmark::State& state) {
    // Run from the build: OLZA_SOURCE_DIR (or OLZA_BIN_DIR) says where the checkout is.
    if (std::getenv("OLZA_SOURCE_DIR") == nullptr && std::getenv("OLZA_BIN_DIR") == nullptr) {
        state.SkipWithError("set OLZA_SOURCE_DIR to the checkout to find ../shared/data");
        return;
    }
    auto data = olza::testkit::read_shared("gnss/GMSD7_20121014.rtcm3");
    if (!data || data->empty()) {
        // The run is reported as skipped, not failed (the benchmark test looks for these words).
        state.SkipWithError("shared data is absent: GMSD7 recording not found beside the checkout");
        return;
    }
    CountingSink sink;
    size_t too_long = 0;
    for (auto _ : state) {
        olza::gnss::CorrectionRelay relay;
        for (size_t at = 0; at < data->size(); at += 1024)
            relay.relay(std::span(*data).subspan(at, std::min<size_t>(1024, data->size() - at)), 0, sink);
        too_long += relay.cutter().take_oversize_count();
        benchmark::DoNotOptimize(sink.frames);
    }
    if (sink.frames == 0)
        state.SkipWithError("no frame was cut");
    // Per copy of the stream: what was relayed, and the good frames dropped as too long for the
    // receiver's packets.
    const double copies = static_cast<double>(state.iterations());
    state.counters["frames_relayed"] = static_cast<double>(sink.frames) / copies;
    state.counters["raw_writes"] = static_cast<double>(sink.writes) / copies;
    state.counters["bytes_relayed"] = static_cast<double>(sink.bytes_out) / copies;
    state.counters["frames_too_long"] = static_cast<double>(too_long) / copies;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data->size()));
}
BENCHMARK(BM_RelayCutterGmsd7);

} // namespace
