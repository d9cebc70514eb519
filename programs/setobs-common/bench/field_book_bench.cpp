// Goal: one point's field-book computation with its write into the field book within 0.5 ms
// (device folders on tmpfs where the machine has one; Release build). A 351 station of 120
// points in both faces with distances; each iteration computes and writes the next point, the
// first round appending the entries and later rounds finding and replacing them.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/field_book.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/station_table.h"
#include "programs/setobs-common/work_record.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/field_book_hold.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/device_test.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::setobs;
namespace records = olza::records;

constexpr int kPoints = 120;

bool Put(int kind, int face, int point, double ha, double va, double sd) {
    ObservationRecord r;
    r.kind = kind;
    r.setIndex = static_cast<uint8_t>(face);
    r.pointNo = point;
    r.ha = ha;
    r.va = va;
    r.sd1 = r.sd2 = sd;
    r.distanceFlag = sd > 0 ? 1 : 0;
    const int count = Table().count;
    return StoreObservation(0, count, r) == count + 1;
}

bool StoreStation() {
    if (EnsureWorkRecord(u"BENCH") != 0)
        return false;
    StationRecord st;
    ReadStationRecord(0, &st);
    st.stationPoint = 1;
    st.scale = 0.9999;
    st.elevation = 120;
    if (WriteStationRecord(0, st) != 1)
        return false;
    Ctx().currentStation = 0;
    LoadStationObservations(0);
    bool ok = Put(records::kSpurBacksight, 0, 2, 0, 90, 0);
    for (int p = 0; ok && p < kPoints; ++p)
        ok = Put(records::kSpurPoint, 0, 10 + p, 1.0 * p + 0.1234, 88.3, 50.0 + p * 0.1);
    ok = ok && Put(records::kSpurBacksight, 1, 2, 180, 270, 0);
    for (int p = 0; ok && p < kPoints; ++p)
        ok = Put(records::kSpurPoint, 1, 10 + p, 180.1237 + 1.0 * p, 271.3, 50.002 + p * 0.1);
    return ok;
}

void BM_FieldBookPoint(benchmark::State& state) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0 || JYaInit() != 0 || VigilancyStt(nullptr, 351, u"", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return;
    }
    int boxes = 0;
    SetBoxHandler([&boxes](const char16_t*, const char16_t*, unsigned) { return ++boxes, 1; });
    LoadWorkRecord(351, u"突出点観測", 0);
    if (!StoreStation()) {
        state.SkipWithError("the station could not be stored");
        VigilancyEnd();
        return;
    }
    StationRecord st;
    ReadStationRecordAt(0, &st);
    const FieldBookStore store = SurveyFieldBook();
    // As the calculation screen runs: the field book's files held open for the run.
    olza::pointstore::FieldBookHold held;
    int k = 1;
    for (auto _ : state) {
        const FieldBookRow row = ComputeFieldBookPoint(st, k, 0, store);
        if (row.code != kBookStored) {
            state.SkipWithError("a point was not written");
            break;
        }
        k = k % kPoints + 1;
    }
    olza::bench::read_ratio(state, olza::device_root());
    if (JYaGetCnt() != kPoints)
        state.SkipWithError("the field book did not get one entry per point");
    if (boxes != 0 || !pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
    SetBoxHandler(nullptr);
    VigilancyEnd();
}
// Twice through the station: 120 entries appended, then 120 replaced.
BENCHMARK(BM_FieldBookPoint)->Unit(benchmark::kMicrosecond)->Iterations(2 * kPoints);

} // namespace
