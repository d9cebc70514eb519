// The satellite dialog's refresh: a sky-plot repaint with 40 satellites, and a 40-row list update
// that moves satellites in and out while keeping the selected one.
#include "libs/gnsslink/face/sat_dialogs.h"
#include "libs/gnsslink/face/sky_plot.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/ui.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace olza::gnss;

// Ids run from 1 to 75 and wrap around; those above 51 become GLONASS numbers counted from 1, so
// id 52 is number 1. With 40 satellites, shift 0 gives ids 1 to 40 and shift 1 gives 2 to 41.
std::vector<SatelliteRecord> sky(int count, int shift) {
    std::vector<SatelliteRecord> sats;
    for (int i = 0; i < count; ++i) {
        SatelliteRecord r;
        r.id = 1 + (i + shift) % 75;
        r.system = r.id > 51 ? kGlonass : kGps;
        r.number = r.id > 51 ? r.id - 51 : r.id;
        r.azimuth = (i * 37 + shift) % 360;
        r.elevation = (i * 13) % 90;
        r.signal = {40.0 + i % 7, i % 2 ? 30.0 : 0.0, 0, 0};
        r.flag = 1;
        sats.push_back(r);
    }
    return sats;
}

// The satellite dialog shown on a fresh screen; torn down at the end.
class Session {
public:
    // The device is made first and both resets run before the dialog exists, so no window or
    // screen content of an earlier session is carried into this one.
    Session() : m_device(std::make_unique<olza::testkit::TempDevice>()) {
        olza::user_reset_for_tests();
        olza::screen_reset_for_tests();
        m_dialog = std::make_unique<SatInfoDialog>();
        m_ok = m_dialog->Create(IDD_SAT_INFO_ID, nullptr) != 0;
        if (m_ok)
            m_dialog->ShowWindow(SW_SHOW);
        // Handles the messages waiting after creation and show, so that they do not fall into the
        // timed loop.
        olza::testkit::pump();
    }
    // The window goes first, then its object, and only then is the window system reset. The device
    // is destroyed after this body, so it is still there during all of these steps.
    ~Session() {
        if (m_dialog->GetSafeHwnd() != nullptr)
            m_dialog->DestroyWindow();
        m_dialog.reset();
        olza::user_reset_for_tests();
    }
    bool ok() const { return m_ok; }
    SatInfoDialog& dialog() { return *m_dialog; }

private:
    static constexpr UINT IDD_SAT_INFO_ID = 462;
    std::unique_ptr<olza::testkit::TempDevice> m_device;
    std::unique_ptr<SatInfoDialog> m_dialog;
    bool m_ok = false;
};

// The setup and the check of the entries stay outside the loop. What is timed is one paint
// together with getting and releasing its device context.
void SkyPlotRepaint40(benchmark::State& state) {
    Session session;
    if (!session.ok()) {
        state.SkipWithError("the satellite dialog could not be made");
        return;
    }
    SkyPlot& plot = session.dialog().Plot();
    // Without this check a plot that took no satellites would give a fast but meaningless time.
    plot.UpdateEntries(sky(40, 0));
    if (plot.Entries().size() != 40) {
        state.SkipWithError("the plot has not got its 40 satellites");
        return;
    }
    HWND window = plot.GetSafeHwnd();
    for (auto _ : state) {
        HDC dc = GetDC(window);
        plot.PaintSkyPlot(dc);
        ReleaseDC(window, dc);
    }
    olza::bench::memcpy_ratio(state);
}
BENCHMARK(SkyPlotRepaint40)->Unit(benchmark::kMicrosecond);

// Key 20 is in both skies, so the selection can survive every update. Only ids 1 and 41 come and
// go.
void SatelliteList40KeepsSelection(benchmark::State& state) {
    Session session;
    if (!session.ok()) {
        state.SkipWithError("the satellite dialog could not be made");
        return;
    }
    CListCtrl& list = session.dialog().List();
    UpdateSatelliteList(list, sky(40, 0));
    SelectKey(list, 20);
    const std::vector<SatelliteRecord> skies[2] = {sky(40, 0), sky(40, 1)}; // one in, one out
    int turn = 0;
    // The lowest bit of turn alternates the two skies. The first pass repeats the sky already in
    // the list; each later one takes one satellite out and puts one in.
    for (auto _ : state)
        UpdateSatelliteList(list, skies[turn++ & 1]);
    olza::bench::memcpy_ratio(state);
    // Checked once after the loop, so the check costs no measured time but still rejects a run
    // whose updates lost rows or the selection.
    if (list.GetItemCount() != 40 || SelectedKey(list) != 20)
        state.SkipWithError("the list lost its rows or its selection");
}
BENCHMARK(SatelliteList40KeepsSelection)->Unit(benchmark::kMicrosecond);

} // namespace
