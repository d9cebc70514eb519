// The core's hot paths: the derived values of one distance result with its angles, and the
// face-2 refresh (render, pack and compare; an unchanged frame).

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/face2_canvas.h"
#include "libs/tslinkT/core/face2_frame.h"
#include "libs/tslinkT/core/measure.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Answers 0 at once and sends nothing, so the figures cover the exchange's own work and not a
// transport.
class NullFace2Link : public TsFace2Link {
public:
    int32_t SendRect(const TsFace2Rect&) override { return 0; }
    int32_t SendRelease() override { return 0; }
};

// Every correction switched on, so that each step of the arithmetic runs.
TsCnfRecord busy_record() {
    TsCnfRecord r = DefaultCnfRecord();
    r.ppm = 12.5;
    r.scale_on = 1;
    r.scale_factor = 0.9996;
    r.projection_on = 1;
    r.elevation = 120.0;
    r.curvature = 1;
    r.prism_constant = -0.03;
    r.least_step = 1;
    return r;
}

void BM_DerivedValuesOfOneResult(benchmark::State& state) {
    const TsCnfRecord r = busy_record();
    TsMeasure m;
    // Begun once outside the loop: each pass is another result of the same measurement.
    m.BeginMeasurement(0);
    double d = 123.456;
    for (auto _ : state) {
        m.OnAngles(1.2345, 1.5, r, nullptr);
        m.OnDistance(d, 0, 0, r, nullptr);
        // A changing distance keeps the passes from repeating one input; a million of them go from
        // 123.456 to about 1123.456.
        d += 0.001;
        benchmark::DoNotOptimize(m.DistItem(8));
    }
    olza::bench::proj_ratio(state);
    // A missing horizontal distance would mean the arithmetic was not carried through, so the run
    // is marked failed instead of giving a figure.
    if (m.DistItem(5) == kNoDistance)
        state.SkipWithError("no horizontal distance was derived");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DerivedValuesOfOneResult);

void BM_Face2RenderPackAndDiff(benchmark::State& state) {
    TsFace2Canvas canvas;
    if (!canvas.Ready()) {
        state.SkipWithError("the face-2 canvas could not be made");
        return;
    }
    TsFace2Exchange exchange;
    NullFace2Link link;
    uint8_t packed[kFace2Bytes];
    int i = 0;
    for (auto _ : state) {
        // The digit changes with every pass, so no frame has the text of the one before: with i at
        // 12 the first line is HA 123-45-20.
        const std::u16string lines =
            u"HA 123-45-" + std::u16string(1, u'0' + i % 10) + u"0\nVA 90-00-00\nSD 12.345";
        canvas.RenderText(lines, u"P12");
        canvas.Pack(packed);
        exchange.Publish(packed);
        benchmark::DoNotOptimize(exchange.Send(link));
        ++i;
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_Face2RenderPackAndDiff)->Unit(benchmark::kMicrosecond);

void BM_Face2UnchangedFrame(benchmark::State& state) {
    TsFace2Exchange exchange;
    NullFace2Link link;
    uint8_t packed[kFace2Bytes] = {};
    // One byte that is not zero keeps the frame from being blank.
    packed[100] = 0x5A;
    exchange.Publish(packed);
    // Send is repeated until it answers 0 before timing starts, so that the loop below measures
    // publishing the same bytes again and not the first delivery.
    while (exchange.Send(link) != 0) {
    }
    for (auto _ : state) {
        exchange.Publish(packed);
        benchmark::DoNotOptimize(exchange.Send(link));
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_Face2UnchangedFrame);

} // namespace
