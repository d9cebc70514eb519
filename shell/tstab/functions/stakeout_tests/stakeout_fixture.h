#pragma once
// The main program on the total-station tab with the real instrument library and the simulated
// instrument (noise off), the stakeout conditions library in the program folder, and helpers to
// reach the tab's open sub-page, fill its fields and answer its boxes.

#include "shell/tests/e2e/instrument_fixture.h"

#include "shell/tstab/functions/setup_pages.h"
#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/prefstore/prefstore.h"
#include "platform/device/sound.h"
#include "platform/files/registry.h"

#include <cmath>
#include <string>

namespace olza::shell::test {

inline constexpr int kTsTab = 3;
inline constexpr double kSecPerRad = 206264.80624709636;

class StakeoutTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libstakeprefs.so",
                                        bin() / "libstakeprefs.so");
        tstab::ResetSharedState();
        tstab::SetStation(
            {m_world.station_x, m_world.station_y, m_world.station_z, m_world.instrument_height});
        tstab::SetTargetHeight(0.0);
        tstab::SetAveCount(1);
    }

    // Started and connected, the level screen closed with OK once its readings are in (the clock
    // moving only after the instrument has caught up, so a loaded machine cannot outrun it) and
    // the distance-correction screen of the first connection cancelled; then on the tab.
    bool start_on_tab() {
        testkit::on_next_modal([](HWND screen) {
            run_until([&] {
                if (modal_open(screen))
                    testkit::tap(GetDlgItem(screen, IDOK));
                return !modal_open(screen);
            });
            if (modal_open(screen))
                formkit::screen_test::end_if_open(screen);
        });
        testkit::on_next_modal([](HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); });
        const bool ready = start() && strip() != nullptr &&
                           run_until([&] { return IsWindowEnabled(strip_control(kMeasureKey)) != FALSE; });
        testkit::forget_pending_answers();
        if (!ready)
            return false;
        // The air the simulated distances travel through, so that they come back true.
        TSLINKSetCnfFactor(0, m_world.temperature_c);
        TSLINKSetCnfFactor(1, m_world.pressure_hpa);
        select_tab(kTsTab);
        return tab() != nullptr;
    }
    SvyDialog* tab() const { return dynamic_cast<SvyDialog*>(page()); }
    tstab::SetupPages& pages() const { return tab()->setup_pages(); }
    HWND sub() const {
        CWnd* current = tab()->current_sub_page();
        return current != nullptr ? current->m_hWnd : nullptr;
    }
    HWND sub_item(int id) const { return testkit::find_control(sub(), id); }
    void set_text(int id, const char16_t* text) { SetWindowText(sub_item(id), text); }
    void tap_sub(int id) { testkit::tap(sub_item(id)); }
    // Taps the control and answers the box it opens with OK; what the box said.
    Box tap_for_box(int id) {
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        tap_sub(id);
        testkit::forget_pending_answers();
        return seen;
    }
    // "旋回": the library's please-wait screen runs while the instrument turns; the clock goes
    // on inside it until the turn has ended it.
    void turn_page_turn() {
        testkit::on_next_modal([](HWND w) { run_until([&] { return !modal_open(w); }, 20000); });
        tap_sub(1052);
        testkit::forget_pending_answers();
    }
    // A stakeout condition as the conditions library keeps it.
    static void set_condition(int n, DWORD value) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\stakeprefs", 0, nullptr, 0, 0, nullptr, &key,
                       &disposition);
        const std::u16string name = u"Cond" + std::u16string(1, static_cast<char16_t>(u'0' + n));
        RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    // Azimuth from the world's station to a point, whole arc-seconds, and the plan distance.
    double azimuth_to(double x, double y) const {
        double a = std::atan2(y - m_world.station_y, x - m_world.station_x) * kSecPerRad;
        return a < 0 ? a + 1296000.0 : a;
    }
    double distance_to(double x, double y) const {
        return std::hypot(x - m_world.station_x, y - m_world.station_y);
    }
    // Points the telescope at target n and waits until the instrument stands still and the
    // library's reading has settled (the circle may have been set to any value).
    bool aim(int n) {
        if (!m_instrument->aim_at(n))
            return false;
        int last = -2;
        int same = 0;
        return run_until(
            [&] {
                const int reading = TSLINKGetAngleData(1);
                same = reading == last ? same + 1 : 0;
                last = reading;
                return !m_instrument->state().moving && reading != -1 && same >= 40;
            },
            10000);
    }
    // The strip's measure key; true once the page the measurement leads to is current.
    bool measure_until(const std::function<bool()>& done) {
        testkit::tap(strip_control(kMeasureKey));
        return run_until(done, 20000);
    }
    // The text the tab's settings key holds under name; empty when there is none.
    static std::u16string stored_text(const char16_t* name) {
        WCHAR path[MAX_PATH] = {};
        GetJknKey(3, path);
        const std::u16string sub = std::u16string(path) + u"\\TS";
        std::u16string value(64, u'\0');
        HKEY key = nullptr;
        DWORD kind = 0;
        DWORD bytes = static_cast<DWORD>((value.size() - 1) * sizeof(char16_t));
        const bool read = RegOpenKeyEx(HKEY_LOCAL_MACHINE, sub.c_str(), 0, 0, &key) == ERROR_SUCCESS &&
                          RegQueryValueEx(key, name, nullptr, &kind, reinterpret_cast<BYTE*>(value.data()),
                                          &bytes) == ERROR_SUCCESS;
        if (key != nullptr)
            RegCloseKey(key);
        value.resize(read && kind == REG_SZ ? bytes / sizeof(char16_t) : 0);
        while (!value.empty() && value.back() == u'\0')
            value.pop_back();
        return value;
    }
    static bool beeped(int number) {
        for (const SoundEvent& e : sound_log())
            if (e.kind == SoundEvent::Kind::NumberedBeep && e.number == number && e.flag == 0)
                return true;
        return false;
    }
    static std::u16string dms_text(double seconds) {
        const long s = std::lround(seconds);
        char text[32];
        std::snprintf(text, sizeof text, "%ld.%02ld%02ld", s / 3600, s / 60 % 60, s % 60);
        return std::u16string(text, text + std::char_traits<char>::length(text));
    }
    static std::string narrow(const std::u16string& text) {
        std::string out;
        for (char16_t c : text)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    static std::u16string number(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", v);
        return std::u16string(text, text + std::char_traits<char>::length(text));
    }
};

} // namespace olza::shell::test
