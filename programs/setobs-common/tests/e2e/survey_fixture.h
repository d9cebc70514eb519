#pragma once
// What the surveyor's end-to-end tests of both programs share: the main program connected to the
// simulated instrument (noise off) over a world of prism marks, the instrument set up on a mark
// and readings in degrees; the wait screens and the kill-and-restart steps are KillRestartTest's.

#include "shell/tests/e2e/kill_restart.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "outside/linkhost/delivery_wait.h"
#include "platform/kernel/utf.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace olza::setobs {

struct SurveyMark {
    int no;
    double x, y, z;
};

class SurveyTest : public shell::test::KillRestartTest {
protected:
    static constexpr double kRho = 180.0 / std::numbers::pi;
    static constexpr double kHeight = 1.5;

    // The program library linked into the device, the menu written, the marks (prisms kHeight
    // above them) in the world and the instrument on mark `at`, aimed at `aim`.
    void SetUpSurvey(const char* library, const char* menu, std::span<const SurveyMark> marks,
                     const SurveyMark& at, int aim) {
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / library, bin() / library);
        write_host(root() / "Disk/olzadata/olza.ini", std::string("[Page]\r\nMax=1\r\n[Menu]\r\n") + menu);
        tssim::World world = m_world;
        world.targets.clear();
        for (const SurveyMark& m : marks)
            world.targets.push_back(
                {m.no, "M" + std::to_string(m.no), m.x, m.y, m.z + kHeight, tssim::Target::Prism, 0, 0});
        world.aim = aim;
        SetStation(world, at);
        m_world = world;
        linkhost::set_local_instrument(nullptr);
        m_instrument = std::make_shared<tssim::Instrument>(world);
        shell::test::g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
    }
    static void SetStation(tssim::World& w, const SurveyMark& m) {
        w.station_x = m.x;
        w.station_y = m.y;
        w.station_z = m.z;
        w.instrument_height = kHeight;
        w.zero_azimuth_deg = 0;
    }
    // The instrument carried to the mark and set up there.
    void CarryTo(const SurveyMark& m) {
        SetStation(m_world, m);
        const std::string said = shell::test::g_instrument->control(
            "station " + std::to_string(m.x) + " " + std::to_string(m.y) + " " + std::to_string(m.z) + " " +
            std::to_string(kHeight) + " 0");
        ASSERT_EQ(said, "ok");
        shell::test::run_for(200);
    }
    static double Azimuth(const SurveyMark& from, const SurveyMark& to) {
        return std::atan2(to.y - from.y, to.x - from.x) * kRho;
    }
    static double DmsDegrees(double dms) {
        const double d = std::floor(dms + 1e-9);
        const double m = std::floor((dms - d) * 100 + 1e-7);
        return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
    }

    static std::string Said(const std::vector<std::u16string>& boxes) {
        std::string out;
        for (const std::u16string& b : boxes)
            out += to_utf8(b) + "\n";
        return out;
    }
};

} // namespace olza::setobs
