// Goal: ParseBlockFrame on a full 80-byte receive buffer within 100 ns, set against one of PROJ's
// conversions ("x_proj"). Each iteration copies the
// prepared buffer (80 bytes and a count) and parses its front frame: a point record taken, a record
// refused for its checksum, and the end-of-points text frame.

#include "utilities/filexfer/block_frames.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace olza::filexfer;

BlockBuffer FullBuffer(int front) {
    BlockBuffer b;
    if (front == 'E') {
        const auto e = TextFrame('E');
        b.Append(e->data(), e->size());
    } else {
        const auto r = RecordFrame({kRecordXYZ, 300, "P1        ", 12345.678912, -2345.12345, 30.5});
        b.Append(r->data(), r->size());
    }
    const auto next = RecordFrame({kRecordXY, 301, "P2", 1.0, 2.0, 0.0});
    while (!b.full())
        b.Append(next->data(), next->size());
    return b;
}

void BM_ParseBlockFrame(benchmark::State& state) {
    const int front = static_cast<int>(state.range(0));
    BlockBuffer full = FullBuffer(front);
    const int want = front == 12 ? kFrameMismatch : kFrameTaken;
    if (front == 12) {
        // Spoil the front record's checksum byte.
        BlockBuffer spoilt;
        uint8_t bytes[BlockBuffer::kSize];
        std::copy(full.data(), full.data() + full.size(), bytes);
        bytes[41] ^= 0x01;
        spoilt.Append(bytes, sizeof bytes);
        full = spoilt;
    }
    {
        BlockBuffer check = full;
        int kind = 0;
        if (!full.full() || ParseBlockFrame(check, &kind) != want) {
            state.SkipWithError("the fixture's buffer is not what the goal names");
            return;
        }
    }
    for (auto _ : state) {
        BlockBuffer b = full;
        int kind = 0;
        BlockPoint p;
        benchmark::DoNotOptimize(ParseBlockFrame(b, &kind, &p));
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(b);
    }
    olza::bench::proj_ratio(state);
}
// 37: a 3D record taken; 12: a record refused; 'E': the end frame taken.
BENCHMARK(BM_ParseBlockFrame)->Arg(37)->Arg(12)->Arg('E');

} // namespace
