// Budgets (release build, 480 x 640 window, 50,000 drawn elements: 25,000 points, 20,000 lines
// and 5,000 polylines, fitted to all): the whole map command (MapWin_DrwAll: fit, fill, every
// element drawn and entered for picking, the selection, the window painted) under 16 ms; a tap
// to the posted pick under 1 ms; a move of the moving marker with its line under 0.2 ms; one
// frame of a pan drag under 2 ms.

#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/window_state.h"

#include "bench/support/memcpy_reference.h"
#include "bench/support/ratio_reporter.h"

#include "platform/files/object_store.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/input.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace geopane;
using olza::testkit::TempDevice;

// Points per grid column, 10 units apart: point n stands at x = n / 158 * 10 and y = n % 158 * 10,
// so n = 159 lands on (10, 10) and n + kSide is the neighbour in x.
constexpr int kSide = 158;
constexpr UINT kPicked = 700;

class Sink : public CWnd {
public:
    // Counts the map's pick commands by the id registered through MapWin_SetPicEvt; the two must
    // stay the same. Returning TRUE marks every command as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) == kPicked)
            ++picks;
        return TRUE;
    }
    int picks = 0;
};

struct MapOnScreen {
    // Declared first so that it is destroyed last, after the app and both windows.
    std::unique_ptr<TempDevice> device;
    std::unique_ptr<CWinApp> app;
    CWnd host;
    Sink sink;

    MapOnScreen() {
        // Has to come before the device is made, or its temporary directory could not follow the
        // variable.
        if (std::filesystem::is_directory("/dev/shm"))
            ::setenv("TMPDIR", "/dev/shm", 1);
        device = std::make_unique<TempDevice>(olza::testkit::DeviceOptions{.manual_clock = false});
        olza::user_reset_for_tests();
        olza::screen_reset_for_tests();
        olza::mfc_detail::register_wnd_class();
        app = std::make_unique<CWinApp>(u"bench");
        host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr, nullptr);
        app->m_pMainWnd = &host;
        sink.CreateEx(0, nullptr, u"sink", WS_CHILD, 0, 0, 1, 1, host.m_hWnd, nullptr);
        MapWin_Crt(&host, 0, 0, 480, 640, 1);
        MapWin_DrwFlg(0);
        std::vector<int32_t> ids;
        {
            // One transaction holds all the puts; it is committed and gone at the end of this
            // block, before build_from_store reads the store.
            olza::ObjectStoreTransaction bulk;
            for (int n = 0; n < 25000; ++n) {
                MapPntRec p{};
                p.number = n + 1;
                p.x = (n / kSide) * 10.0;
                p.y = (n % kSide) * 10.0;
                p.mark = 1 + n % 15;
                p.colour = n % 13;
                int32_t id = -1;
                MapdbPnt_Put(&id, p);
                ids.push_back(id);
            }
            for (int n = 0, lines = 0; n + kSide < 25000 && lines < 20000; ++n, ++lines) {
                int32_t id = -1;
                int32_t other =
                    lines % 2 == 0 && n % kSide + 1 < kSide ? ids[size_t(n + 1)] : ids[size_t(n + kSide)];
                MapdbLin_Put(&id, ids[size_t(n)], other, 0, 1, 1, 0, 0, 0, lines % 13);
            }
            for (int k = 0; k < 5000; ++k) {
                // The modulus, 24,368, leaves room for the farthest vertex: n is at most 24,367,
                // and n + 474 is then 24,841, inside ids. When the starts wrap at k = 4874, n is
                // 2, so they do not fall on the earlier multiples of five.
                int n = (k * 5) % (25000 - 4 * kSide);
                int32_t v[5] = {ids[size_t(n)], ids[size_t(n + kSide)], ids[size_t(n + kSide + 1)],
                                ids[size_t(n + 2 * kSide + 1)], ids[size_t(n + 3 * kSide)]};
                int32_t id = -1;
                MapdbPly_PutAll(&id, 5, v, 0, 1, 1, 0, 0, 0, 9);
            }
            bulk.commit();
        }
        MapWin_DrwFlg(1);
        window_state().points->build_from_store();
        MapWin_EvtWnd(&sink);
        MapWin_SetPicEvt(kPicked, 0, 0, 0x007);
        MapWin_DrwAll();
        // Works off what the set-up posted, so that it does not count towards the first benchmark.
        olza::pump_until_idle();
    }
    ~MapOnScreen() {
        // The map goes first, while its host window and the sink it reports to still exist.
        MapWin_Del();
        sink.DestroyWindow();
        // The app outlives its main window here, so its pointer is cleared before the host goes.
        app->m_pMainWnd = nullptr;
        host.DestroyWindow();
        olza::mfc_delete_temp_maps();
        olza::pump_until_idle();
    }
    // Takes client coordinates of the map window and gives the screen coordinates that the stylus
    // input works in.
    POINT on_screen(int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(window_state().wnd->m_hWnd, &p);
        return p;
    }
};

std::unique_ptr<MapOnScreen> g_map;

// Made once for all benchmarks; main takes its windows down after the last one, while the
// platform's state is whole.
MapOnScreen& map() {
    if (!g_map)
        g_map = std::make_unique<MapOnScreen>();
    return *g_map;
}

// Calling map() ahead of the loop keeps the filling of the store out of the measured time, as in
// the other benchmarks.
void BM_FullRedrawThroughTheWindow(benchmark::State& state) {
    map();
    // Three points and a line selected, as after a pick.
    const int32_t selected[4] = {1, 2, 3, 100000001};
    MapWin_SetSelId(4, selected);
    olza::pump_until_idle();
    // Its goal as a ratio: 16 ms where a memcpy of the screen took 37 µs, some 430 memcpys,
    // each taken in turn with a redraw.
    olza::bench::MemcpyReference memcpy;
    olza::bench::Interleaved paired(state, olza::bench::Clock::thread_cpu);
    for (auto _ : state) {
        if (MapWin_DrwAll() != 0) {
            state.SkipWithError("the map command drew nothing");
            break;
        }
        // Inside the loop on purpose: the window's painting belongs to the budget.
        olza::pump_until_idle();
        paired.run([&] { return memcpy.run(olza::bench::Clock::thread_cpu) >= 0; });
    }
    paired.report(memcpy.name());
    const PickIndex& picks = window_state().wnd->picks();
    // All 25,000 points must be entered, while for lines and polylines one entry is enough. This
    // catches a redraw that is fast because it skipped work.
    if (picks.list(L0Points).size() != 25000 || picks.list(L1Lines).empty() || picks.list(L2PolySegs).empty())
        state.SkipWithError("the redraw did not enter the points, lines and polylines for picking");
    // The map is shared, so the selection is cleared before the next benchmark uses it.
    MapWin_ClrSelId();
    olza::pump_until_idle();
}
BENCHMARK(BM_FullRedrawThroughTheWindow)->Unit(benchmark::kMillisecond);

void BM_TapToPostedPick(benchmark::State& state) {
    MapOnScreen& m = map();
    // Two places far apart in turn: no double tap.
    const POINT a = m.on_screen(150, 200), b = m.on_screen(300, 400);
    int k = 0;
    for (auto _ : state) {
        const POINT p = (k++ % 2) ? a : b;
        olza::input_stylus_down(p.x, p.y);
        olza::input_stylus_up(p.x, p.y);
        // Pumping after each tap delivers the posted command to the sink within the same
        // iteration, so the time runs from tap to pick.
        olza::pump_until_idle();
    }
    if (m.sink.picks < k)
        state.SkipWithError("a tap posted no pick");
}
BENCHMARK(BM_TapToPostedPick)->Unit(benchmark::kMicrosecond);

void BM_MarkerMove(benchmark::State& state) {
    map();
    MapdbMvPnt_Stt(3, 2, 10);
    MapdbMvPnt_Rub(0, 0);
    int k = 0;
    for (auto _ : state) {
        // d runs from 0 to 490 in tens, then starts over: the marker goes from (400, 600) to (890,
        // 1090), within the grid, and each call gives it a new place.
        const double d = (k++ % 50) * 10.0;
        MapdbMvPnt_Mov(400 + d, 600 + d);
    }
    MapdbMvPnt_End();
}
BENCHMARK(BM_MarkerMove)->Unit(benchmark::kMicrosecond);

void BM_PanDragFrame(benchmark::State& state) {
    MapOnScreen& m = map();
    // Detaches the sink for the length of the drag; it is attached again at the end because the
    // map is shared.
    MapWin_EvtWnd(nullptr);
    window_state().wnd->SendMessage(WM_COMMAND, 413, 0);
    const POINT start = m.on_screen(200, 300);
    olza::input_stylus_down(start.x, start.y);
    olza::pump_until_idle();
    int k = 0;
    for (auto _ : state) {
        // The stylus stays down through the whole loop. Offsets run from 10 to 49 across and half
        // that down, so even the first move leaves the starting point and each frame differs from
        // the last.
        const int d = 10 + (k++ % 40);
        olza::input_stylus_move(start.x + d, start.y + d / 2);
        olza::pump_until_idle();
    }
    olza::input_stylus_up(start.x, start.y);
    olza::pump_until_idle();
    window_state().wnd->SendMessage(WM_COMMAND, 413, 0);
    MapWin_EvtWnd(&m.sink);
}
BENCHMARK(BM_PanDragFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    const int status = olza::bench::run_benchmarks(argc, argv);
    // Left to the global's own destructor, the teardown would run after main had returned, among
    // the destruction of other statics.
    g_map.reset();
    return status;
}
