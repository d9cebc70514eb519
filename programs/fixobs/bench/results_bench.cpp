// Goals (release, device folders on tmpfs): the check-result CSV of 900 check points written
// within 50 ms; the results list filled with 900 rows within 30 ms.

#include "programs/fixobs/reductions.h"
#include "programs/fixobs/results_list.h"
#include "programs/fixobs/results_table.h"
#include "programs/fixobs/work_record.h"

#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::fixobs;
using olza::records::FixPointRecord;

// The destructor body runs before the members are destroyed, so the safety log is ended while the
// temporary device still exists. This also holds when Make gives up early and drops the object.
struct Data {
    std::unique_ptr<olza::testkit::TempDevice> device;
    FixState s;
    ~Data() { VigilancyEnd(); }
};

// Check data of 900 complete points, each with a name in the coordinate list; nullptr after
// SkipWithError.
std::unique_ptr<Data> Make(benchmark::State& state) {
    // Set before the TempDevice is made, replacing any TMPDIR already there. Without /dev/shm the
    // variable stays as it was.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto d = std::make_unique<Data>();
    d->device = std::make_unique<olza::testkit::TempDevice>();
    // The benchmark library may call a benchmark function several times while it settles the
    // iteration count, so each call starts from reset window and screen state.
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    JKJknInit();
    if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, 360, u"定点観測", 0) != 0) {
        state.SkipWithError("the store or the safety log did not open");
        return nullptr;
    }
    FixSetMode(d->s, 2);
    FixLoadWork(d->s, 0);
    // The station and the backsight set up below refer to these two points by their numbers, 1 and
    // 2.
    if (FixStorePoint(1, u"ST", 0, 0, 10) != 0 || FixStorePoint(2, u"BS", 100, 0, 0) != 0 ||
        FixCreateWork(d->s, u"BENCH") != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    olza::records::FixStationRecord st;
    FixReadStation(d->s, &st);
    st.stationPoint = 1;
    FixPointRecord b;
    FixReadBacksight(d->s, &b);
    b.pointNo = 2;
    if (FixWriteStation(d->s, st) != 0 || FixWriteBacksight(d->s, b) != 0) {
        state.SkipWithError("the station could not be stored");
        return nullptr;
    }
    for (int i = 0; i < 900; ++i) {
        FixPointRecord r;
        // Numbers 10 to 909 keep clear of the station point 1 and the backsight point 2, while the
        // record index i runs from 0 to 899.
        r.pointNo = 10 + i;
        r.status = olza::records::kFixStatusComplete;
        r.targetHeight = 1.3;
        r.reference = {1, {}, 100.0 + i, 200.0 - i, 10.0};
        r.observed = {1, {}, 100.002 + i, 199.999 - i, 10.001};
        // The differences are reference minus observed: for i = 0, 100.0 - 100.002 = -0.002, 200.0
        // - 199.999 = 0.001 and 10.0 - 10.001 = -0.001. Their length is about 0.00245, entered as
        // 0.002.
        r.dx = -0.002;
        r.dy = 0.001;
        r.dz = -0.001;
        r.difference3d = 0.002;
        r.meanHorizontal = 45.3015;
        r.meanVertical = 89.5959;
        r.meanSlope = 123.456;
        r.face[0] = {1, {}, 45.3015, 89.5959, 123.456, 123.457, 10, 20, 30, 1, {}};
        r.face[1] = {1, {}, 225.3016, 270.0001, 123.456, 123.456, 10, 21, 0, 1, {}};
        if (FixStorePoint(r.pointNo, u"CHECK POINT", 100.0 + i, 200.0 - i, 10.0) != 0 ||
            FixWritePoint(d->s, i, r, 0) != 0) {
            state.SkipWithError("a check point could not be stored");
            return nullptr;
        }
    }
    return d;
}

void BM_ResultsCsv900(benchmark::State& state) {
    auto d = Make(state);
    if (!d)
        return;
    for (auto _ : state) {
        if (!FixWriteResultsCsv(d->s, u"\\results.csv")) {
            // SkipWithError does not end the loop by itself, so it has to be left with a break.
            state.SkipWithError("the CSV file was not written");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
    // 2 + 900 lines, each ended by CR LF.
    const std::string csv = FixResultsCsv(d->s);
    if (std::count(csv.begin(), csv.end(), '\n') != 903)
        state.SkipWithError("the CSV file is not whole");
    if (!pointstore_bench::shown_boxes().empty())
        state.SkipWithError("a message box was raised");
}
BENCHMARK(BM_ResultsCsv900)->Unit(benchmark::kMillisecond);

// The results screen's list under its owner, with its columns; destroyed with the object.
struct ResultsList {
    // Members are initialised in the order declared, so the owner window exists before list.Create
    // takes it as parent, and the outcome in made is known when the constructor body runs.
    HWND owner = CreateWindowEx(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 480, 560, nullptr, nullptr,
                                nullptr, nullptr);
    CListCtrl list;
    bool made = list.Create(LVS_REPORT | WS_CHILD | WS_VISIBLE, RECT{0, 0, 480, 400}, CWnd::FromHandle(owner),
                            1103) != FALSE;
    ResultsList() {
        if (made)
            FixResultColumns(list);
    }
    // The list window goes first, because destroying the owner would destroy its child windows
    // with it.
    ~ResultsList() {
        if (made)
            list.DestroyWindow();
        DestroyWindow(owner);
    }
};

// The list of a results screen for `state`; nullptr after SkipWithError.
std::unique_ptr<ResultsList> MakeList(benchmark::State& state) {
    auto r = std::make_unique<ResultsList>();
    if (!r->made) {
        state.SkipWithError("the list could not be made");
        return nullptr;
    }
    return r;
}

// The 900 rows filled; false after SkipWithError.
bool Fill(benchmark::State& state, ResultsList& r, FixState& s) {
    // The item count shows that a refill replaces the rows: rows added to the old ones would give
    // 1800 on the second pass.
    if (FixFillResults(r.list, s) == 900 && r.list.GetItemCount() == 900)
        return true;
    state.SkipWithError("the list was not filled");
    return false;
}

void BM_ResultsList900(benchmark::State& state) {
    auto d = Make(state);
    // Without data no list is made, so the one test of r covers both failures. As r is declared
    // after d, its windows are destroyed before the test device goes.
    auto r = d ? MakeList(state) : nullptr;
    if (!r)
        return;
    for (auto _ : state)
        if (!Fill(state, *r, d->s))
            break;
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_ResultsList900)->Unit(benchmark::kMillisecond);

// What opening the results screen does to its list: the work record loaded, the 900 rows filled
// and the rows in view painted.
void BM_ResultsScreenList900Painted(benchmark::State& state) {
    auto d = Make(state);
    auto r = d ? MakeList(state) : nullptr;
    if (!r)
        return;
    // Copied before the loop because FixLoadWork is handed the very state this number comes from.
    const int work = d->s.workNo;
    for (auto _ : state) {
        FixLoadWork(d->s, work);
        if (!Fill(state, *r, d->s))
            break;
        // UpdateWindow paints only when part of the window is invalid. The test before it shows
        // that there was something to paint, the one after it that nothing is left; otherwise a
        // pass could be timed with no painting in it.
        const bool invalid = GetUpdateRect(r->list.GetSafeHwnd(), nullptr, FALSE) != FALSE;
        r->list.UpdateWindow();
        if (!invalid || GetUpdateRect(r->list.GetSafeHwnd(), nullptr, FALSE)) {
            state.SkipWithError("the list was not painted");
            break;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_ResultsScreenList900Painted)->Unit(benchmark::kMillisecond);

} // namespace
