// The external device on the simulated instrument's serial connector drives olza: the device
// (sim/extdevice) on the instrument's pseudo-terminal, the instrument in the process, the tab
// at the other end of the pass-through port.

#include "shell/tests/e2e/instrument_fixture.h"

#include "shell/tstab/svy_dialog.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "sim/extdevice/ext_device.h"
#include "sim/extdevice/pty_port.h"
#include "sim/instrument/world.h"

#include "platform/testkit/build_paths.h"
#include "platform/testkit/spawn_program.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace olza::shell::test {
namespace {

// One target due north of the station, level with the instrument, 12.3456 m away.
constexpr const char* kWorld = R"(station 0 0 0 1.5 0
noise 0 0 0
serial pty
capabilities 8402296D 00101E00 8 0
target 1 P1 12.3456 0 1.5 prism 0
aim 1
)";

// How the device's own process ended and what it printed.
struct DeviceRun {
    bool ended = false;
    int status = -1;
    std::string output;
};

// olza-extdev on the serial line with the script, the program served meanwhile; killed when it
// has not ended within the limit.
DeviceRun run_device(const std::filesystem::path& folder, const std::string& line,
                     const std::string& script) {
    DeviceRun run;
    const std::filesystem::path script_file = folder / "extdev-script.txt";
    const std::filesystem::path output_file = folder / "extdev-output.txt";
    std::ofstream(script_file) << script;
    const pid_t child =
        testkit::spawn_program({testkit::bin_dir() + "/olza-extdev", "--port", line, "--protocol", "2",
                                "--script", script_file.string(), "--timeout", "20000"},
                               output_file);
    if (child < 0)
        return run;
    run.ended = run_until([&] { return ::waitpid(child, &run.status, WNOHANG) == child; }, 60000);
    if (!run.ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &run.status, 0);
    }
    std::ostringstream text;
    text << std::ifstream(output_file).rdbuf();
    run.output = text.str();
    return run;
}

class ExtDeviceTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        tssim::WorldError error;
        const auto world = tssim::ParseWorld(kWorld, &error);
        ASSERT_TRUE(world) << error.message;
        m_world = *world;
        m_instrument = std::make_shared<tssim::Instrument>(m_world);
        g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
        tstab::SetAveCount(1);
    }

    // Started on the total-station tab with the device on the serial connector; the tab in the
    // device's protocol unless told another.
    bool start_with_device(int protocol, int tab_protocol = -1) {
        tstab::SetProtocol(tab_protocol < 0 ? protocol : tab_protocol);
        if (!start_patiently())
            return false;
        m_port = std::make_unique<extdev::PtyPort>(m_instrument->serial_device());
        EXPECT_TRUE(m_port->ok()) << m_instrument->serial_device();
        m_device =
            std::make_unique<extdev::ExtDevice>(protocol, [this](const std::string& b) { m_port->write(b); });
        return open_tab() && m_port->ok();
    }

    // The total-station tab opened with its pass-through port.
    bool open_tab() {
        TSLINKSetCnfFactor(0, m_world.temperature_c);
        TSLINKSetCnfFactor(1, m_world.pressure_hpa);
        select_tab(3);
        EXPECT_TRUE(run_until([] { return TSLINKGetStatus(4) != 0; }))
            << "the pass-through port did not open";
        return dynamic_cast<SvyDialog*>(page()) != nullptr;
    }

    // Started and connected; the level screen gets OK once its readings are in, however long
    // the simulator takes on a loaded machine, the distance-correction screen is closed.
    bool start_patiently() {
        testkit::on_next_modal([this](HWND screen) {
            run_until([&] {
                testkit::tap(GetDlgItem(screen, IDOK));
                return !modal_open(screen);
            });
            close_level_screen(screen);
        });
        testkit::on_next_modal([](HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); });
        const bool ready = start() && strip() != nullptr &&
                           run_until([&] { return IsWindowEnabled(strip_control(kMeasureKey)) != FALSE; });
        testkit::forget_pending_answers();
        return ready;
    }

    // Serves the program and the device until text arrived at the device.
    bool arrives(const std::string& text) {
        return run_until([&] {
            m_device->on_bytes(m_port->read(0));
            auto& got = m_device->received();
            return std::find(got.begin(), got.end(), text) != got.end();
        });
    }

    std::unique_ptr<extdev::PtyPort> m_port;
    std::unique_ptr<extdev::ExtDevice> m_device;
};

TEST_F(ExtDeviceTest, RoboticDeviceNegotiatesMeasuresAndTurns) {
    ASSERT_TRUE(start_with_device(2));
    ASSERT_TRUE(arrives("NEGOTIATED")) << "greeting NAK, the device's ACK, the negotiation";
    EXPECT_EQ(m_device->received().front(), "NAK");

    ASSERT_TRUE(m_device->send("!AST100"));
    EXPECT_TRUE(arrives("@_NON008")) << "no automatic sighting on this instrument";

    ASSERT_TRUE(m_device->send("$MSR1"));
    EXPECT_TRUE(arrives("@_AVD000000009000000012346"));

    // The library's wait screen stays open while the instrument turns.
    testkit::on_next_modal([](HWND wait) { run_until([&] { return !IsWindowVisible(wait); }); });
    ASSERT_TRUE(m_device->send("$ROL0204500000900000"));
    EXPECT_TRUE(run_until([] { return std::abs(TSLINKGetAngleData(1) - 162000) <= 1; }))
        << "turned to 45 degrees: " << TSLINKGetAngleData(1);
    ASSERT_TRUE(m_device->send("!MSGRobot 1"));
    EXPECT_TRUE(run_until([] { return std::u16string(tstab::GetExtDeviceName()) == u"Robot 1"; }));
    testkit::save_screenshot("extlink_tab_with_device");
}

// The robotic protocol chosen on the tab's settings page with the device attached: the save
// reopens the port, and the device is greeted once, on the reopened port, answers, and the keys
// are negotiated there.
TEST_F(ExtDeviceTest, RoboticProtocolSavedOnTheSettingsPageGreetsTheDeviceOnce) {
    ASSERT_TRUE(start_with_device(2, 0));
    auto* tab = dynamic_cast<SvyDialog*>(page());
    testkit::tap(GetDlgItem(tab->m_hWnd, kFunctionButton1 + 2)); // "設定"
    CWnd* settings = tab->current_sub_page();
    ASSERT_TRUE(settings != nullptr && settings->m_hWnd != nullptr);
    testkit::tap(GetDlgItem(settings->m_hWnd, IDC_TS_MODE2));
    testkit::tap(GetDlgItem(settings->m_hWnd, IDC_TS_PROTOCOL2));
    testkit::tap(GetDlgItem(settings->m_hWnd, IDC_TS_FUNC4)); // "登録"
    ASSERT_EQ(settings->m_hWnd, nullptr);
    ASSERT_TRUE(arrives("NEGOTIATED")) << "the greeting, the device's ACK, the negotiation";
    EXPECT_EQ(std::count(m_device->received().begin(), m_device->received().end(), "NAK"), 1);
    ASSERT_TRUE(m_device->send("!AST100"));
    EXPECT_TRUE(arrives("@_NON008"));
}

TEST_F(ExtDeviceTest, FirstProtocolDistanceOutput) {
    ASSERT_TRUE(start_with_device(1));
    ASSERT_TRUE(m_device->send("$DON"));
    ASSERT_TRUE(arrives("ACK"));
    ASSERT_TRUE(m_device->send("$MSR"));
    EXPECT_TRUE(arrives(" SD:000123460"));
    m_device->received().clear();
    ASSERT_TRUE(m_device->send("$DNX"));
    ASSERT_TRUE(m_device->send("$MSR"));
    EXPECT_TRUE(run_until([&] {
        m_device->on_bytes(m_port->read(0));
        for (const std::string& t : m_device->received())
            if (t.starts_with(" SD:000123460 HA") && t.ends_with("009000000"))
                return true;
        return false;
    })) << "distance and angles";
}

TEST_F(ExtDeviceTest, PlainItemInputThroughDialog215) {
    ASSERT_TRUE(start_with_device(0));
    ASSERT_TRUE(m_device->send("#A1Count     AI5 00"));
    ASSERT_TRUE(run_until([&] {
        m_device->on_bytes(m_port->read(0));
        return !tstab::ExtItemsRecord().items.empty();
    }));
    testkit::on_next_modal([](HWND dialog) {
        EXPECT_EQ(testkit::text_of(dialog), u"外部項目入力");
        testkit::type(u"123");
        testkit::save_screenshot("extlink_item_dialog");
        testkit::tap(GetDlgItem(dialog, IDOK));
    });
    page()->SendMessage(WM_TSPAGE, 215, 0);
    EXPECT_TRUE(arrives("#BA  123&"));
}

// The device as its own process, run by a line script: the greeting answered and the keys
// negotiated, a query and a measurement answered, the instrument turned and its end reported.
// (Bytes that arrive while the library's wait screen is open are dropped: the script sends
// nothing during the turn.)
TEST_F(ExtDeviceTest, DeviceProcessDrivesTheInstrumentByScript) {
    tstab::SetProtocol(2);
    ASSERT_TRUE(start_patiently());
    ASSERT_TRUE(open_tab());
    testkit::on_next_modal([](HWND wait) { run_until([&] { return !IsWindowVisible(wait); }); });
    const DeviceRun run = run_device(outside(), m_instrument->serial_device(),
                                     "expect NEGOTIATED\n"
                                     "send !AST100\n"
                                     "expect @_NON008\n"
                                     "send $MSR1\n"
                                     "expect @_AVD000000009000000012346\n"
                                     "send $ROL0204500000900000\n"
                                     "expect @_STS004\n");
    ASSERT_TRUE(run.ended) << "olza-extdev did not end:\n" << run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << ":\n" << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
    // Each "expect" took its text in turn (the exit status says so); they were printed.
    for (const char* text :
         {"< NEGOTIATED\n", "< @_NON008\n", "< @_AVD000000009000000012346\n", "< @_STS004\n"})
        EXPECT_NE(run.output.find(text), std::string::npos) << text << " in:\n" << run.output;
    EXPECT_TRUE(run_until([] { return std::abs(TSLINKGetAngleData(1) - 162000) <= 1; }))
        << "turned to 45 degrees: " << TSLINKGetAngleData(1);
    testkit::save_screenshot("extlink_device_process");
}

} // namespace
} // namespace olza::shell::test
