// Speed goals of the observation screen, headless on a fresh device (tmpfs where the machine has
// one), with a stand-in GNSS link: a position notification with the survey line on, and one with
// the guidance running, each under 1 ms (the screen and its diagram hidden: no painting); a
// registration (notification 321) to the stored record, its coordinate-list point and its safety
// copy under 10 ms.

#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/guidance_dialog.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/obs_screen.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/point_helpers.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace olza::kinobs {
namespace {

// The link's reported position and the survey line's end points are both derived from this place,
// so the receiver always stands beside the middle of the line.
constexpr double kLat = 36.103, kLon = 140.087, kHeight = 50.0;

// The program's state on a fresh device with base 1 in use and a session open, and the screen in
// a hidden host window; `error` says what failed.
class ScreenRun {
public:
    // The steps depend on each other: the preferences are written before the settings are loaded
    // from them, the stores are opened before the work record is saved, and the link's functions
    // are replaced before the screen is created. A failing step sets error and returns, which
    // leaves the screen unusable.
    ScreenRun() {
        // Has to come before the TempDevice is made, so that a directory chosen through TMPDIR
        // lies in memory and disk speed stays out of the timings.
        if (std::filesystem::is_directory("/dev/shm"))
            ::setenv("TMPDIR", "/dev/shm", 1);
        m_device = std::make_unique<testkit::TempDevice>();
        JKJknInit();
        SetIntJkn(u"ZahyoKei", 9);
        SetIntJkn(u"NoMov", 1);
        StartProgram(kProgramRtk, u"RTK観測");
        if (JZaInit() != 0 || JDbInit() != 0 || VigilancyStt(nullptr, kProgramRtk, u"", 0) != 0) {
            error = "the store or the safety log did not open";
            return;
        }
        LoadGeneralSettings();
        LoadCheckSettings();
        RoverWork& w = Work();
        w.Open(nullptr, 0);
        w.SetName(u"BENCH");
        records::BaseUseRec use;
        use.number = 1;
        records::ObsRunRec run;
        run.id = 1;
        run.baseNumber = 1;
        if (w.SaveHeader() != 0 || w.PutBaseUse(use) != 0 || w.AddSession(run) != 0) {
            error = "the work record could not be written";
            return;
        }
        w.LoadObservations(1);
        double x = 0, y = 0, e = 0;
        // Zone 9 matches the ZahyoKei preference written above, so the points stored below and the
        // screen's own conversions use the same plane.
        gc_GnssToPlane(0, 9, kLat, kLon, kHeight, &x, &y, &e);
        // The line runs from 50 m before the position to 50 m beyond it in x and shifts by 1 m in
        // y, so at its middle it passes about 0.5 m from the receiver and the offset is not zero.
        gnsscommon::PutPointXYZ(901, u"始", x - 50, y, 0);
        gnsscommon::PutPointXYZ(902, u"終", x + 50, y + 1, 0);
        PutNextPoint(0, 1000, u"");
        GnssLink& l = Link();
        l.setMode = [](int, int) { return 0; };
        l.pauseWin = l.roverRestart = [](int) { return 0; };
        l.recOn = l.recOff = l.recParam = [] { return 0; };
        l.getConnect = [] { return 1; };
        l.getPos3 = [](double* a, double* b, double* c) {
            *a = kLat;
            *b = kLon;
            *c = kHeight;
            return 0;
        };
        // A thousandth of a degree of latitude puts the base about 111 m north of the receiver.
        l.getBase = [](double* a, double* b, double* c) {
            *a = kLat + 0.001;
            *b = kLon;
            *c = kHeight;
            return 0;
        };
        l.getRecvInfo = [](WCHAR* model, WCHAR* serial) {
            model[0] = serial[0] = 0;
            return 0;
        };
        l.getPosRec = [](gnss::GpsPosRec* p) {
            *p = gnss::GpsPosRec{};
            p->latitude = kLat;
            p->longitude = kLon;
            p->height = kHeight;
            return 0;
        };
        // Answers each message box at once with OK; a real one would wait for a user and stall the
        // run.
        MessageBoxHook() = [](HWND, const std::u16string&, const std::u16string&, UINT) { return IDOK; };
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"KinobsBenchHost";
        RegisterClass(&wc);
        // Created without WS_VISIBLE, so the host and the screen inside it stay hidden.
        m_host = CreateWindowEx(0, u"KinobsBenchHost", u"", WS_POPUP, 0, 0, 240, 320, nullptr, nullptr,
                                nullptr, nullptr);
        m_screen = std::make_unique<ObsScreen>();
        if (!m_screen->Create(IDD_OBS_SCREEN, CWnd::FromHandle(m_host))) {
            error = "the observation screen did not open";
            return;
        }
        // Handles the messages left over from creating the windows, so that they do not fall into
        // the first timed iteration.
        testkit::pump();
    }
    // Also runs after a constructor that stopped early, hence the checks on the screen and the
    // host. The screen goes before its host, and the hook and the link are reset only after the
    // remaining messages have been handled, as those may still reach them. The device is declared
    // first among the private members and is therefore destroyed last.
    ~ScreenRun() {
        if (m_screen && m_screen->GetSafeHwnd())
            m_screen->DestroyWindow();
        if (m_host)
            DestroyWindow(m_host);
        testkit::pump();
        MessageBoxHook() = nullptr;
        ResetLink();
        Work().FreeLists();
        VigilancyEnd();
    }
    ScreenRun(const ScreenRun&) = delete;
    ScreenRun& operator=(const ScreenRun&) = delete;

    // SendMessage returns only when the screen has handled the notification, so an iteration times
    // the whole of that work; PostMessage would time just the queueing.
    void Notify(WPARAM code) { ::SendMessage(m_screen->GetSafeHwnd(), kWmGpsNotify, code, 0); }
    ObsScreen& Screen() { return *m_screen; }

    // Must be checked before Notify or Screen is used, because after an early return there may be
    // no screen object behind them.
    std::string error;

private:
    std::unique_ptr<testkit::TempDevice> m_device;
    HWND m_host = nullptr;
    std::unique_ptr<ObsScreen> m_screen;
};

void BM_PositionWithSurveyLine(benchmark::State& state) {
    ScreenRun run;
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    SurveyLine& line = Settings().line;
    // Starts from default values so that only the fields set here differ, whatever the line held
    // before.
    line = SurveyLine{};
    line.on = true;
    line.start = 901;
    line.end = 902;
    Settings().check.distWarn = 1;
    for (auto _ : state)
        run.Notify(12);
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_PositionWithSurveyLine)->Unit(benchmark::kMicrosecond);

void BM_PositionWithGuidance(benchmark::State& state) {
    ScreenRun run;
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    // The survey line is off so that its computation does not count towards the guidance timing.
    // The target, 902, is one of the two points stored by ScreenRun.
    Settings().line.on = false;
    ::SendMessage(run.Screen().GetSafeHwnd(), kWmGuideNotify, 2, 902);
    for (auto _ : state)
        run.Notify(12);
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(BM_PositionWithGuidance)->Unit(benchmark::kMicrosecond);

// Each registration stores the next point; a run stays under the 500 of a base station.
void BM_RegistrationStored(benchmark::State& state) {
    ScreenRun run;
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    Settings().line.on = false;
    for (auto _ : state)
        run.Notify(321);
    olza::bench::memcpy_ratio(state);
    // The session starts empty, so the stored count must equal the iterations; a refused
    // registration would otherwise pass as a fast one.
    if (Work().ObservationCount() != static_cast<int>(state.iterations()))
        state.SkipWithError("not every registration was stored");
}
// The count is fixed because the framework would otherwise choose its own and could run past the
// limit of one base.
BENCHMARK(BM_RegistrationStored)->Iterations(400)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace olza::kinobs
