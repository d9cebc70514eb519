// The caster access set in olza as a surveyor sets it, then used by the GNSS link: the real olza
// program, headless, played by a script, chooses the internet link, the provider, the dial-up
// entry and the correction data on VRS通信設定 and the caster's address, port, user, password
// and mount point on アクセス設定. On the same device the link then starts a network rover on the
// simulated receiver, logs in to RTKLIB's str2str (a caster on loopback, in a private network
// namespace, that knows only those values) and relays its corrections to the receiver.
// Screenshots in the build's screenshots/setupedit_ntrip_e2e/.

#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnsslink/tests/sim/caller_window.h"
#include "libs/prefstore/prefstore.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/str2str_caster.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/spawn_program.h"
#include "platform/testkit/ui.h"
#include "sim/gnss/gnss_sim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace olza::castlink::test;
using gnsssim::test::kNotify;
using gnsssim::test::NoticeCount;
using olza::testkit::find_control;
using olza::testkit::tap;
using olza::testkit::text_of;

// Not the caster's default port nor a usual mount point: only the values keyed in olza reach it.
constexpr int kPort = 2111;
constexpr char kMount[] = "OLZA1";

std::filesystem::path screenshot_folder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return std::filesystem::path(dir) / "setupedit_ntrip_e2e";
    return std::filesystem::path(olza::testkit::bin_dir()).parent_path() / "screenshots" /
           "setupedit_ntrip_e2e";
}

// The utility tab's GPS設定 → VRS通信設定: the internet link, ＮＧＤＳ, the entry "LAN", RTCM 3.0 as
// stored, and the access screen; each list moved by one key from its first entry.
constexpr char kScript[] = R"(wait-for コンペンセータ：範囲内 60000
tap-id 1
wait-for 距離補正設定 60000
key ESC
wait-for-id 1003 30000
tap-tab 59648 3
wait-for-id 1018 30000
tap-row 1018 6
tap-row 1019 4
wait-for VRS通信設定 30000
tap-id 1071
key DOWN
key ENTER
expect-text 1071 インターネット(Ntrip)
tap-id 1110
key DOWN
key ENTER
expect-text 1110 ＮＧＤＳ
tap-id 1113
key DOWN
key ENTER
expect-text 1113 LAN
expect-text 1114 RTCM 3.0
tap-id 1112
wait-for アクセス設定 30000
tap-id 1119
type 127.0.0.1
tap-id 1120
type 2111
expect-text 1120 2111
tap-id 1121
type rover
tap-id 1122
type secret
tap-id 1123
type OLZA1
shot 01-access.png
tap-id 1
wait-gone-id 1119 30000
expect-text 1115 127.0.0.1 / 2111
shot 02-vrs.png
tap-id 1
wait-gone VRS通信設定 30000
)";

class NtripAccess : public olza::testkit::ScreenTest {
protected:
    olza::testkit::DeviceOptions device_options() const override { return {.manual_clock = true}; }
    void SetUp() override {
        ScreenTest::SetUp();
        if (std::string reason = CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_caster = std::make_unique<Str2str>(kPort, kFeedPort, kMount);
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
        std::filesystem::create_directories(root() / "Disk" / "olzadata");
        write_host(root() / "Disk" / "olzadata" / "castlink.conf", "LAN\r\n");
        ASSERT_EQ(JKJknInit(), 0);
    }
    void TearDown() override {
        stop = true;
        if (server.joinable())
            server.join();
        feed.reset();
        GpsCommFini();
        Ntrip_Disconnect();
        m_caster.reset();
        if (caller != nullptr)
            DestroyWindow(caller);
        ::unsetenv("OLZA_COM2");
        ScreenTest::TearDown();
    }
    // The simulated collector receiver behind a pseudo-terminal on COM2, served on its own thread.
    void StartReceiver() {
        gnsssim::Scenario s;
        s.collector = true;
        s.collector_scenario.fix_after_frames = 10;
        s.collector_scenario.base_latitude = 36.1;
        s.collector_scenario.base_longitude = 140.08;
        s.collector_scenario.base_height = 60.0;
        sim = std::make_unique<gnsssim::GnssSim>(s);
        ASSERT_TRUE(sim->ok());
        ::setenv("OLZA_COM2", sim->device_path().c_str(), 1);
        server = std::thread([this] {
            while (!stop)
                sim->serve(5);
        });
        caller = gnsssim::test::CreateCallerWindow();
    }
    // Each tick is 50 ms of the manual clock and a little real time for the terminal and the caster.
    static bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            olza::testkit::advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static void answer(int button, std::u16string* text) {
        olza::testkit::on_next_modal([=](HWND box) {
            *text = text_of(find_control(box, IDC_TMB_TEXT));
            tap(find_control(box, button));
        });
    }

    std::unique_ptr<Str2str> m_caster;
    std::unique_ptr<gnsssim::GnssSim> sim;
    std::atomic<bool> stop{false};
    std::thread server;
    std::unique_ptr<rtcmfeed::PacedFeed> feed;
    HWND caller = nullptr;
};

TEST_F(NtripAccess, SetInOlzaTheLinkLogsInWithThoseValuesAndRelaysTheCorrections) {
    // olza on this device, played by the script.
    const std::filesystem::path shots = screenshot_folder();
    std::filesystem::remove_all(shots);
    const auto script = outside() / "ntrip.txt";
    std::ofstream(script) << kScript;
    const auto output = outside() / "olza.log";
    const pid_t pid = olza::testkit::spawn_program(
        {olza::testkit::bin_dir() + "/olza", "--headless", "--no-splash", "--device-root", root().string(),
         "--layout-strict", "--script", script.string(), "--shot", (shots / "last.png").string()},
        output);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(olza::testkit::wait_program_end(pid, std::chrono::seconds(300)), 0)
        << olza::testkit::read_output(output);

    // What olza stored, as the link reads it.
    WCHAR entry[260] = {}, address[260] = {}, user[260] = {}, password[260] = {}, mount[260] = {};
    int32_t port = 0, format = 0, mountCheck = 0;
    GpsCommNtripGetParam(entry, address, &port, user, password, &format, &mountCheck, mount);
    EXPECT_EQ(std::u16string(entry), u"LAN");
    EXPECT_EQ(std::u16string(address), u"127.0.0.1");
    EXPECT_EQ(port, kPort);
    EXPECT_EQ(std::u16string(user), u"rover");
    EXPECT_EQ(std::u16string(password), u"secret");
    EXPECT_EQ(format, 1);
    EXPECT_EQ(mountCheck, 1);
    EXPECT_EQ(std::u16string(mount), u"OLZA1");
    EXPECT_EQ(GetGpsRadio(1), 3);
    EXPECT_EQ(GetVrsServer(), 1);

    // The network rover on the simulated receiver; the receiver's port is not the utility's.
    ASSERT_NO_FATAL_FAILURE(StartReceiver());
    SetGpsPortJkn(2, u"", 0);
    ASSERT_EQ(GpsCommInit(), 0);
    ASSERT_EQ(GpsCommCreateWin(caller, kNotify, 3), 0);
    GpsCommSetMode(2, 0);
    GpsCommVRSMode(2, 36.1, 140.08, 60.0);
    ASSERT_TRUE(run_until([&] { return NoticeCount(2) > 0; }));
    std::u16string question, told;
    answer(IDC_TMB_OC_OK, &question);
    olza::testkit::on_next_modal([&](HWND) {
        answer(IDC_TMB_OK, &told);
        olza::testkit::advance(1); // the wait dialog works from its timer
    });
    ASSERT_EQ(GpsCommNtripConnect(caller, 1), 0);
    EXPECT_EQ(question, u"配信サーバーに接続します。");
    EXPECT_EQ(told, u"配信サーバーに接続しました。");
    feed = LiveFeed(kFeedPort);
    ASSERT_TRUE(run_until([&] { return sim->responder()->good_correction_frames() >= 10; }))
        << sim->responder()->good_correction_frames() << " good frames";
    EXPECT_EQ(sim->responder()->bad_correction_frames(), 0);
    olza::testkit::save_screenshot("setupedit_ntrip_e2e_relayed");
    answer(IDC_TMB_OC_OK, &question);
    olza::testkit::on_next_modal([&](HWND) {
        answer(IDC_TMB_OK, &told);
        olza::testkit::advance(1);
    });
    EXPECT_EQ(GpsCommNtripConnect(caller, 0), 0);
    EXPECT_EQ(GpsCommDestroyWin(), 0);
}

} // namespace
