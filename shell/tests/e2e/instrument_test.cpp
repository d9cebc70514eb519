// The main program with the real instrument library behind the proxy and the simulated
// instrument in the process ("LL Local"), headless on the manual clock: the strip and its
// connection, the measure key measuring a target, a program whose library is missing, every
// tab with the strip, and the exit command ending it all with the settings file written and no
// thread of the library left.

#include "shell/tests/e2e/instrument_fixture.h"

#include "platform/device/sip.h"
#include "platform/files/device_root.h"
#include "platform/kernel/utf.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace olza::shell::test {
namespace {

TEST_F(InstrumentTest, StripConnectsAndItsMeasureKeyMeasuresTargetOne) {
    ASSERT_TRUE(start_connected());
    EXPECT_NE(testkit::text_of(strip_control(kStatusLine)).find(u"HA:"), std::u16string::npos);
    TSLINKSetCnfFactor(0, m_world.temperature_c);
    TSLINKSetCnfFactor(1, m_world.pressure_hpa);

    // The key sends event 40 to the program menu, which starts the distance.
    testkit::tap(strip_control(kMeasureKey));
    const tssim::Target* target = m_world.target(1);
    ASSERT_NE(target, nullptr);
    const double dx = target->x - m_world.station_x, dy = target->y - m_world.station_y;
    const double dz = target->z - (m_world.station_z + m_world.instrument_height);
    const double slope = std::sqrt(dx * dx + dy * dy + dz * dz);
    ASSERT_TRUE(run_until([&] { return std::abs(TSLINKGetDistData(4) - slope) < 0.001; }))
        << "measured " << TSLINKGetDistData(4) << ", target 1 is at " << slope;
    EXPECT_NEAR(TSLINKGetDistData(5), std::hypot(dx, dy), 0.001);
    EXPECT_NEAR(TSLINKGetDistData(6), dz, 0.001);
    testkit::save_screenshot("shell_instrument_measured");
}

TEST_F(InstrumentTest, ClockStepsWaitForARepliesStillOnTheirWay) {
    // The machine leaves the link's callback thread unscheduled for longer than the library waits
    // for a reply on the clock; the steps of the clock wait for what the instrument has already
    // given, so the measurement ends as on an idle machine, with no box.
    ASSERT_TRUE(start_connected());
    TSLINKSetCnfFactor(0, m_world.temperature_c);
    TSLINKSetCnfFactor(1, m_world.pressure_hpa);
    const tssim::Target* target = m_world.target(1);
    ASSERT_NE(target, nullptr);
    const double slope = std::hypot(target->x - m_world.station_x, target->y - m_world.station_y,
                                    target->z - (m_world.station_z + m_world.instrument_height));
    auto box = std::make_shared<std::u16string>();
    testkit::on_next_modal([box](HWND b) {
        *box = u"box:";
        for (HWND c = GetWindow(b, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
            *box += u" " + testkit::text_of(c);
        EndDialog(b, IDOK);
    });
    linkhost::hold_callbacks(3000);
    testkit::tap(strip_control(kMeasureKey));
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::abs(TSLINKGetDistData(4) - slope) >= 0.001 && box->empty() &&
           std::chrono::steady_clock::now() < give_up)
        testkit::advance(5);
    testkit::forget_pending_answers();
    EXPECT_NEAR(TSLINKGetDistData(4), slope, 0.001);
    EXPECT_EQ(to_utf8(*box), "");
}

TEST_F(InstrumentTest, MissingOutsideLibraryIsReportedWhileConnected) {
    ASSERT_TRUE(start_connected());
    // The check calculation's library is an outside one this device does not have.
    m_app->table().SetMenuCell(1, 1, 132);
    page()->Invalidate();
    mfc_pump_until_idle();
    EXPECT_EQ(text(IDC_PRG_BUTTON1), u"チェック計算");
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    testkit::tap(item(IDC_PRG_BUTTON1));
    EXPECT_EQ(seen.caption, u"プログラム起動 (126)");
    EXPECT_EQ(seen.cut, std::vector<std::string>{}) << "the box shows its caption whole";
    EXPECT_FALSE(m_app->host().loaded());
    EXPECT_NE(strip(), nullptr) << "the instrument stays connected";
}

TEST_F(InstrumentTest, EveryTabWithTheStrip) {
    ASSERT_TRUE(start_connected());
    const char* names[] = {"program_menu", "work_records", "utilities", "total_station"};
    for (int tab = 0; tab < 4; ++tab) {
        select_tab(tab);
        run_until([] { return false; }, 50);
        EXPECT_TRUE(IsWindowVisible(strip()));
        // Every control of the page stands above the strip, where a tap reaches it.
        RECT bar{};
        GetWindowRect(strip(), &bar);
        if (tab < 3)
            for (HWND child = GetWindow(page()->m_hWnd, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                RECT r{};
                GetWindowRect(child, &r);
                EXPECT_LE(r.bottom, bar.top) << names[tab] << " control " << GetDlgCtrlID(child);
            }
        testkit::save_screenshot(std::string("shell_instrument_tab_") + names[tab]);
    }
}

TEST_F(InstrumentTest, ExitCommandEndsItAllAndWritesTheSettings) {
    ASSERT_TRUE(start_connected());
    const std::filesystem::path cfg = root() / "Disk" / "olzadata" / "tslink.cfg";
    std::filesystem::remove(cfg);
    ASSERT_TRUE(exit_program());
    EXPECT_EQ(strip(), nullptr);
    ASSERT_TRUE(std::filesystem::exists(cfg));
    EXPECT_EQ(std::filesystem::file_size(cfg), 256u);
    // The proxy frees the library when the process ends, as here: its module's own thread goes
    // with it, and nothing of it is left.
    olza_tslink_unload_for_tests();
    EXPECT_EQ(GetModuleHandle(u"tslinkT"), nullptr);
    EXPECT_TRUE(run_until([&] { return thread_count() <= m_threads_before; }, 5000))
        << thread_count() << " threads, " << m_threads_before << " before";
}

// Runs the program with these arguments and waits at most a minute for it to end; the status
// as waitpid reports it (killed when it does not end).
int run_program(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

// The program itself, as ./run starts it, on this device: headless, a script that waits for the
// connection and saves the screen as strip.png, the simulated instrument in the process.
int run_headless(const testkit::TempDevice& device) {
    const std::filesystem::path script = device.outside() / "connect.txt";
    // The level screen's reading shows that the instrument is connected and reporting.
    std::ofstream(script) << "wait-for コンペンセータ：範囲内 30000\nshot strip.png\n";
    return run_program(testkit::bin_dir() + "/olza",
                       {"--headless", "--device-root", device.root().string(), "--layout-strict", "--script",
                        script.string(), "--no-splash", "--shot", (device.outside() / "last.png").string()});
}

// The exit command at the script's end ends the process cleanly, its library unloaded by the
// proxy as the process ends.
TEST(ProgramRun, HeadlessRunEndsByItsExitCommand) {
    testkit::TempDevice device;
    const int status = run_headless(device);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(device.outside() / "strip.png"));
    EXPECT_EQ(std::filesystem::file_size(device.root() / "Disk" / "olzadata" / "tslink.cfg"), 256u);
    // The registry it left on the device lists the three input panels it registered at start.
    set_device_root(device.root());
    EXPECT_EQ(SipEnumIM(nullptr), 3);
}

// The second start on the same device finds the input panels the first registered, and one of
// them loaded on the program's thread before the instrument library starts: the library makes
// its link server all the same, so no registration notice waits for an answer, and the run ends.
TEST(ProgramRun, SecondRunOnTheSameDeviceEndsToo) {
    testkit::TempDevice device;
    for (int run : {1, 2}) {
        std::filesystem::remove(device.outside() / "strip.png");
        const int status = run_headless(device);
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run << " ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << run;
        EXPECT_TRUE(std::filesystem::exists(device.outside() / "strip.png")) << "run " << run;
    }
}

} // namespace
} // namespace olza::shell::test
