#pragma once
// The fixed-point program inside the main program on the simulated instrument (noise off) and
// the manual clock, on 2024-10-15: station 1 at the origin (ground 10 m, instrument 1.5 m above
// it), benchmark 9, backsight 2 due north and check points 3 to 7 around it, every prism 1.3 m
// above its mark. Screens found by their titles, boxes answered with their affirmative button.

#include "programs/fixobs/fixobs_resource.h"

#include "shell/tests/e2e/kill_restart.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace olza::fixobs {

inline constexpr double kBenchmark = 8.0;
inline constexpr double kTargetHeight = 1.3;

class FixObsSurveyor : public shell::test::KillRestartTest {
protected:
    void SetUp() override {
        KillRestartTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libfixobs.so",
                                        bin() / "libfixobs.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=360\r\n");
        SYSTEMTIME day{};
        day.wYear = 2024;
        day.wMonth = 10;
        day.wDay = 15;
        day.wHour = 12;
        clock_set_wall(day);
        tssim::World world = m_world;
        world.station_x = 0;
        world.station_y = 0;
        world.station_z = 10.0;
        world.instrument_height = 1.5;
        world.zero_azimuth_deg = 0;
        const double h = kTargetHeight;
        world.targets = {{9, "BM", 30.0, 40.0, kBenchmark + h, tssim::Target::Prism, 0, 0},
                         {2, "BS", 100.0, 0.0, 10.0 + h, tssim::Target::Prism, 0, 0},
                         {3, "P3", 50.0, 50.0, 10.5 + h, tssim::Target::Prism, 0, 0},
                         {4, "P4", -30.0, 60.0, 9.8 + h, tssim::Target::Prism, 0, 0},
                         {5, "P5", 60.0, -40.0, 10.2 + h, tssim::Target::Prism, 0, 0},
                         {6, "P6", -50.0, -50.0, 11.0 + h, tssim::Target::Prism, 0, 0},
                         {7, "P7", -80.0, 10.0, 10.0 + h, tssim::Target::Prism, 0, 0}};
        world.aim = 9;
        m_world = world;
        linkhost::set_local_instrument(nullptr);
        m_instrument = std::make_shared<tssim::Instrument>(world);
        shell::test::g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
    }

    // A control of the program's screen titled `title` in its 1006.
    static HWND Find(const char16_t* title, int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w) == u"定点観測")
                if (HWND t = testkit::find_control(w, IDC_FIX_TITLE);
                    t != nullptr && testkit::text_of(t) == title)
                    return testkit::find_control(w, id);
        return nullptr;
    }
    static HWND Menu(int id) { return Find(u"定点観測", id); }
    static HWND Station(int id) { return Find(u"基準座標観測", id); }
    static HWND Benchmark(int id) { return Find(u"ベンチマーク観測", id); }

    // Taps and answers every box on the way with its affirmative button; their texts.
    static std::vector<std::u16string> TapNoting(HWND control) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < 3; ++i)
            testkit::on_next_modal(shell::test::answer_affirmative(seen));
        testkit::tap(control);
        shell::test::run_until([] { return false; }, 30);
        testkit::forget_pending_answers();
        return *seen;
    }
};

} // namespace olza::fixobs
