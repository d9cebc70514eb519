#pragma once
// The main program with the simulated instrument in a small world for the measuring pages: a
// wall with reflectorless points, a corner on it, a pillar with a point on its face, and a
// prism. The station and its instrument height are the world's; no noise, target height 0, one
// distance per measurement; distances measured without a prism.

#include "shell/tests/e2e/instrument_fixture.h"

#include "shell/tstab/functions/function_pages.h"
#include "shell/tstab/functions/functions_resource.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "platform/device/sound.h"
#include "platform/user/controls/edit.h"

#include <cmath>
#include <numbers>
#include <string>

namespace olza::tstab::test {

// The wall X = 110 faces the station; the corner is on it. The pillar (radius 0.5) stands
// 30 m north with its centre at (130, 200, 50); the prism stands 20 m east, level.
inline constexpr char kWorld[] = R"(station 100 200 50 1.5
noise 0 0 0
target 1 WALL1 110 195 51 surface
target 2 WALL2 110 205 52 surface
target 3 CORNER 110 210 53 surface
target 4 FACE 129.5 200 51.5 surface
target 5 PRISM 100 220 51.5 prism 0
)";
inline constexpr double kPillarX = 130.0, kPillarY = 200.0, kPillarZ = 50.0, kPillarRadius = 0.5;

class FnTest : public shell::test::InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        tssim::WorldError error;
        auto world = tssim::ParseWorld(kWorld, &error);
        ASSERT_TRUE(world) << error.message;
        m_world = *world;
        m_instrument = std::make_shared<tssim::Instrument>(m_world);
        shell::test::g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
        ResetSharedState();
        RemDialog::ResetKeptOriginHeights();
        XfmObsDialog::ResetKeptOriginHeights();
        SetStation(StationRecord{m_world.station_x, m_world.station_y, m_world.station_z,
                                 m_world.instrument_height});
        SetTargetHeight(0.0);
        SetAveCount(1);
        SetFncAveCount(1);
    }

    // Connected, distances without a prism, and on the tab's function page (0 to 2) when asked.
    bool start_ready(int functionPage = -1) {
        if (functionPage >= 0)
            WriteTsDword(kTsKey, u"Def", static_cast<DWORD>(functionPage) << 16);
        if (!start_connected())
            return false;
        TSLINKSetCnfFactor(0, m_world.temperature_c);
        TSLINKSetCnfFactor(1, m_world.pressure_hpa);
        TSLINKSetMsrMode(2, 1);
        if (functionPage >= 0)
            select_tab(3);
        return true;
    }
    SvyDialog* tab() const { return dynamic_cast<SvyDialog*>(page()); }
    template <typename Page>
    Page* tab_page() const {
        return tab() != nullptr ? dynamic_cast<Page*>(tab()->current_sub_page()) : nullptr;
    }
    template <typename Page>
    Page* menu_page() const {
        return dynamic_cast<Page*>(view()->sub_page());
    }
    // A request of the instrument's functions menu, as the library sends it to the view.
    void menu(int code, int type) {
        view()->SendMessage(WM_INSTFUNC, static_cast<WPARAM>(code), type);
        mfc_pump_until_idle();
    }
    static HWND control(CWnd* page, int id) { return ::GetDlgItem(page->m_hWnd, id); }
    static std::u16string control_text(CWnd* page, int id) { return testkit::text_of(control(page, id)); }

    // The telescope on target n, the readings in once they are reported.
    void aim(int n) {
        ASSERT_TRUE(m_instrument->aim_at(n));
        settle();
    }
    // The telescope on circle readings in degrees.
    void look(double ha, double va) {
        ASSERT_EQ(
            m_instrument->control("look " + std::to_string(ha) + " " + std::to_string(va)).rfind("error", 0),
            std::string::npos);
        settle();
    }
    // Reports of the pointing (the turn settles, reports at 100 ms) all in.
    void settle() { run_for(600); }
    void run_for(int ms) {
        const int steps = ms / 5;
        int n = 0;
        shell::test::run_until([&] { return ++n > steps; });
    }
    // The strip's measure key, until the page has its distance (done).
    bool measure(const std::function<bool()>& done) {
        testkit::tap(strip_control(shell::test::kMeasureKey));
        return shell::test::run_until(done, 20000);
    }
    bool record(const std::function<bool()>& done) {
        testkit::tap(strip_control(shell::test::kRecordKey));
        return shell::test::run_until(done, 20000);
    }
    // Circle readings in degrees of a point seen from the instrument.
    void readings_of(double x, double y, double z, double* ha, double* va) const {
        const double dx = x - m_world.station_x, dy = y - m_world.station_y;
        const double dz = z - (m_world.station_z + m_world.instrument_height);
        *ha = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        if (*ha < 0)
            *ha += 360.0;
        *va = 90.0 - std::atan2(dz, std::hypot(dx, dy)) * 180.0 / std::numbers::pi;
    }
    // The success sounds (the instrument library's sound 1) heard so far.
    static int success_sounds() {
        int n = 0;
        for (const SoundEvent& e : sound_log())
            n += e.kind == SoundEvent::Kind::Wave && e.number == 889 ? 1 : 0;
        return n;
    }
    // The text put into a field as typed.
    static void type_into(HWND field, std::u16string_view text) {
        testkit::tap(field);
        SendMessage(field, EM_SETSEL, 0, -1);
        testkit::type(text);
    }
    static void clear_field(HWND field) { SetWindowText(field, u""); }
};

} // namespace olza::tstab::test
