/*
 * Prepares the ground the plane observation benchmarks run on. MakeBenchWork opens the stores on a
 * temporary device and saves a work record, Face builds single observations, and StoreStation
 * writes them as one station. The caller owns the returned object and must keep it alive while
 * using its work record.
 */
#include "programs/planeobs/bench/bench_work.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"

#include "bench/support/device_medium.h"

#include <string>

namespace olza::planeobs::bench {

BenchWork::~BenchWork() {
    // The body runs before the members are destroyed, so the log ends while the device still
    // exists; setups abandoned halfway pass here too.
    VigilancyEnd();
}

std::unique_ptr<BenchWork> MakeBenchWork(benchmark::State& state, bool onDisk) {
    // The medium has to be chosen before the temporary device is created on it.
    if (const std::string why =
            olza::bench::place_devices_on(onDisk ? olza::bench::Medium::disk : olza::bench::Medium::tmpfs);
        !why.empty()) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    auto b = std::make_unique<BenchWork>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    if (JZaInit() != 0 || JYaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 31, u"", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    b->work.Open(31, u"平面観測", 0);
    if (b->work.FirstSave(u"BENCH") != 0) {
        state.SkipWithError("the work record could not be saved");
        return nullptr;
    }
    return b;
}

ObservationRecord Face(int kind, int step, int pointNo, double ha, double va, double sd) {
    ObservationRecord r;
    r.kind = kind;
    r.faceStep = static_cast<uint8_t>(step);
    r.pointNo = pointNo;
    r.ha = ha;
    r.va = va;
    r.sd1 = r.sd2 = sd;
    // Derived from the distance: 50.0 sets the flag, 0 leaves it clear.
    r.distanceFlag = sd > 0;
    return r;
}

bool StoreStation(WorkRecord& work, int index, const std::vector<ObservationRecord>& faces) {
    StationRecord st;
    work.ReadStation(index, &st);
    st.stationPoint = index + 1;
    st.scale = 1.0;
    if (work.WriteStation(index, st) < 0)
        return false;
    work.currentStation = index;
    work.LoadStationObservations(index);
    // Success is the one-based position, so index 0 must return 1; another value stops the run
    // with earlier faces already stored.
    for (size_t k = 0; k < faces.size(); ++k)
        if (work.WriteObservation(index, static_cast<int>(k), faces[k]) != static_cast<int>(k + 1))
            return false;
    return true;
}

const std::vector<std::u16string>& ShownBoxes() {
    return pointstore_bench::shown_boxes();
}

} // namespace olza::planeobs::bench
