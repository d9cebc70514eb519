#pragma once
// The main program on the total-station tab with the tab tests' fake instrument: the angles,
// distances and status the tab reads are set by the test, and what the tab asked for is read
// back from the fake's state.

#include "shell/tests/shell_fixture.h"
#include "shell/tstab/extlink/ext_link.h"
#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/tests/fixtures/fake_instrument.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <string>

namespace olza::tstab::test {

inline constexpr int kTotalStationTab = 3;

class TsTabTest : public shell::test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libtstabfakets.so",
                                        bin() / "libtstabfakets.so");
        olza_tslink_set_library_names_for_tests(u"tstabfakets", u"tstabfakets");
        m_module = LoadLibrary(u"tstabfakets");
        ASSERT_NE(m_module, nullptr);
        auto state = reinterpret_cast<TstabFakeStateFn>(GetProcAddressA(m_module, "tstabfake_state"));
        ASSERT_NE(state, nullptr);
        m_ts = state();
        *m_ts = TstabFakeState{};
        m_ts->ha = 0;
        m_ts->va = 324000;
        ResetSharedState();
        extlink::ResetCalls();
    }

    void TearDown() override {
        ShellTest::TearDown();
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }

    // Started, with the tab on the total-station page.
    bool start_on_tab() {
        // A stop before gave the proxy its own library names back.
        olza_tslink_set_library_names_for_tests(u"tstabfakets", u"tstabfakets");
        if (!start())
            return false;
        select_tab(kTotalStationTab);
        return svy() != nullptr;
    }
    SvyDialog* svy() const { return dynamic_cast<SvyDialog*>(page()); }
    // An instrument event as the library sends it to the view.
    void event(int code, int data = 0) {
        view()->SendMessage(WM_INSTEVENT, static_cast<WPARAM>(code), data);
        mfc_pump_until_idle();
    }
    // A measured distance: slope, horizontal and vertical, and X, Y, Z from the instrument.
    void measured(int kind, double sd, double hd, double vd, double x, double y, double z) {
        m_ts->dist_kind = kind;
        m_ts->dist[4] = sd;
        m_ts->dist[5] = hd;
        m_ts->dist[6] = vd;
        m_ts->dist[8] = x;
        m_ts->dist[9] = y;
        m_ts->dist[10] = z;
    }
    void tap_item(int id) { testkit::tap(item(id)); }
    // The library's command 28 with queued port changes: the port last asked for is open.
    void make_port_change() {
        m_ts->port_change_queued = 0;
        m_ts->port_open = m_ts->com_init_last;
        if (m_ts->port_steps_length < static_cast<int>(sizeof m_ts->port_steps))
            m_ts->port_steps[m_ts->port_steps_length++] = 'O';
    }
    std::string port_steps() const { return std::string(m_ts->port_steps, m_ts->port_steps_length); }

    HMODULE m_module = nullptr;
    TstabFakeState* m_ts = nullptr;
};

} // namespace olza::tstab::test
