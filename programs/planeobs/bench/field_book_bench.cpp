// Goal: the field-book reduction of a work record of 100 stations of 20 targets (two faces each)
// within 100 ms, reading the records and writing the field book included, the calculation
// screen's timer ticks left out (device folders on tmpfs where the machine has one).

#include "programs/planeobs/field_book_run.h"
#include "programs/planeobs/station_entries.h"
#include "programs/planeobs/work_record.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::planeobs;

constexpr int kStations = 100;
constexpr int kTargets = 20;

struct Fixture {
    std::unique_ptr<olza::testkit::TempDevice> device;
    WorkRecord work;
};

ObservationRecord Face(int kind, int step, int no, double ha, double va, double sd) {
    ObservationRecord r;
    r.kind = kind;
    r.faceStep = static_cast<uint8_t>(step);
    r.pointNo = no;
    r.ha = ha;
    r.va = va;
    r.sd1 = r.sd2 = sd;
    r.distanceFlag = sd > 0;
    return r;
}

// Station i at point i + 1, backsight 1000 + i, targets 2000 + 20 i ... in 1r and 1L.
bool StoreStation(WorkRecord& w, int i) {
    StationRecord st;
    w.ReadStation(i, &st);
    st.stationPoint = i + 1;
    st.scale = 1.0;
    if (w.WriteStation(i, st) < 0)
        return false;
    w.currentStation = i;
    w.LoadStationObservations(i);
    std::vector<ObservationRecord> faces{Face(kKindBacksight, 0, 1000 + i, 0.0, 90.0, 0)};
    for (int t = 0; t < kTargets; ++t)
        faces.push_back(Face(kKindTarget, 0, 2000 + kTargets * i + t, 10.0 + 15 * t, 89.3, 50.0 + t));
    for (int t = kTargets - 1; t >= 0; --t)
        faces.push_back(Face(kKindTarget, 1, 2000 + kTargets * i + t, 190.0001 + 15 * t, 270.3, 0));
    faces.push_back(Face(kKindBacksight, 1, 1000 + i, 180.0, 270.0, 0));
    for (size_t k = 0; k < faces.size(); ++k)
        if (w.WriteObservation(i, static_cast<int>(k), faces[k]) != static_cast<int>(k + 1))
            return false;
    return true;
}

std::unique_ptr<Fixture> Make(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto f = std::make_unique<Fixture>();
    f->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    if (JZaInit() != 0 || JYaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 31, u"", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    f->work.Open(31, u"平面観測", 0);
    if (f->work.FirstSave(u"BENCH") != 0) {
        state.SkipWithError("the work record could not be saved");
        return nullptr;
    }
    for (int i = 0; i < kStations; ++i)
        if (!StoreStation(f->work, i)) {
            state.SkipWithError("a station could not be stored");
            return nullptr;
        }
    return f;
}

// Every station reduced and written, as the calculation screen does it tick by tick; the rows
// written.
int Reduce(WorkRecord& w) {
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

void BM_FieldBook100Stations(benchmark::State& state) {
    auto f = Make(state);
    if (!f)
        return;
    if (Reduce(f->work) != kStations * kTargets || JYaGetCnt() != kStations * kTargets) {
        state.SkipWithError("the field book did not get one entry per target");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Reduce(f->work));
    VigilancyEnd();
}
BENCHMARK(BM_FieldBook100Stations)->Unit(benchmark::kMillisecond);

} // namespace
