#pragma once
// A survey program inside the main program, as the programs' end-to-end tests drive it: its
// library linked into the device and its menu written, the simulated instrument rebuilt over
// the test's world, the level screen given the time a loaded machine needs, a control of the
// program's screen found by the screen's title, taps with their boxes answered, known points
// listed, a target recorded with the strip's record key, and the shell's recalculation of every
// work record.

#include "shell/tests/e2e/kill_restart.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace olza::shell::test {

// A control of the visible window titled `title` (the main program's own windows use the same ids).
inline HWND program_control(std::u16string_view title, int id) {
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && testkit::text_of(w) == title)
            if (HWND c = testkit::find_control(w, id))
                return c;
    return nullptr;
}

// Makes the answer to one modal screen; the answer notes what it saw in the shared list.
using Answerer = std::function<std::function<void(HWND)>(std::shared_ptr<std::vector<std::u16string>>)>;

// Notes a box's text and answers it with its OK (of OK or OK/Cancel).
inline std::function<void(HWND)> answer_ok(std::shared_ptr<std::vector<std::u16string>> seen) {
    return [seen](HWND box) {
        seen->push_back(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        for (int id : {IDC_TMB_OK, IDC_TMB_OC_OK})
            if (HWND b = GetDlgItem(box, id); b != nullptr && IsWindowVisible(b)) {
                testkit::tap(b);
                break;
            }
        formkit::screen_test::end_if_open(box);
    };
}

// Taps the control with the next `boxes` modal screens answered by `answer`; what they noted.
inline std::vector<std::u16string> tap_answering(HWND control, int boxes, const Answerer& answer) {
    auto seen = std::make_shared<std::vector<std::u16string>>();
    for (int i = 0; i < boxes; ++i)
        testkit::on_next_modal(answer(seen));
    testkit::tap(control);
    run_until([] { return false; }, 30);
    testkit::forget_pending_answers();
    return *seen;
}

// Known points of the coordinate list: number, X, Y, Z.
inline void add_known_points(std::initializer_list<std::tuple<int, double, double, double>> points) {
    for (auto [no, x, y, z] : points) {
        const int record = JZaAppendNoName(no, u"");
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
        ASSERT_EQ(JZaPutZ(record, z), 0);
    }
}

class ProgramSurveyTest : public KillRestartTest {
protected:
    // The program's library linked into the device's program folder, and a menu of one page.
    void install_program(const char* library, const std::string& menu) {
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / library, bin() / library);
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n" + menu);
    }

    // The instrument 1.5 m above station 1 at the origin (Z 10), aimed at backsight 2 (a prism
    // 100 m along X at Z 11.5); the other targets after it.
    static tssim::World station_one_world(tssim::World world, double zero_azimuth_deg,
                                          std::initializer_list<tssim::Target> others) {
        world.station_x = 0;
        world.station_y = 0;
        world.station_z = 10.0;
        world.instrument_height = 1.5;
        world.zero_azimuth_deg = zero_azimuth_deg;
        world.targets = {{2, "BS", 100.0, 0.0, 11.5, tssim::Target::Prism, 0, 0}};
        world.targets.insert(world.targets.end(), others);
        world.aim = 2;
        return world;
    }

    // The simulated instrument made anew over `world`, which becomes the test's world.
    void use_world(const tssim::World& world) {
        m_world = world;
        linkhost::set_local_instrument(nullptr);
        m_instrument = std::make_shared<tssim::Instrument>(world);
        g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
    }

    // Started and connected as start_connected does, but the level screen is given the time a
    // loaded machine needs: OK is tapped again after each wait for the tilt readings.
    bool start_connected_patiently() {
        testkit::on_next_modal([](HWND screen) {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (modal_open(screen) && std::chrono::steady_clock::now() < give_up) {
                testkit::tap(GetDlgItem(screen, IDOK));
                if (modal_open(screen))
                    run_until([] { return false; }, 40);
            }
            formkit::screen_test::end_if_open(screen);
        });
        testkit::on_next_modal([](HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); });
        const bool ready =
            start() && strip() != nullptr &&
            run_until([&] { return IsWindowEnabled(strip_control(kMeasureKey)) != FALSE; }, 60000);
        testkit::forget_pending_answers();
        return ready;
    }

    // Aims at the target, lets half a second of the instrument's time pass for its reports of
    // the new direction, and presses the strip's record key; true once `done` holds.
    bool aim_and_record(int target, const std::function<bool()>& done) {
        if (!g_instrument->aim_at(target))
            return false;
        const uint64_t settled = clock_now_ms() + 500;
        run_until([&] { return clock_now_ms() >= settled; }, 60000);
        testkit::tap(strip_control(kRecordKey));
        return run_until(done, 60000);
    }

    // The shell's recalculation of every work record from the work-record tab, with the check
    // of changed points off; its progress screen saved as `screenshot` and run to its end.
    void recalculate_every_work_record(std::string screenshot) {
        SetIntJkn(u"ZhyChk", 0);
        select_tab(1);
        testkit::tap(item(IDC_DAT_ALL));
        formkit::screen_test::answer_box(IDC_TMB_OC_OK);
        formkit::screen_test::next_screen([screenshot](HWND screen) {
            testkit::save_screenshot(screenshot);
            for (int i = 0; i < 200 && modal_open(screen); ++i)
                testkit::advance(5);
        });
        testkit::tap(item(IDC_DAT_CALC));
        testkit::forget_pending_answers();
    }
};

} // namespace olza::shell::test
