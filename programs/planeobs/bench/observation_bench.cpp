// Goal: a measured target stored within 5 ms, from the instrument's distance report (event 22)
// to the record in the work record and its copy in the safety log. The program runs headless in
// a host window on a fresh device (on tmpfs where the machine has one), its observation screen
// on the instrument fake of the total-station tab's tests; the record key (event 41) and the
// point number of each target are given untimed, the distance report and what the screen does
// with it are timed.

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/tests/stored_records.h"

#include "common/program_contract.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/bench/bench_boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/utf.h"
#include "platform/kernel/module.h"
#include "platform/kernel/time.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"
#include "shell/tstab/tests/fixtures/fake_instrument.h"

#include "bench/support/ratios.h"
#include "platform/files/device_root.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace olza::planeobs;
using olza::formkit::screen_test::enter_text;
using olza::testkit::find_control;

constexpr double kDistance = 123.456;

std::u16string Number(int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

HWND Item(int id) {
    return find_control(nullptr, id);
}

bool Shown(int id) {
    HWND c = Item(id);
    return c != nullptr && IsWindowVisible(c);
}

// The program started on a fresh device with the fake bound behind the instrument proxy, up to
// its observation screen at a stored station; all undone when it goes. `error` says what failed.
class ObservationRun {
public:
    ObservationRun() {
        if (std::filesystem::is_directory("/dev/shm"))
            ::setenv("TMPDIR", "/dev/shm", 1);
        m_device = std::make_unique<olza::testkit::TempDevice>();
        olza_tslink_set_library_names_for_tests(u"tstabfakets", u"tstabfakets");
        m_fake = LoadLibrary(u"tstabfakets");
        auto state_fn = m_fake != nullptr
                            ? reinterpret_cast<TstabFakeStateFn>(GetProcAddressA(m_fake, "tstabfake_state"))
                            : nullptr;
        if (state_fn == nullptr) {
            error = "the fake instrument was not found";
            return;
        }
        m_ts = state_fn();
        *m_ts = TstabFakeState{};
        m_ts->link_kind = 1;
        m_ts->va = 88 * 3600; // the direct face
        m_ts->dist_kind = 1;
        m_ts->dist[4] = kDistance;
        JKJknInit();
        if (JZaInit() != 0 || JYaInit() != 0 || JDbInit() != 0) {
            error = "the stores did not open";
            return;
        }
        if (TSLINKInit(nullptr) != 0) {
            error = "the proxy did not bind the fake";
            return;
        }
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"PlaneObsBenchHost";
        RegisterClass(&wc);
        m_host = CreateWindowEx(0, u"PlaneObsBenchHost", u"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
        m_module = LoadLibrary(u"planeobs");
        if (m_module == nullptr) {
            error = "the program library did not load";
            return;
        }
        auto init = reinterpret_cast<JAppInitFn>(GetProcAddress(m_module, u"JAppInit"));
        m_event = reinterpret_cast<JAppEventFn>(GetProcAddress(m_module, u"JAppEvent"));
        m_exit = reinterpret_cast<JAppExitFn>(GetProcAddress(m_module, u"JAppExit"));
        if (init == nullptr || m_event == nullptr || m_exit == nullptr ||
            init(m_host, 31, u"平面観測", 0) != 0) {
            error = "the program did not start";
            return;
        }
        m_started = true;
        olza::testkit::pump();
        enter_text(Item(IDC_WORK_NAME), u"BENCH");
        olza::testkit::tap(Item(IDC_TO_OBSERVATION));
        if (Item(IDC_STATION_NO) == nullptr) {
            error = "the station screen did not open";
            return;
        }
        enter_text(Item(IDC_SCALE), u"1.0");
        enter_text(Item(IDC_STATION_NO), u"1");
        enter_text(Item(IDC_INSTRUMENT_HEIGHT), u"1.5");
        olza::testkit::tap(Item(IDC_BUTTON5));
        if (Item(IDC_HA) == nullptr) {
            error = "the observation screen did not open";
            return;
        }
        // The backsight, without a distance.
        if (!Record(2, false)) {
            error = "the backsight was not stored";
            return;
        }
    }
    ~ObservationRun() {
        if (m_started)
            m_exit();
        if (m_module != nullptr)
            FreeLibrary(m_module);
        if (m_host != nullptr)
            DestroyWindow(m_host);
        olza::testkit::pump();
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        if (m_fake != nullptr)
            FreeLibrary(m_fake);
    }
    ObservationRun(const ObservationRun&) = delete;
    ObservationRun& operator=(const ObservationRun&) = delete;

    // Aimed at a direction of its own (the screen asks before storing a target where the last
    // one was), the point number typed, distances asked for or not, and the record key pressed.
    void Prepare(int point, bool distance) {
        m_ts->ha = (point * 97 * 60) % 1296000;
        enter_text(Item(IDC_POINT_NO), Number(point));
        if (Shown(IDC_MEASURE_DISTANCE) &&
            (IsDlgButtonChecked(GetParent(Item(IDC_MEASURE_DISTANCE)), IDC_MEASURE_DISTANCE) ==
             BST_CHECKED) != distance)
            olza::testkit::tap(Item(IDC_MEASURE_DISTANCE));
        m_event(41, 0);
        olza::testkit::pump();
    }
    // Distance reports until one is left to come (the screen asks for two when it shows the
    // second distance).
    void ReportAllButLast() {
        if (Shown(IDC_SD2)) {
            m_event(22, 0);
            olza::testkit::pump();
        }
    }
    // The last distance report and all it sets off.
    void ReportLast() {
        m_event(22, 0);
        olza::testkit::pump();
    }
    // TSLINKStartDist calls so far.
    int DistancesStarted() const { return m_ts->start_dist; }
    bool Record(int point, bool distance) {
        const size_t before = StoredObservations().size();
        Prepare(point, distance);
        if (distance) {
            ReportAllButLast();
            ReportLast();
        }
        return StoredObservations().size() == before + 1;
    }

    std::string error;

private:
    std::unique_ptr<olza::testkit::TempDevice> m_device;
    HMODULE m_fake = nullptr;
    TstabFakeState* m_ts = nullptr;
    HWND m_host = nullptr;
    HMODULE m_module = nullptr;
    JAppEventFn m_event = nullptr;
    JAppExitFn m_exit = nullptr;
    bool m_started = false;
};

// The records in the safety log of program 31, with their kinds.
std::vector<std::vector<uint8_t>> SafetyLog() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::vector<std::vector<uint8_t>> out;
    if (VigilancyReadInit(2000, 1, 1, 0, 0, static_cast<uint16_t>(now.wYear + 1), 1, 1, 0, 0, 31) != 0)
        return out;
    uint16_t y = 0;
    uint8_t mo = 0, d = 0, h = 0, mi = 0;
    uint8_t buffer[256];
    for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;)
        out.emplace_back(buffer, buffer + size);
    return out;
}

void BM_DistanceReportToStoredRecord(benchmark::State& state) {
    pointstore_bench::shown_boxes().clear();
    ObservationRun run;
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    int point = 3;
    int64_t measured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int started = run.DistancesStarted();
        run.Prepare(point++, true);
        if (run.DistancesStarted() == started) {
            state.SkipWithError("the record key stored without waiting for a distance");
            break;
        }
        run.ReportAllButLast();
        state.ResumeTiming();
        run.ReportLast();
        ++measured;
    }
    olza::bench::read_ratio(state, olza::device_root());
    // Every report stored a measured target, and the safety log holds a copy of each.
    const std::vector<ObservationRecord> stored = StoredObservations();
    const auto safety = SafetyLog();
    if (static_cast<int64_t>(stored.size()) != measured + 1) {
        state.SkipWithError("not every distance report stored its target");
        return;
    }
    const ObservationRecord& last = stored.back();
    if (last.kind != kKindTarget || last.distanceFlag != 1 || last.sd1 != kDistance ||
        last.pointNo != point - 1) {
        state.SkipWithError("the last target was not stored with its distance");
        return;
    }
    // The copy is the record's first 80 bytes and 16 reserved zero bytes.
    if (safety.size() != stored.size() + 1 || safety.back().size() != static_cast<size_t>(kRecordSize) ||
        std::memcmp(safety.back().data(), &last, 80) != 0) {
        state.SkipWithError("the safety log does not hold a copy of every stored record");
        return;
    }
    if (!pointstore_bench::shown_boxes().empty()) {
        static std::string text;
        text = "a message box was raised: " + olza::to_utf8(pointstore_bench::shown_boxes().front());
        state.SkipWithError(text.c_str());
    }
}
// The station holds 300 observations at most; the backsight takes one.
BENCHMARK(BM_DistanceReportToStoredRecord)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
