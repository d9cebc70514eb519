// From "計算" with nine known points to the result screen drawn with its figure (goal: under
// 16 ms, release, device folders on tmpfs): the resection over the stored observations and the
// coordinate list, the screen made and its figure painted. The boxes of the dialog library are
// answered without a screen (exported from the executable).

#include "programs/stationcalc/resection.h"
#include "programs/stationcalc/result_dialog.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/device_test.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>

namespace olza::stationcalc {
namespace {

constexpr double kX = 1000.0, kY = 2000.0, kAxis = 51.5, kTh = 1.3;

// Packs decimal degrees as D.MMSS after rounding to whole seconds. The extra 0.2 second keeps a
// later conversion that truncates, such as the one in the resection, from falling to the second
// below. For 12.5 degrees, s is 45000 and the result is 12 + 0.30 + 0.00002 = 12.30002.
double Dms(double degrees) {
    const long s = std::lround(degrees * 3600.0);
    return double(s / 3600) + double((s / 60) % 60) / 100.0 + (double(s % 60) + 0.2) / 10000.0;
}

void BM_ComputeToDrawnResult9(benchmark::State& state) {
    // Set before the TempDevice is constructed, since a later change could not move folders it had
    // already made.
    if (std::filesystem::is_directory("/dev/shm"))
        ::setenv("TMPDIR", "/dev/shm", 1);
    testkit::TempDevice device;
    JKJknInit();
    SetIntJkn(u"ZhyChk", 0);
    if (JZaInit() != 0 || JDbInit() != 0) {
        state.SkipWithError("the stores did not open");
        return;
    }
    // Plain trigonometry takes the place of the instrument's own reductions: the zenith angle
    // passes unchanged, and the distance is split by sine and cosine.
    Instrument() = {[](int s) { return s; }, [](double sd, double s1, double) { return std::fabs(sd * s1); },
                    [](double sd, double, double c) { return sd * c; }};
    StationWork& work = StationWork::Get();
    work.onWriteError = [] {};
    work.Load(records::kStationProgram, u"器械座標算出", 0);
    if (work.Create(u"BENCH") != 0) {
        state.SkipWithError("the work record could not be made");
        return;
    }
    for (int i = 0; i < 9; ++i) {
        // The points lie around the station at 40 degree steps and growing distances. For i = 1, d
        // is 60 and z is 50.3, so vd is 50.3 + 1.3 - 51.5 = 0.1 and the zenith angle comes out
        // just under 90 degrees.
        const double a = i * 40.0 * std::numbers::pi / 180.0, d = 50.0 + 10.0 * i;
        const double x = kX + d * std::cos(a), y = kY + d * std::sin(a), z = 50.0 + i * 0.3;
        const int at = JZaAppendNoName(i + 1, format(u"K%d", i + 1).c_str());
        JZaPutXY(at, x, y);
        JZaPutZ(at, z);
        const double vd = z + kTh - kAxis;
        KnownPointObservation o;
        o.pointNo = i + 1;
        // The circle reading is turned by 330 degrees against the bearing, and fmod brings it back
        // under 360: for i = 1, 370 becomes 10.
        o.horizontalAngle = Dms(std::fmod(i * 40.0 + 330.0, 360.0));
        o.verticalAngle = Dms(std::atan2(d, vd) * 180.0 / std::numbers::pi);
        o.slopeDistance = std::round(std::hypot(d, vd) * 1000.0) / 1000.0;
        o.targetHeight = kTh;
        o.distanceMeasured = 1;
        o.elevationPoint = i == 0;
        // Moves to the index after the last stored observation, which the known-point screen also
        // treats as a new one.
        work.current = work.count();
        work.SaveKnownPoint(o);
    }
    Resection r;
    std::u16string message;
    for (auto _ : state) {
        if (ComputeResection(work, &r, &message) != 0) {
            state.SkipWithError("resection failed");
            return;
        }
        auto screen = std::make_unique<StationResultDialog>(nullptr, work, r);
        screen->Create(IDD_STATION_RESULT, nullptr);
        // Forces the paint at once, so the drawing falls inside the timed part.
        UpdateWindow(KakWin_Wnd());
        // Tearing the screen down is not part of the wait being measured, so the clock stands
        // still for it.
        state.PauseTiming();
        screen->DestroyWindow();
        screen.reset();
        state.ResumeTiming();
    }
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_ComputeToDrawnResult9)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace olza::stationcalc
