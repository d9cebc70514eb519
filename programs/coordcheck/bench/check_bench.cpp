// Goals (release, device folders on tmpfs): a distance result (event 22) to the written record
// and its redrawn row within 5 ms (the coordinates, the check-point block and the row's view and
// texts); 900 check points listed within 16 ms (the rows in view drawn); their CSV file within
// 50 ms.

#include "programs/coordcheck/check_geometry.h"
#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/check_work.h"
#include "programs/coordcheck/result_list.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/device_test.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::coordcheck;
using olza::records::kCheckMeasured;

// The destructor body destroys the list window before its host. The members then go in reverse
// order, so the device, declared first, outlives the rows and the list that were filled from its
// store.
struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    HWND host = nullptr;
    CListCtrl list;
    ResultList rows;
    ~Bench() {
        if (list.GetSafeHwnd() != nullptr)
            list.DestroyWindow();
        if (host != nullptr)
            DestroyWindow(host);
    }
};

// A fresh device with station 1, backsight 2 and a work record of `points` check points, half of
// them measured, all listed; nullptr after an error.
std::unique_ptr<Bench> Make(benchmark::State& state, int points) {
    // TMPDIR has to be set before TempDevice is constructed if the device folder is to land on
    // tmpfs. Where /dev/shm is not a directory the variable stays as it is, and the timings then
    // include whatever disk holds the temporary folder.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    SetIntJkn(u"ZhyChk", 0);
    for (const char16_t* key : {u"ZhyKeta", u"HigKeta", u"DisKeta"})
        SetIntJkn(key, 3);
    if (JZaInit() != 0 || JDbInit() != 0) {
        state.SkipWithError("the store did not open");
        return nullptr;
    }
    // The geometry instance lives as long as the process, so it must read the settings again after
    // the keys above are written; otherwise it would keep the rounding it read before.
    CheckGeometry::Get().ReadSettings();
    auto put = [](int no, double x, double y, double z) {
        const int i = JZaAppendNoName(no, u"CHECK");
        JZaPutXY(i, x, y);
        JZaPutZ(i, z);
    };
    // The backsight lies straight along +X from the station, so the backsight azimuth is 0 and a
    // horizontal angle is also the azimuth of the point.
    put(1, 0, 0, 10);
    put(2, 100, 0, 11);
    CheckWork& w = CheckWork::Get();
    // The handler does nothing: a failed write reaches the benchmarks through the return codes
    // checked below and in the timed loop.
    w.onWriteError = [] {};
    w.Load(36, u"定点計測", 0);
    CheckWorkHeader h = w.header();
    h.name = u"BENCH";
    CheckSetupRecord s;
    s.instrumentHeight = 1.5;
    s.stationNo = 1;
    s.backsightNo = 2;
    if (w.SaveHeader(h) != 0 || w.WriteSetup(s) != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    // This reads points 1 and 2 from the store, so it has to follow both put calls. ComputeCoords
    // in the timed loop works from the station it leaves behind.
    CheckGeometry::Get().ComputeStation(s);
    for (int i = 0; i < points; ++i) {
        // Numbers from 100 up keep the check points clear of station 1 and backsight 2.
        const int no = 100 + i;
        put(no, 10.0 + i, 20.0 - i, 10.5);
        CheckPointRecord r;
        r.pointNo = no;
        r.targetHeight = 1.3;
        // Even indexes are measured, which gives 450 of 900. The first one is stored at 10, 20,
        // 10.5 and measured at 10.001, 19.998, 10.502, so its differences are 0.001, -0.002 and
        // 0.002 and its 3-D difference is 0.003. The others keep the default state, and their
        // difference, angle and coordinate cells stay empty.
        if (i % 2 == 0) {
            r.state = kCheckMeasured;
            r.horizontalAngle = 45.3015;
            r.verticalAngle = 88.1234;
            r.slopeDistance = 123.456;
            r.x = 10.001 + i;
            r.y = 19.998 - i;
            r.z = 10.502;
        }
        // Index -1 adds a point, while the timed loop passes an existing index to replace one. The
        // store is written once, by RewriteList after the loop.
        w.PutPoint(-1, r);
    }
    if (w.RewriteList() != 0) {
        state.SkipWithError("the list could not be stored");
        return nullptr;
    }
    b->host =
        CreateWindowEx(0, u"STATIC", u"host", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    // With LVS_OWNERDATA the control keeps no texts and asks its owner for them, which is why
    // BM_List900 calls DispInfo itself.
    b->list.Create(WS_CHILD | LVS_REPORT | LVS_OWNERDATA, RECT{0, 0, 240, 300}, CWnd::FromHandle(b->host),
                   1029);
    return b;
}

void BM_DistanceResultToRow(benchmark::State& state) {
    auto b = Make(state, 900);
    if (!b)
        return;
    b->rows.Fill(b->list);
    CheckWork& w = CheckWork::Get();
    int i = 0;
    for (auto _ : state) {
        // The record is changed in a copy and goes back through PutPoint, so WritePoint stores the
        // new values and Refresh shows them.
        CheckPointRecord r = w.point(i);
        r.state = kCheckMeasured;
        r.horizontalAngle = 30.1530;
        r.verticalAngle = 89.3000;
        r.slopeDistance = CheckGeometry::Get().rounding().Distance(55.5555);
        CheckGeometry::Get().ComputeCoords(r.horizontalAngle, r.verticalAngle, r.slopeDistance,
                                           r.targetHeight, &r.x, &r.y, &r.z);
        w.PutPoint(i, r);
        // SkipWithError does not leave the loop by itself, hence the return.
        if (w.WritePoint(i) != 0) {
            state.SkipWithError("the record was not written");
            return;
        }
        b->rows.Refresh(i);
        // The index wraps at the end of the list. After the first 900 iterations the unmeasured
        // half has become measured too, and later rounds rewrite measured records.
        i = (i + 1) % w.count();
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_DistanceResultToRow)->Unit(benchmark::kMillisecond);

void BM_List900(benchmark::State& state) {
    auto b = Make(state, 900);
    if (!b)
        return;
    for (auto _ : state) {
        // The timed part is the filling of 900 rows plus 20 rows of 14 columns, 280 texts in all.
        b->rows.Fill(b->list);
        // The rows in view of a maximised list are drawn at once: their texts as the list asks.
        for (int i = 0; i < 20; ++i)
            for (int c = 0; c < kResultColumns; ++c) {
                WCHAR text[260] = {};
                NMLVDISPINFO info{};
                info.item.mask = LVIF_TEXT;
                info.item.iItem = i;
                info.item.iSubItem = c;
                info.item.pszText = text;
                info.item.cchTextMax = 260;
                b->rows.DispInfo(&info);
                benchmark::DoNotOptimize(text[0]);
            }
        benchmark::DoNotOptimize(b->rows.count());
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_List900)->Unit(benchmark::kMillisecond);

void BM_Csv900(benchmark::State& state) {
    auto b = Make(state, 900);
    if (!b)
        return;
    for (auto _ : state) {
        // From a list just opened: every check point's comparison is read for the file.
        state.PauseTiming();
        // The list is filled again outside the timing, so that an iteration does not start from
        // the views the previous one left.
        b->rows.Fill(b->list);
        state.ResumeTiming();
        if (WriteCheckCsv(u"\\bench.csv", b->rows.views()) != 0) {
            state.SkipWithError("the CSV file was not written");
            return;
        }
    }
    olza::bench::read_ratio(state, olza::device_root());
}
BENCHMARK(BM_Csv900)->Unit(benchmark::kMillisecond);

} // namespace
