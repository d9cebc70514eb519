// Goals (release, device folders on tmpfs): the distance event of the automatic run through the
// store step to the stored check point and its safety copy within 5 ms; every other step of the
// run within 0.5 ms. The chain runs against the fake instrument of the set-observation tests
// and a view that only notes the step it is asked to post; on the manual clock, so that the
// lock's settling wait costs no real time.

#include "programs/fixobs/program_state.h"
#include "programs/fixobs/sight_chain.h"
#include "programs/fixobs/work_record.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace olza::fixobs;

class NotingView : public FixChainView {
public:
    void PostStep(int step) override { posted = step; }
    void RowChanged(int) override {}
    void ProgressChanged() override {}
    void Handling(int, const char16_t*) override {}
    void Finished() override { finished = true; }
    int posted = -1;
    bool finished = false;
};

struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    std::unique_ptr<olza::setobs::SetObsInstrument> instrument;
    NotingView view;
    FixSightChain chain{view};
    ~Bench() {
        VigilancyEnd();
        olza::clock_reset_for_tests();
    }
};

// A fresh device with a mode-0 work record (one face, one distance) and its station, the fake
// instrument connected; nullptr after SkipWithError.
std::unique_ptr<Bench> Make(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    olza::clock_set_manual(true);
    try {
        b->instrument = std::make_unique<olza::setobs::SetObsInstrument>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    b->instrument->Set("status0", 1);
    b->instrument->Set("dist14", 0.5);
    b->instrument->Set("dist15", 1.5);
    b->instrument->Set("dist16", 123.456);
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 360, u"定点観測", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    FixState& s = State();
    s.onWriteError = [] {};
    FixSetMode(s, 0);
    FixLoadWork(s, 0);
    s.cond = {1, 1, 0};
    olza::records::FixStationRecord st;
    st.stationPoint = 1;
    st.instrumentHeight = 1.5;
    if (FixCreateWork(s, u"BENCH") != 0 || FixWriteStation(s, st) != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    return b;
}

// The parts of one point's observation, in their order; the store part is the distance event
// with the store step it posts.
enum Part { kSelect, kTurn, kTurned, kLocked, kMeasure, kDistanceAndStore, kAdvance, kParts };

// One point observed by the chain from 開始 to the end of the run, the clock running only over
// `timed`. False when the chain did not go the way of a stored point.
bool ObserveOnePoint(Bench& b, benchmark::State& state, Part timed) {
    FixState& s = State();
    if (s.count >= olza::records::kFixMaxPoints)
        FixDeleteAllPoints(s);
    FixSightEntry e;
    e.pointNo = s.count + 1;
    e.targetHeight = 1.5;
    e.horizontal = 45.3015;
    e.vertical = 88.1234;
    b.chain.entries.assign(1, e);
    b.view.finished = false;
    if (!b.chain.Start() || b.view.posted != 0)
        return false;
    const int before = s.count;
    const auto part = [&](Part p, auto&& run) {
        if (p == timed)
            state.ResumeTiming();
        run();
        if (p == timed)
            state.PauseTiming();
    };
    part(kSelect, [&] { b.chain.Step(0); });
    if (b.view.posted != 1)
        return false;
    part(kTurn, [&] { b.chain.Step(1); });
    part(kTurned, [&] { b.chain.Event(12); });
    part(kLocked, [&] { b.chain.Event(30); });
    if (b.view.posted != 2)
        return false;
    part(kMeasure, [&] { b.chain.Step(2); });
    part(kDistanceAndStore, [&] {
        b.chain.Event(22);
        b.chain.Step(b.view.posted);
    });
    if (b.view.posted != 5 || s.count != before + 1)
        return false;
    part(kAdvance, [&] { b.chain.Step(5); });
    b.chain.Step(b.view.posted); // the end of the run
    return b.view.finished;
}

void BM_ChainPart(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    const auto timed = static_cast<Part>(state.range(0));
    int points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!ObserveOnePoint(*b, state, timed)) {
            state.SkipWithError("the chain did not observe and store the point");
            state.ResumeTiming();
            break;
        }
        ++points;
        state.ResumeTiming();
    }
    olza::bench::read_ratio(state, olza::device_root());
    // The fixture is real: the instrument was told to measure, the points are in the store and
    // no box was raised.
    if (b->instrument->Calls("StartDist").empty() || b->instrument->Calls("RotateAngle").empty())
        state.SkipWithError("the fake instrument was not driven");
    FixState s;
    s.onWriteError = [] {};
    FixLoadWork(s, State().workNo);
    if (points > 0 && s.count == 0)
        state.SkipWithError("nothing reached the store");
    if (!pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
}
BENCHMARK(BM_ChainPart)
    ->ArgName("part")
    ->DenseRange(kSelect, kParts - 1)
    // A fixed count: the untimed rest of each point (a store write) would otherwise make the
    // shortest parts run for minutes.
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace
