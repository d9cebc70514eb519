// Goals (release, device folders on tmpfs): ObsToXyz with XyzToObs within 2 µs; the grid targets
// of 900 points within 2 ms; a recalculation step within 1 ms, its timer's pacing left out (the
// steps are called one after the other); on the automatic measurement screen of 900 points, event
// 22 to the stored point record, its coordinates, the figure's change (painted) and the next turn
// within 5 ms; that screen opened over 900 measured points with their 3-D entries, painted,
// within 100 ms. The screens are the program library's, loaded as the main program loads it,
// over the tests' fake instrument.

#include "programs/sweepobs/calc_dialog.h"
#include "programs/sweepobs/face_geometry.h"
#include "programs/sweepobs/face_grid.h"
#include "programs/sweepobs/face_work.h"
#include "programs/sweepobs/sweepobs_resource.h"

#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"

#include "common/program_contract.h"
#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/ui.h"
#include "platform/user/paint.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include "bench/support/proj_conversion.h"
#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace olza::sweepobs;
namespace records = olza::records;

constexpr int kPoints = 900;

struct Bench {
    std::unique_ptr<olza::testkit::TempDevice> device;
    FaceWork work;
};

enum class Points { None, New, Measured };

// A fresh device with station 1 and backsight 2, a work record with a wall of 30 x 30 points
// and, when asked, its point records: new ones, or measured ones with their coordinates in the
// list; nullptr after an error.
std::unique_ptr<Bench> Make(benchmark::State& state, Points points) {
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    auto b = std::make_unique<Bench>();
    b->device = std::make_unique<olza::testkit::TempDevice>();
    JKJknInit();
    SetIntJkn(u"ZhyChk", 0);
    for (const char16_t* key : {u"ZhyKeta", u"HigKeta", u"DisKeta"})
        SetIntJkn(key, 3);
    SetIntJkn(u"AngKeta", 1);
    if (JZaInit() != 0 || JDbInit() != 0) {
        state.SkipWithError("the store did not open");
        return nullptr;
    }
    for (auto [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 100.0, 0.0}}) {
        const int i = JZaAppendNoName(no, u"");
        JZaPutXY(i, x, y);
        JZaPutZ(i, 10.0);
    }
    FaceWork& w = b->work;
    w.onWriteError = [] {};
    w.Load(34, u"面計測", 0);
    FacePartInfo part = w.part();
    part.name = u"BENCH";
    FaceSetupRecord s = w.setup();
    s.instrumentHeight = 1.5;
    s.stationNo = 1;
    s.backsightNo = 2;
    FaceDefRecord d = w.def();
    d.method = records::kFaceVertical;
    d.horizontalAngle[0] = 10.0;
    d.verticalAngle[0] = 70.0;
    d.slopeDistance[0] = 40.0;
    d.horizontalAngle[1] = 40.0;
    d.verticalAngle[1] = 95.0;
    d.slopeDistance[1] = 42.0;
    if (w.SavePart(part) != 0 || !w.StoreSetup(s) || !w.StoreDef(d) || CalcFaceRange(w) != 0) {
        state.SkipWithError("the work record could not be made");
        return nullptr;
    }
    FaceGridRecord g = w.grid();
    g.verticalPitch = g.verticalExtent / 29.05;
    g.horizontalPitch = g.horizontalExtent / 29.05;
    g.rows = GridCount(g.verticalExtent, g.verticalPitch);
    g.columns = GridCount(g.horizontalExtent, g.horizontalPitch);
    if (g.rows * g.columns != kPoints || !w.StoreAll(g)) {
        state.SkipWithError("the grid is not 30 x 30");
        return nullptr;
    }
    for (int i = 0; points != Points::None && i < kPoints; ++i) {
        FacePointRecord r;
        if (points == Points::Measured) {
            r.status = records::kFacePointMeasured;
            r.pointNo = 101 + i;
            r.horizontalAngle = 10.0 + i % 30;
            r.verticalAngle = 70.0 + i / 30 * 0.5;
            r.slopeDistance = 40.0 + i % 7;
            const int at = JZaAppendNoName(r.pointNo, u"");
            if (at < 0 || JZaPutXY(at, 30.0, i % 30 * 0.8) != 0 || JZaPutZ(at, 10.0 + i / 30 * 0.4) != 0) {
                state.SkipWithError("a point could not be listed");
                return nullptr;
            }
        }
        if (w.AddPointRecord(r) != 0) {
            state.SkipWithError("a point record could not be stored");
            return nullptr;
        }
    }
    return b;
}

void BM_ObsToXyzAndBack(benchmark::State& state) {
    auto b = Make(state, Points::None);
    if (!b)
        return;
    double ha = 12.3456;
    for (auto _ : state) {
        const FaceObs o = XyzToObs(b->work, ObsToXyz(b->work, ha, 85.3015, 37.125));
        benchmark::DoNotOptimize(o);
        ha = ha < 300 ? ha + 1 : 12.3456;
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_ObsToXyzAndBack)->Unit(benchmark::kMicrosecond);

void BM_GridTargets900(benchmark::State& state) {
    auto b = Make(state, Points::None);
    if (!b)
        return;
    for (auto _ : state) {
        const std::vector<FaceObs> targets = BuildVerticalGrid(b->work, b->work.def(), b->work.grid());
        benchmark::DoNotOptimize(targets.data());
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_GridTargets900)->Unit(benchmark::kMillisecond);

void BM_RecalculationStep(benchmark::State& state) {
    auto b = Make(state, Points::Measured);
    if (!b)
        return;
    HWND parent =
        CreateWindowEx(0, u"STATIC", u"host", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    std::unique_ptr<CalcDialog> calc;
    int steps = kPoints;
    for (auto _ : state) {
        if (steps == kPoints) {
            state.PauseTiming();
            if (calc)
                calc->DestroyWindow();
            calc = std::make_unique<CalcDialog>(b->work);
            calc->Create(IDD_FACE_CALC, CWnd::FromHandle(parent));
            steps = 0;
            state.ResumeTiming();
        }
        calc->CalcNextPoint();
        ++steps;
    }
    olza::bench::proj_ratio(state);
    if (calc)
        calc->DestroyWindow();
    DestroyWindow(parent);
}
BENCHMARK(BM_RecalculationStep)->Unit(benchmark::kMicrosecond);

// The program library started in a host window over the fake instrument, as the main program
// starts it.
class Program {
public:
    explicit Program(benchmark::State& state) {
        try {
            m_instrument = std::make_unique<olza::setobs::SetObsInstrument>();
        } catch (...) {
            state.SkipWithError("the fake instrument did not load");
            return;
        }
        m_instrument->Set("status0", 1);
        m_module = LoadLibrary(u"sweepobs");
        if (m_module == nullptr) {
            state.SkipWithError("libsweepobs did not load");
            return;
        }
        m_init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_event = reinterpret_cast<JAppEventFn>(GetProcAddress(m_module, u"JAppEvent"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        m_host =
            CreateWindowEx(0, u"STATIC", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        if (!m_init || !m_event || !m_exit)
            state.SkipWithError("libsweepobs lacks an entry point");
    }
    ~Program() {
        Exit();
        if (m_module)
            FreeLibrary(m_module);
        if (m_host)
            DestroyWindow(m_host);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool ok() const { return m_exit != nullptr; }
    olza::setobs::SetObsInstrument& instrument() { return *m_instrument; }

    // Work record 1 started: the set-up screen, then the grid screen (point records exist).
    bool StartOnGridScreen() {
        Exit();
        m_init(m_host, 34, u"面計測", 1);
        m_started = true;
        olza::testkit::pump();
        Click(IDC_FACE_NEXT);
        return Item(IDC_FACE_RESET) != nullptr;
    }
    void Exit() {
        if (m_started)
            m_exit();
        m_started = false;
        olza::testkit::pump();
    }
    void Event(int code) { m_event(code, 0); }

    static HWND Item(int id) { return olza::testkit::find_control(nullptr, id); }
    // A button's click as the screen gets it, without the pump that would follow a tap.
    static void Click(int id) {
        HWND button = Item(id);
        if (button != nullptr)
            SendMessage(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button));
    }
    // Paints what is pending in the screen now, as the next pump would.
    static void Paint(int id) {
        if (HWND control = Item(id))
            RedrawWindow(GetParent(control), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

private:
    std::unique_ptr<olza::setobs::SetObsInstrument> m_instrument;
    HMODULE m_module = nullptr;
    HWND m_host = nullptr;
    JAppInitFn m_init = nullptr;
    JAppEventFn m_event = nullptr;
    JAppExitFn m_exit = nullptr;
    bool m_started = false;
};

// Screen 133 of 900 new points, numbered from 1001 and running: turned to the first point.
bool StartSweep(Program& p, FaceWork& w) {
    w.Load(34, u"面計測", 1);
    for (int i = 0; i < w.pointCount(); ++i)
        w.PutPointRecord(i, FacePointRecord{});
    if (!p.StartOnGridScreen())
        return false;
    Program::Click(IDC_FACE_NEXT);
    olza::testkit::pump();
    HWND start = Program::Item(IDC_FACE_START_NO);
    if (start == nullptr)
        return false;
    SetWindowText(start, u"1001");
    Program::Click(IDC_FACE_NEXT);
    olza::testkit::pump();
    return olza::testkit::text_of(Program::Item(IDC_FACE_NEXT)) == u"停止";
}

void BM_SweepResultToNextTurn(benchmark::State& state) {
    auto b = Make(state, Points::New);
    if (!b)
        return;
    Program p(state);
    if (!p.ok())
        return;
    p.instrument().Set("angle1", 36000);
    p.instrument().Set("angle3", 300000);
    p.instrument().Set("dist4", 40.125);
    int measured = kPoints;
    for (auto _ : state) {
        state.PauseTiming();
        // The run is started again before its end, whose result list would wait for a tap.
        if (measured >= kPoints - 10) {
            if (!StartSweep(p, b->work)) {
                state.SkipWithError("the run did not start");
                break;
            }
            measured = 0;
        }
        p.Event(12); // the turn completed: the distance is started
        state.ResumeTiming();
        p.Event(22);
        Program::Paint(IDC_FACE_FIGURE);
        ++measured;
    }
    olza::bench::memcpy_ratio(state);
    p.Exit();
}
BENCHMARK(BM_SweepResultToNextTurn)->Unit(benchmark::kMillisecond);

void BM_SweepScreenOpens900(benchmark::State& state) {
    auto b = Make(state, Points::Measured);
    if (!b)
        return;
    Program p(state);
    if (!p.ok())
        return;
    for (auto _ : state) {
        state.PauseTiming();
        if (!p.StartOnGridScreen()) {
            state.SkipWithError("the grid screen did not open");
            break;
        }
        state.ResumeTiming();
        Program::Click(IDC_FACE_NEXT);
        Program::Paint(IDC_FACE_FIGURE);
    }
    olza::bench::memcpy_ratio(state);
    p.Exit();
}
BENCHMARK(BM_SweepScreenOpens900)->Unit(benchmark::kMillisecond);

} // namespace
