// The main program with the real instrument library behind the proxy and the simulated
// instrument in the process ("LL Local"), headless on the manual clock: the strip and its
// connection, the measure key measuring a target, a program whose library is missing, every
// tab with the strip, and the exit command ending it all with the settings file written and no
// thread of the library left.

#include "shell/tests/shell_fixture.h"

#include "shell/resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/tslink/tslink.h"

#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/padstate/padstate.h"
#include "sim/instrument/instrument.h"

#include "platform/testkit/device_test.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace olza::shell::test {
namespace {

// The strip's measure key and the first of its status lines.
constexpr int kMeasureKey = 1008;
constexpr int kStatusLine = 1010;

size_t thread_count() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The simulated instrument of the running test.
tssim::Instrument* g_instrument = nullptr;

// Serves the application's messages and moves the manual clock on, once the instrument has sent
// what was due, until done holds or limit_ms of real time have passed.
bool run_until(const std::function<bool()>& done, int limit_ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
        mfc_pump_until_idle();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (g_instrument) {
            g_instrument->wait_caught_up();
            mfc_pump_until_idle();
        }
        clock_advance(5);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

class InstrumentTest : public ShellTest {
protected:
    void SetUp() override {
        Padstate_AppInitialize(); // its one event lives for the process
        ShellTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libtslinkT.so",
                                        bin() / "libtslinkT.so");
        ASSERT_EQ(linkhost::register_class(), S_OK);
        tssim::World world = tssim::DefaultWorld();
        world.angle_noise_sec = 0;
        world.distance_noise_mm = 0;
        world.distance_noise_ppm = 0;
        m_world = world;
        m_instrument = std::make_shared<tssim::Instrument>(world);
        g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
        m_threads_before = thread_count();
    }

    void TearDown() override {
        ShellTest::TearDown();
        linkhost::set_local_instrument(nullptr);
        g_instrument = nullptr;
        m_instrument.reset();
        linkhost::unregister_class();
    }

    HWND strip() const { return TSLINKHwnd(); }
    HWND strip_control(int id) const { return testkit::find_control(strip(), id); }

    // Started, connected, and the level screen (when the library opens one) closed as a
    // surveyor would: the strip's keys are enabled then.
    bool start_connected() {
        testkit::on_next_modal([this](HWND screen) { close_level_screen(screen); });
        // The distance-correction screen of the first connection follows; closed unchanged.
        testkit::on_next_modal([](HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); });
        const bool ready = start() && strip() != nullptr &&
                           run_until([&] { return IsWindowEnabled(strip_control(kMeasureKey)) != FALSE; });
        // A library that opens no level screen leaves the answer unused.
        testkit::forget_pending_answers();
        EXPECT_FALSE(m_level_left_open) << "the level screen did not take the surveyor's OK";
        return ready;
    }

    // The instrument stands levelled: OK ends the screen once its tilt readings are in.
    void close_level_screen(HWND screen) {
        if (GetDlgItem(screen, IDOK) == nullptr) { // not the level screen: the next one
            SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        for (int i = 0; i < 100 && modal_open(screen); ++i) {
            testkit::tap(GetDlgItem(screen, IDOK));
            if (modal_open(screen))
                testkit::advance(20);
        }
        m_level_left_open = modal_open(screen);
        // Ended anyway, so that a screen that ignores OK fails the test instead of hanging it.
        if (dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen)) != nullptr)
            formkit::screen_test::end_if_open(screen);
        else if (IsWindow(screen))
            EndDialog(screen, IDCANCEL);
    }

    static bool modal_open(HWND window) {
        if (!IsWindow(window))
            return false;
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
        return dialog == nullptr || dialog->ContinueModal();
    }

    // The exit command, served until the main window is gone.
    bool exit_program() {
        HWND main = frame()->m_hWnd;
        frame()->PostMessage(WM_COMMAND, ID_SYS_EXIT, 0);
        return run_until([&] { return !IsWindow(main); });
    }

    tssim::World m_world;
    std::shared_ptr<tssim::Instrument> m_instrument;
    bool m_level_left_open = false;
    size_t m_threads_before = 0;
};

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

// The program itself, as ./run starts it: headless with a script, the simulated instrument in
// the process; the exit command at the script's end ends the process cleanly, its library
// unloaded by the proxy as the process ends.
TEST(ProgramRun, HeadlessRunEndsByItsExitCommand) {
    testkit::TempDevice device;
    const std::filesystem::path script = device.outside() / "connect.txt";
    std::ofstream(script) << "wait 3000\nshot strip.png\n";
    const int status = run_program(testkit::bin_dir() + "/olza",
                                   {"--headless", "--device-root", device.root().string(), "--script",
                                    script.string(), "--shot", (device.outside() / "last.png").string()});
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(device.outside() / "strip.png"));
    EXPECT_EQ(std::filesystem::file_size(device.root() / "Disk" / "olzadata" / "tslink.cfg"), 256u);
}

} // namespace
} // namespace olza::shell::test
