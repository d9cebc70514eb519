// A surveyor's day with a network rover, through the link's exports as the rover program uses
// them: the rover starts on the simulated receiver behind a pseudo-terminal, the icons fill, the
// satellites are looked at and one disabled, the mask is raised to 20°, the caster (RTKLIB
// str2str fed the GMSD7 recording live, in a private network namespace) is connected with
// GpsCommNtripConnect, the rover fixes, and the caster is disconnected.
#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnsslink/tests/sim/caller_window.h"
#include "libs/prefstore/prefstore.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/str2str_caster.h"
#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/edit.h"
#include "sim/gnss/gnss_sim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace gnsssim::test {
namespace {

using namespace olza::castlink::test;
using olza::testkit::find_control;
using olza::testkit::tap;
using olza::testkit::text_of;

class SurveyorE2e : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (std::string reason = CasterSkipReason(); !reason.empty())
            GTEST_SKIP() << reason;
        m_caster = std::make_unique<Str2str>();
        ASSERT_TRUE(m_caster->ready()) << "str2str did not start as a caster";
        std::filesystem::create_directories(root() / "Disk" / "olzadata");
        write_host(root() / "Disk" / "olzadata" / "castlink.conf", "LAN\r\n");
        ASSERT_EQ(JKJknInit(), 0);
        Scenario s;
        s.collector = true;
        s.collector_scenario.fix_after_frames = 10;
        s.collector_scenario.base_latitude = 36.1;
        s.collector_scenario.base_longitude = 140.08;
        s.collector_scenario.base_height = 60.0;
        sim = std::make_unique<GnssSim>(s);
        ASSERT_TRUE(sim->ok());
        ::setenv("OLZA_COM2", sim->device_path().c_str(), 1);
        server = std::thread([this] {
            while (!stop)
                sim->serve(5);
        });
        caller = CreateCallerWindow();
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
    // Each tick is 50 ms of the manual clock and a little real time for the pseudo-terminal and
    // the caster.
    bool run_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            olza::testkit::advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    HWND strip_item(int id) const { return GetDlgItem(GetWindow(caller, GW_CHILD), id); }
    // The box a call opens is answered with the button; its text kept.
    static void answer(int button, std::u16string* text = nullptr) {
        olza::testkit::on_next_modal([=](HWND box) {
            if (text != nullptr)
                *text = text_of(find_control(box, IDC_TMB_TEXT));
            tap(find_control(box, button));
        });
    }
    // The caster wait dialog: its closing box answered.
    static void wait_dialog(std::u16string* told) {
        olza::testkit::on_next_modal([=](HWND) {
            answer(IDC_TMB_OK, told);
            olza::testkit::advance(1); // its work starts from its timer
        });
    }

    std::unique_ptr<Str2str> m_caster;
    std::unique_ptr<GnssSim> sim;
    std::atomic<bool> stop{false};
    std::thread server;
    std::unique_ptr<rtcmfeed::PacedFeed> feed;
    HWND caller = nullptr;
};

TEST_F(SurveyorE2e, NetworkRoverFromStartToFixAndDisconnect) {
    SetGpsPortJkn(2, u"", 0);
    SetGpsRadio(1, 3); // the rover's corrections come from the caster
    SetVrsServer(1);
    SetVrsService(0);
    ASSERT_EQ(GpsCommNtripSetParam(u"LAN", u"127.0.0.1", kCasterPort, u"rover", u"secret", 1, 1, u"GMSD7"),
              0);

    // Start the rover.
    ASSERT_EQ(GpsCommInit(), 0);
    ASSERT_EQ(GpsCommCreateWin(caller, kNotify, 3), 0);
    GpsCommSetMode(2, 0);
    GpsCommVRSMode(2, 36.1, 140.08, 60.0);
    ASSERT_TRUE(run_until([&] { return NoticeCount(2) > 0; }));

    // The caster, as soon as the receiver answers; the base station feeds it.
    std::u16string question, told;
    answer(IDC_TMB_OC_OK, &question);
    wait_dialog(&told);
    ASSERT_EQ(GpsCommNtripConnect(caller, 1), 0);
    EXPECT_EQ(question, u"配信サーバーに接続します。");
    EXPECT_EQ(told, u"配信サーバーに接続しました。");
    feed = LiveFeed();
    ASSERT_TRUE(run_until([&] { return IsWindowEnabled(strip_item(IDC_SAT_COUNT_ICON)) != 0; }))
        << NoticeCount(1) << " " << NoticeCount(2);
    EXPECT_FALSE(IsWindowEnabled(strip_item(IDC_RECORDING_ICON))) << "no fix yet";
    EXPECT_TRUE(IsWindowEnabled(strip_item(IDC_ANTENNA_ICON)));

    // Plot and list; the first satellite of the list disabled from its detail dialog.
    tap(strip_item(IDC_SAT_COUNT_ICON));
    HWND satellites = olza::testkit::find_window_by_text(u"衛星情報");
    ASSERT_NE(satellites, nullptr);
    olza::testkit::save_screenshot("gnsslink_surveyor_plot");
    tap(GetDlgItem(satellites, IDC_SI_VIEW));
    HWND list = GetDlgItem(satellites, IDC_SI_LIST);
    ASSERT_TRUE(run_until([&] { return SendMessage(list, LVM_GETITEMCOUNT, 0, 0) == 8; }));
    LVITEM item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    tap(GetDlgItem(satellites, IDC_SI_DETAIL));
    HWND detail = olza::testkit::find_window_by_text(u"衛星詳細情報");
    ASSERT_NE(detail, nullptr);
    tap(GetDlgItem(detail, IDC_SD_ENABLE));
    ASSERT_TRUE(run_until([&] { return !sim->responder()->satellite_commands().empty(); }));
    EXPECT_EQ(sim->responder()->satellite_commands().front().first, 4);
    SendMessage(detail, WM_COMMAND, IDCANCEL, 0);

    // The mask up to 20°.
    tap(GetDlgItem(satellites, IDC_SI_MASK));
    HWND mask = olza::testkit::find_window_by_text(u"マスク設定");
    ASSERT_NE(mask, nullptr);
    HWND elevation = GetDlgItem(mask, IDC_MK_ELEVATION);
    SetFocus(elevation);
    SendMessage(elevation, EM_SETSEL, 0, -1);
    olza::testkit::press(VK_BACK);
    olza::testkit::type(u"20");
    tap(GetDlgItem(mask, IDOK));
    EXPECT_EQ(NoticeCount(21), 1);
    ASSERT_TRUE(run_until([&] { return sim->responder()->elevation_mask() == 20; }));
    SendMessage(satellites, WM_COMMAND, IDCANCEL, 0);

    // The corrections take the rover to a fixed solution.
    ASSERT_TRUE(run_until([&] { return NoticeCount(303) > 0; }))
        << sim->responder()->good_correction_frames();
    EXPECT_GE(sim->responder()->good_correction_frames(), 10);
    EXPECT_EQ(sim->responder()->bad_correction_frames(), 0);
    HWND line2 = strip_item(IDC_STATUS_LINE2);
    ASSERT_TRUE(run_until([&] { return IsWindowVisible(line2) && text_of(line2).ends_with(u"RTK=FIX"); }));
    EXPECT_TRUE(IsWindowEnabled(strip_item(IDC_RECORDING_ICON))) << "a usable fix enables the recording icon";
    olza::testkit::save_screenshot("gnsslink_surveyor_fixed");

    // Off the caster again.
    answer(IDC_TMB_OC_OK, &question);
    wait_dialog(&told);
    EXPECT_EQ(GpsCommNtripConnect(caller, 0), 0);
    EXPECT_EQ(question, u"モデムを切断します。");
    EXPECT_EQ(told, u"正常に切断完了しました。");
    EXPECT_EQ(GpsCommDestroyWin(), 0);
}

} // namespace
} // namespace gnsssim::test
