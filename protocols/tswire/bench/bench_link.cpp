// Decoding the periodic angle report: the status bar gets one every 100 ms, but a fast link
// replays bursts of them.

#include "protocols/tswire/link_notices.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace {

LinkMessage angle_report() {
    LinkMessage m;
    m.SetClass(kLinkNotice);
    m.SetMessageId(kNoticeAngles);
    const uint8_t head[] = {3, 5, 0x34, 0x12, 1, 0, 2, 0, 0, 0, 0, 0, 0, 85, 0x2F};
    m.AppendBytes(head, sizeof head);
    for (uint32_t w : {1000000u, 1000000u, 2000000u, 3000000u, 0xFFFFFF9Cu, 50u, 0u, 0u, 12345678u, 150u})
        m.AppendU32(w);
    m.AppendU16(215);
    m.AppendU16(10132);
    return m;
}

void DecodeAngleReport(benchmark::State& state) {
    const LinkMessage m = angle_report();
    AngleReport r;
    if (!ImDecodeAngleReport(m, r)) {
        state.SkipWithError("the report does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ImDecodeAngleReport(m, r));
        benchmark::DoNotOptimize(r);
    }
    olza::bench::proj_ratio(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeAngleReport);

} // namespace
