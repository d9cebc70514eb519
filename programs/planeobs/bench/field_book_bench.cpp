// Goal: the field-book reduction of a work record of 100 stations of 20 targets (two faces each)
// within 100 ms, reading the records and writing the field book included, the calculation
// screen's timer ticks left out (device folders on tmpfs where the machine has one). Measured
// twice: into an empty field book (every entry added) and again over its own entries (every
// entry found and its values replaced, as a recalculation does).

#include "programs/planeobs/bench/bench_work.h"
#include "programs/planeobs/field_book_run.h"
#include "programs/planeobs/station_entries.h"

#include "libs/pointstore/field_book_hold.h"
#include "libs/pointstore/pointstore.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

namespace {

using namespace olza::planeobs;
using olza::planeobs::bench::Face;

constexpr int kStations = 100;
constexpr int kTargets = 20;
constexpr int kEntries = kStations * kTargets;

// Station i at point i + 1, backsight 1000 + i, targets 2000 + 20 i ... in 1r and 1L.
bool StoreStation(WorkRecord& w, int i) {
    std::vector<ObservationRecord> faces{Face(kKindBacksight, 0, 1000 + i, 0.0, 90.0, 0)};
    for (int t = 0; t < kTargets; ++t)
        faces.push_back(Face(kKindTarget, 0, 2000 + kTargets * i + t, 10.0 + 15 * t, 89.3, 50.0 + t));
    for (int t = kTargets - 1; t >= 0; --t)
        faces.push_back(Face(kKindTarget, 1, 2000 + kTargets * i + t, 190.0001 + 15 * t, 270.3, 0));
    faces.push_back(Face(kKindBacksight, 1, 1000 + i, 180.0, 270.0, 0));
    return bench::StoreStation(w, i, faces);
}

std::unique_ptr<bench::BenchWork> Make(benchmark::State& state) {
    auto b = bench::MakeBenchWork(state);
    if (!b)
        return nullptr;
    for (int i = 0; i < kStations; ++i)
        if (!StoreStation(b->work, i)) {
            state.SkipWithError("a station could not be stored");
            return nullptr;
        }
    return b;
}

// Every station reduced and written, as the calculation screen does it tick by tick (with the
// field book's files held open for the run); the rows written.
int Reduce(WorkRecord& w) {
    olza::pointstore::FieldBookHold held;
    int written = 0;
    for (int i = 0; i < w.stationCount; ++i) {
        StationRecord st;
        if (w.ReadStation(i, &st) != 1 || w.LoadStationObservations(i) <= 1)
            continue;
        const FieldBookInput in = FieldBookInputOf(w, st);
        const std::vector<CheckEntry> entries = ReadStationEntries(w);
        for (size_t k = 0; k < entries.size(); ++k)
            if (entries[k].kind == kKindTarget && entries[k].faceStep == 0)
                written += CalculateFieldBookTarget(in, entries, k, st.stationPoint, w.ctx.verticalZeroMode,
                                                    SurveyFieldBook())
                               .code == kBookDone;
    }
    return written;
}

// The last target of the last station as the field book holds it: 295° from the backsight (to
// the second), level, and its 69 m sight half a degree off level reduced by a few millimetres.
bool LastEntryHoldsItsValues() {
    const int set = JYaSearchNo(kStations, 1000 + kStations - 1, 2000 + kEntries - 1);
    double angle = 0, vertical = 0, distance = 0;
    return set >= 0 && JYaGetAVD(set, &angle, &vertical, &distance) == 0 && angle > 294.5958 &&
           angle < 295.0002 && (vertical == 90.0 || vertical == 0.0) && distance > 68.99 && distance < 69.0;
}

// Checks what a run left: one entry per target, every one written, no box raised.
bool RunWasReal(benchmark::State& state, int written) {
    if (written != kEntries || JYaGetCnt() != kEntries || !LastEntryHoldsItsValues()) {
        state.SkipWithError("the field book did not get one entry per target");
        return false;
    }
    if (!bench::ShownBoxes().empty()) {
        state.SkipWithError("a message box was raised");
        return false;
    }
    return true;
}

void BM_FieldBookFirstRun(benchmark::State& state) {
    auto b = Make(state);
    if (!b)
        return;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool emptied = JYaReset() == 0 && JYaGetCnt() == 0;
        state.ResumeTiming();
        if (!emptied) {
            state.SkipWithError("the field book could not be emptied");
            return;
        }
        written = Reduce(b->work);
    }
    olza::bench::read_ratio(state, olza::device_root());
    RunWasReal(state, written);
}
BENCHMARK(BM_FieldBookFirstRun)->Unit(benchmark::kMillisecond);

void BM_FieldBookRecalculation(benchmark::State& state) {
    auto b = Make(state);
    if (!b || !RunWasReal(state, Reduce(b->work)))
        return;
    int written = 0;
    for (auto _ : state)
        written = Reduce(b->work);
    olza::bench::read_ratio(state, olza::device_root());
    RunWasReal(state, written);
}
BENCHMARK(BM_FieldBookRecalculation)->Unit(benchmark::kMillisecond);

} // namespace
