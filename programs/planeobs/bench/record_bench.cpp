// Goal: a measured target stored within 5 ms, from the distance result to the record in the work
// record and its copy in the safety log (device folders on tmpfs where the machine has one).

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

using olza::planeobs::ObservationRecord;
using olza::planeobs::StationRecord;
using olza::planeobs::WorkRecord;

struct Fixture {
    std::unique_ptr<olza::testkit::TempDevice> device;
    WorkRecord work;

    bool StoreStation(int index) {
        StationRecord st;
        work.ReadStation(index, &st);
        st.stationPoint = index + 1;
        if (work.WriteStation(index, st) < 0)
            return false;
        work.currentStation = index;
        work.LoadStationObservations(index);
        ObservationRecord bs;
        bs.kind = olza::planeobs::kKindBacksight;
        bs.pointNo = 99999;
        bs.va = 90;
        return work.WriteObservation(index, 0, bs) == 1;
    }
};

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
    if (f->work.FirstSave(u"BENCH") != 0 || !f->StoreStation(0)) {
        state.SkipWithError("the first station could not be stored");
        return nullptr;
    }
    return f;
}

void BM_MeasuredTargetStored(benchmark::State& state) {
    auto f = Make(state);
    if (!f)
        return;
    int station = 0;
    int point = 1;
    for (auto _ : state) {
        if (f->work.ctx.entries.size() >= olza::planeobs::kMaxObservations - 1) {
            state.PauseTiming();
            bool ok = station + 1 < olza::planeobs::kMaxStations && f->StoreStation(++station);
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError("no room for another station");
                break;
            }
        }
        ObservationRecord r;
        r.kind = olza::planeobs::kKindTarget;
        r.pointNo = point++;
        r.ha = 45.3015;
        r.va = 88.1234;
        r.sd1 = 123.456;
        r.distanceFlag = 1;
        int entry = static_cast<int>(f->work.ctx.entries.size());
        if (f->work.WriteObservation(station, entry, r) < 0) {
            state.SkipWithError("the store refused the observation");
            break;
        }
    }
    VigilancyEnd();
}
BENCHMARK(BM_MeasuredTargetStored)->Unit(benchmark::kMillisecond)->Iterations(500);

} // namespace
