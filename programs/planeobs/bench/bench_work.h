#pragma once
// What the plane observation benchmarks stand on: a fresh device (on tmpfs where the machine has
// one) with the survey data store and the safety log open and a saved work record, stations
// stored into it face by face, and the message boxes counted instead of shown.

#include "programs/planeobs/work_record.h"

#include "platform/testkit/device_test.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace olza::planeobs::bench {

struct BenchWork {
    std::unique_ptr<olza::testkit::TempDevice> device;
    WorkRecord work;
    ~BenchWork();
};

// nullptr, after state.SkipWithError, when the store, the safety log or the first save failed.
// onDisk: the device on the machine's disk (/var/tmp) rather than tmpfs, where flushing each
// stored record to the disk costs what it costs on the device.
std::unique_ptr<BenchWork> MakeBenchWork(benchmark::State& state, bool onDisk = false);

ObservationRecord Face(int kind, int step, int pointNo, double ha, double va, double sd);

// Station `index` at point index + 1 (scale factor 1) with these observations in order; false
// when the store refused any of them.
bool StoreStation(WorkRecord& work, int index, const std::vector<ObservationRecord>& faces);

// The texts of the message boxes raised since the process started: a benchmark that raised one
// would have waited for a surveyor on the device, so it must raise none.
const std::vector<std::u16string>& ShownBoxes();

} // namespace olza::planeobs::bench
