// The GNSS window on the receiver engine, against the simulated receiver in process on the manual
// clock: connecting, the icons of a fixed rover, the loss of the fix, a lost receiver, and a
// device suspend with its resume.
#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/face/antenna_dialog.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/face/gnss_window.h"
#include "libs/gnsslink/face/icon_rules.h"
#include "libs/gnsslink/link/link_engine.h"
#include "libs/gnsslink/link/link_settings.h"
#include "libs/gnsslink/tests/sim/caller_window.h"
#include "libs/gnsslink/tests/sim/collector_world.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/files/file_system.h"
#include "platform/kernel/time.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"
#include "sim/gnss/zbex_responder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace gnsssim::test {
namespace {

class WindowOnEngine : public olza::testkit::ScreenTest {
protected:
    void SetUp() override { ScreenTest::SetUp(); }
    void TearDown() override {
        window.reset();
        engine.reset();
        if (caller != nullptr)
            DestroyWindow(caller);
        ScreenTest::TearDown();
    }
    static LinkSettings Base() {
        LinkSettings s = Rover();
        s.engine.requested_mode = 1;
        s.engine.packets.base_latitude = 36.1;
        s.engine.packets.base_longitude = 140.08;
        s.engine.packets.base_height = 60.25;
        return s;
    }
    static LinkSettings Rover() {
        LinkSettings s;
        s.port_number = 1;
        CollectorSettings& e = s.engine;
        e.requested_mode = 2;
        e.limits = FixLimits{3, 5, 2};
        e.packets.correction_format = kRtcm30;
        e.packets.radio_port = 1;
        e.packets.radio = LineSetting{9600, 0, 8, 0, 0};
        e.packets.antenna_type = 97;
        e.packets.antenna_height = 1.5f;
        return s;
    }
    // A fixed rover whose first epoch is at the scenario's week and time of week (UTC): the clock
    // time its first fix asked for, as year, month, day, hour, minute and second.
    std::array<int, 6> clock_at_first_fix(uint16_t week, uint32_t time_of_week_ms) {
        CollectorScenario scenario;
        scenario.week = week;
        scenario.time_of_week_ms = time_of_week_ms;
        scenario.epochs = {{4, 1.0f}};
        open(scenario);
        EXPECT_TRUE(run_until([&] { return count(301) > 0; }, 60000));
        const std::optional<SYSTEMTIME> set = olza::requested_system_time();
        EXPECT_TRUE(set.has_value()) << "the clock was not set";
        if (!set)
            return {};
        return {set->wYear, set->wMonth, set->wDay, set->wHour, set->wMinute, set->wSecond};
    }
    void open(CollectorScenario scenario, LinkSettings settings = Rover()) {
        ASSERT_EQ(JKJknInit(), 0); // the settings the dialogs store
        sim = std::make_unique<CollectorResponder>(std::move(scenario), Line{9600, 0, 8, 1});
        port = std::make_unique<SimPort>(*sim);
        engine = std::make_unique<LinkEngine>(std::move(settings), port.get(), port.get());
        engine->SetResumeCheck([this] { return resumed; });
        caller = CreateCallerWindow();
        window = std::make_unique<GnssWindow>(*engine);
        ASSERT_TRUE(window->CreateWindowUnder(CWnd::FromHandle(caller), kNotify));
        engine->Attach(window->GetSafeHwnd(), caller, kNotify);
    }
    // A rover with a phone book of one station and the modem's texts.
    void open_with_phone_book(CollectorScenario scenario) {
        open(std::move(scenario));
        CreateDirectory(u"\\Disk\\olzadata", nullptr);
        JtelInit();
        JtelAdd(u"基地局", u"0298001234", 2);
        JtelSave();
        SetModemJkn(u"ATZ", u"ATDT", u"CONNECT", u"+++", u"ATH", 5, 0);
    }
    // For the next case of a table.
    void close() {
        window.reset();
        engine.reset();
        DestroyWindow(caller);
        caller = nullptr;
        olza::testkit::forget_pending_answers();
    }
    bool run_until(const std::function<bool()>& done, uint32_t max_ms) {
        for (uint32_t t = 0; t <= max_ms; t += kTickMs) {
            if (done())
                return true;
            olza::testkit::advance(kTickMs);
        }
        return done();
    }
    int count(int code) const { return NoticeCount(code); }
    HWND item(int id) const { return GetDlgItem(window->GetSafeHwnd(), id); }
    std::u16string shown_line() const {
        HWND one = item(IDC_STATUS_LINE1);
        return olza::testkit::text_of(IsWindowVisible(one) ? one : item(IDC_STATUS_LINE2));
    }

    std::unique_ptr<CollectorResponder> sim;
    std::unique_ptr<SimPort> port;
    std::unique_ptr<LinkEngine> engine;
    std::unique_ptr<GnssWindow> window;
    HWND caller = nullptr;
    bool resumed = false;
};

TEST_F(WindowOnEngine, RoverConnectsFixesLosesTheFixAndTheReceiver) {
    CollectorScenario scenario;
    scenario.epochs = {{5, 1.0f}, {4, 1.0f}, {4, 1.0f}, {1, 0.0f}, {4, 1.0f}};
    open(scenario);
    olza::testkit::advance(kTickMs);
    EXPECT_EQ(olza::testkit::text_of(item(IDC_STATUS_LINE1)), u"受信機に接続中...");
    olza::testkit::save_screenshot("gnsslink_engine_connecting");

    ASSERT_TRUE(run_until([&] { return count(303) > 0; }, 60000));
    EXPECT_EQ(count(2), 1);
    EXPECT_EQ(count(301), 1);
    EXPECT_TRUE(engine->Connected());
    // The link icons are up with what the receiver reported.
    for (int id : {IDC_RECEIVER_BATTERY, IDC_SAT_COUNT_ICON, IDC_ANTENNA_ICON})
        EXPECT_TRUE(IsWindowEnabled(item(id))) << id;
    EXPECT_EQ(window->Receiver().Text(), u"SIMRX");
    EXPECT_EQ(window->Antenna().Text(), u"1.500");
    EXPECT_EQ(window->RecvInfo().GetSafeHwnd() != nullptr, true);
    EXPECT_EQ(engine->data.status_line2, u"H=0.008m V=0.012m\nRTK=FIX");
    ASSERT_TRUE(run_until([&] { return shown_line() == u"H=0.008m V=0.012m\nRTK=FIX"; }, 3000));
    olza::testkit::save_screenshot("gnsslink_engine_fixed");
    double lat = 0, lon = 0, h = 0;
    engine->GetPosition(lat, lon, h);
    EXPECT_NEAR(lat, 36.103, 1e-9);
    EXPECT_NEAR(h, 65.2 - 1.5, 1e-6);

    // The autonomous epoch loses the fix once; the next fixed one gives it back.
    ASSERT_TRUE(run_until([&] { return count(302) > 0; }, 10000));
    ASSERT_TRUE(run_until([&] { return count(301) > 1; }, 10000));
    EXPECT_EQ(count(302), 1);

    // The receiver goes silent: the window starts over and tells the caller the link is down.
    Notices().clear();
    port->unplugged = true;
    ASSERT_TRUE(run_until([&] { return count(1) > 0; }, 20000));
    EXPECT_FALSE(engine->Connected());
    for (int id : {IDC_RECEIVER_BATTERY, IDC_SAT_COUNT_ICON, IDC_ANTENNA_ICON})
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
    olza::testkit::save_screenshot("gnsslink_engine_lost");
    port->unplugged = false;
    ASSERT_TRUE(run_until([&] { return count(2) > 0; }, 60000));
}

// The first RTK fix sets the device clock to the receiver's GPS time as UTC: the platform is asked
// for it (SetSystemTime).
TEST_F(WindowOnEngine, TheFirstFixSetsTheDeviceClock) {
    // Sunday 2026-01-04 01:00:00 UTC at the first epoch (sent 18 leap seconds on).
    const std::array<int, 6> set = clock_at_first_fix(2400, 3600000);
    EXPECT_EQ((std::array{set[0], set[1], set[2], set[3], set[4]}), (std::array{2026, 1, 4, 1, 0}));
    EXPECT_LT(set[5], 18) << "a second an epoch from the first, without the leap seconds";
}

// In the first seconds of a GPS week, less the leap seconds, the time is the end of the week before:
// a fix from 23:59:43 UTC on Saturday 2026-01-03 (1 s into week 2400 as the receiver counts) sets
// the clock to that Saturday, not the one a week later.
TEST_F(WindowOnEngine, AFixInTheFirstSecondsOfAWeekSetsTheClockToTheDayBefore) {
    const std::array<int, 6> set = clock_at_first_fix(2399, 604783000);
    EXPECT_EQ((std::array{set[0], set[1], set[2], set[3], set[4]}), (std::array{2026, 1, 3, 23, 59}));
    EXPECT_GE(set[5], 43);
}

// A receiver line left in the shared settings (as an earlier build kept one) plays no part: the
// search starts at the first standard line and the link leaves those values as they are.
TEST_F(WindowOnEngine, ALineLeftInTheSettingsIsNeitherTriedFirstNorRewritten) {
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    ASSERT_EQ(JKJknInit(), 0);
    SetGpsPortJkn(2, u"", 0); // the 9-pin cable, never asked for
    const std::pair<const char16_t*, int> left[] = {
        {u"GpsLineBaud", 2400}, {u"GpsLineParity", 0}, {u"GpsLineBits", 8}, {u"GpsLineStop", 0}};
    for (auto [key, value] : left)
        SetIntJkn(key, value);
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    open(scenario, LoadLinkSettings(kRtkRover));
    ASSERT_TRUE(run_until([&] { return count(2) > 0; }, 60000));
    ASSERT_FALSE(port->lines.empty());
    EXPECT_EQ(port->lines.front(), (Line{38400, 0, 8, 1}));
    for (auto [key, value] : left)
        EXPECT_EQ(GetIntJkn(key), value);
}

TEST_F(WindowOnEngine, ARecordingCutOffByTheReceiversSilenceIsSaid) {
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    open(scenario);
    ASSERT_TRUE(run_until([&] { return count(303) > 0; }, 60000));
    RegistrationConditions c;
    c.flags = kEpochCondition | kSilentRegistration;
    c.epochs = 30;
    engine->receiver().registration().set_conditions(c);
    EXPECT_EQ(window->RunRequest(0, false), 1); // averaging
    EXPECT_TRUE(engine->RegistrationRunning());
    EXPECT_EQ(window->Recording().GetIconValue(), 1);
    Notices().clear();
    std::u16string told;
    olza::testkit::on_next_modal([&](HWND box) {
        told = olza::testkit::text_of(olza::testkit::find_control(box, IDC_TMB_TEXT));
        olza::testkit::save_screenshot("gnsslink_recording_interrupted");
        olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_OK));
    });
    sim->fall_silent(true);
    ASSERT_TRUE(run_until([&] { return !told.empty(); }, 10000));
    std::erase(told, u'\n');
    EXPECT_EQ(told, u"受信機との通信が途切れたため記録を中止しました。");
    EXPECT_EQ(count(323), 1);
    EXPECT_EQ(count(321), 0);
    EXPECT_EQ(window->Recording().GetIconValue(), 0);
    EXPECT_FALSE(engine->RegistrationRunning());
    sim->fall_silent(false);
    ASSERT_TRUE(run_until([&] { return count(2) > 0 && count(303) > 0; }, 60000));
    EXPECT_EQ(count(321), 0);
    EXPECT_EQ(count(323), 1);
}

TEST_F(WindowOnEngine, SuspendWaitsForTheResumeThenReconnects) {
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    open(scenario);
    ASSERT_TRUE(run_until([&] { return count(2) > 0; }, 60000));
    Notices().clear();
    // What the power monitor's thread sends when the device suspends.
    SendMessage(window->GetSafeHwnd(), kStepMessage, kLinkLost * 256, 0);
    EXPECT_EQ(Notices(), std::vector<int>{1});
    EXPECT_EQ(olza::testkit::text_of(item(IDC_STATUS_LINE1)), u"待機中...");
    olza::testkit::save_screenshot("gnsslink_engine_suspended");
    olza::testkit::advance(5000);
    EXPECT_EQ(count(2), 0); // nothing runs before the device is back
    resumed = true;
    ASSERT_TRUE(run_until([&] { return count(2) > 0; }, 60000));
    EXPECT_TRUE(engine->Connected());
}

TEST_F(WindowOnEngine, MaskAndSatelliteChoicesReachTheReceiver) {
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    open(scenario);
    ASSERT_TRUE(run_until([&] { return count(303) > 0; }, 60000));
    olza::testkit::tap(item(IDC_SAT_COUNT_ICON));
    olza::testkit::tap(GetDlgItem(window->SatInfo().GetSafeHwnd(), IDC_SI_MASK));
    HWND elevation = GetDlgItem(window->Mask().GetSafeHwnd(), IDC_MK_ELEVATION);
    ASSERT_TRUE(IsWindowVisible(elevation));
    SetFocus(elevation);
    SendMessage(elevation, EM_SETSEL, 0, -1);
    olza::testkit::press(VK_BACK);
    olza::testkit::type(u"20");
    olza::testkit::tap(GetDlgItem(window->Mask().GetSafeHwnd(), IDOK));
    EXPECT_EQ(count(21), 1);
    ASSERT_TRUE(run_until([&] { return sim->elevation_mask() == 20; }, 3000));
    EXPECT_EQ(GetIntJkn(u"InitGyokaku"), 20);

    // The list shows the receiver's satellites in use; the detail dialog of the selected one
    // disables it (action 4), and the next usage answer reports it disabled.
    ASSERT_TRUE(run_until([&] { return window->SatInfo().List().GetItemCount() == 8; }, 5000));
    CListCtrl& list = window->SatInfo().List();
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const int key = static_cast<int>(list.GetItemData(0));
    olza::testkit::tap(GetDlgItem(window->SatInfo().GetSafeHwnd(), IDC_SI_VIEW)); // the plot to the list
    olza::testkit::tap(GetDlgItem(window->SatInfo().GetSafeHwnd(), IDC_SI_DETAIL));
    ASSERT_TRUE(window->SatDetail().IsWindowVisible());
    EXPECT_EQ(window->SatDetail().Current().id, key);
    olza::testkit::save_screenshot("gnsslink_engine_satellite_detail");
    olza::testkit::tap(GetDlgItem(window->SatDetail().GetSafeHwnd(), IDC_SD_ENABLE));
    ASSERT_TRUE(run_until([&] { return !sim->satellite_commands().empty(); }, 3000));
    EXPECT_EQ(sim->satellite_commands().front(), (std::pair<int, int>{4, key}));
    ASSERT_TRUE(run_until([&] { return window->SatDetail().Current().flags[2] == 1; }, 5000));
    HWND detail = window->SatDetail().GetSafeHwnd();
    EXPECT_EQ(olza::testkit::text_of(GetDlgItem(detail, IDC_SD_STATE)), u"使用不能");
    EXPECT_EQ(olza::testkit::text_of(GetDlgItem(detail, IDC_SD_USED)), u"未使用");
    EXPECT_EQ(olza::testkit::text_of(GetDlgItem(detail, IDC_SD_ENABLE)), u"有効にする");
    olza::testkit::save_screenshot("gnsslink_engine_satellite_disabled");

    // The same button now enables it: a type-0x54 command with action 5, the satellite and the
    // newer form (the receiver's options byte is 0x88), answered by the usage frame that shows
    // the satellite usable and in use again.
    ASSERT_EQ(key, 1); // the list's first row is GPS 1
    port->writes.clear();
    olza::testkit::tap(GetDlgItem(detail, IDC_SD_ENABLE));
    ASSERT_TRUE(run_until([&] { return sim->satellite_commands().size() == 2; }, 3000));
    EXPECT_EQ(sim->satellite_commands().back(), (std::pair<int, int>{5, 1}));
    const std::vector<uint8_t> enable = {0x02, 0x00, 0x54, 0x03, 0x05, 0x01, 0x01, 0x5E, 0x03};
    EXPECT_EQ(std::count(port->writes.begin(), port->writes.end(), enable), 1);
    ASSERT_TRUE(run_until([&] { return window->SatDetail().Current().flags[2] == 0; }, 5000));
    EXPECT_NE(window->SatDetail().Current().flags[0], 0);
    EXPECT_EQ(window->SatDetail().Current().id, 1);
    EXPECT_EQ(olza::testkit::text_of(GetDlgItem(detail, IDC_SD_STATE)), u"使用可能");
    EXPECT_EQ(olza::testkit::text_of(GetDlgItem(detail, IDC_SD_USED)), u"使用中");
    EXPECT_EQ(olza::testkit::text_of(GetDlgItem(detail, IDC_SD_ENABLE)), u"無効にする");
    // The list keeps the satellite and its selection.
    EXPECT_EQ(list.GetItemCount(), 8);
    EXPECT_EQ(static_cast<int>(list.GetItemData(list.GetNextItem(-1, LVNI_SELECTED))), 1);
    olza::testkit::save_screenshot("gnsslink_engine_satellite_enabled");
}

// The antenna chosen in the window's antenna dialog is the engine's in every job: a DGPS rover
// keeps no type in the settings, yet the icon, the link's answer and the packets carry it.
TEST_F(WindowOnEngine, AnAntennaChosenInTheWindowIsTheEnginesInADgpsJob) {
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    LinkSettings dgps = Rover();
    dgps.engine.positioning_kind = 1;
    open(scenario, dgps);
    SetIntJkn(u"RovAntenaType", 5);
    ASSERT_TRUE(run_until([&] { return IsWindowEnabled(item(IDC_ANTENNA_ICON)) != FALSE; }, 60000));
    olza::testkit::tap(item(IDC_ANTENNA_ICON));
    HWND dialog = window->Antennas().GetSafeHwnd();
    ASSERT_TRUE(IsWindowVisible(dialog));
    HWND types = GetDlgItem(dialog, IDC_AN_TYPE);
    int row = -1;
    for (int i = 0, n = static_cast<int>(SendMessage(types, CB_GETCOUNT, 0, 0)); i < n && row < 0; ++i)
        if (SendMessage(types, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == 85)
            row = i;
    ASSERT_GE(row, 0) << "type 85 in the list";
    SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_AN_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
    olza::testkit::tap(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(count(31), 1);
    EXPECT_EQ(engine->settings().packets.antenna_type, 85);
    EXPECT_EQ(engine->data.antenna_type, 85);
    EXPECT_EQ(window->Antenna().Picture(), AntennaPicture(85));
    EXPECT_EQ(GetIntJkn(u"RovAntenaType"), 5) << "a DGPS job keeps no type in the settings";
    olza::testkit::tap(item(IDC_ANTENNA_ICON));
    EXPECT_EQ(window->Antennas().Type(), 85) << "the dialog opens on the type chosen";
    olza::testkit::save_screenshot("gnsslink_engine_dgps_antenna");
}

// A ZBEX receiver's mask is the one its operating parameters report, in whole degrees, not the
// one the settings asked for: a receiver that takes none below 10 degrees holds 10 for 5, and a
// mask of 15 degrees, 14.99999 as it comes back, reads 15.
TEST_F(WindowOnEngine, AZbexReceiversMaskIsTheOneItReports) {
    const struct {
        uint8_t asked;
        float lowest;
        const char16_t* shown;
    } cases[] = {{5, 10.0f, u"10"}, {15, 0.0f, u"15"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ASSERT_EQ(JKJknInit(), 0);
        ZbexScenario scenario;
        scenario.lowest_mask_degrees = c.lowest;
        ZbexResponder zbex(scenario, Line{9600, 0, 8, 1});
        port = std::make_unique<SimPort>(zbex);
        LinkSettings settings;
        settings.port_number = 1;
        settings.engine.requested_mode = 2;
        settings.engine.positioning_kind = 1;
        settings.engine.limits = FixLimits{3, 5, 0};
        settings.engine.packets.protocol_kind = 1;
        settings.engine.packets.elevation_mask = c.asked;
        engine = std::make_unique<LinkEngine>(std::move(settings), port.get(), port.get());
        caller = CreateCallerWindow();
        window = std::make_unique<GnssWindow>(*engine);
        ASSERT_TRUE(window->CreateWindowUnder(CWnd::FromHandle(caller), kNotify));
        engine->Attach(window->GetSafeHwnd(), caller, kNotify);
        ASSERT_TRUE(run_until([&] { return zbex.position_requests() >= 2; }, 60000));
        olza::testkit::tap(item(IDC_SAT_COUNT_ICON));
        olza::testkit::tap(GetDlgItem(window->SatInfo().GetSafeHwnd(), IDC_SI_MASK));
        HWND elevation = GetDlgItem(window->Mask().GetSafeHwnd(), IDC_MK_ELEVATION);
        ASSERT_TRUE(IsWindowVisible(elevation));
        EXPECT_EQ(olza::testkit::text_of(elevation), c.shown);
        if (c.lowest > 0)
            olza::testkit::save_screenshot("gnsslink_engine_zbex_mask");
        close();
    }
}

TEST_F(WindowOnEngine, PhoneJobsOnTheReceiversModem) {
    const struct {
        int kind;
        std::string dial_answer;
        std::u16string told;
        int notice;
    } cases[] = {
        {2, "CONNECT 9600", u"電話が繋がりました。", 101},
        {2, "NO CARRIER", u"電話が繋がりませんでした。通信状況を確認ください。", 102},
        {2, "OK", u"電話が繋がりませんでした。通信状況を確認ください。", 102},
        {3, "", u"通話を切断しました。", 103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        CollectorScenario scenario;
        scenario.epochs = {{4, 1.0f}};
        scenario.dial_answer = c.dial_answer;
        open_with_phone_book(scenario);
        ASSERT_TRUE(run_until([&] { return count(303) > 0; }, 60000));
        Notices().clear();
        olza::testkit::on_next_modal(
            [](HWND box) { olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_YN_YES)); });
        ASSERT_EQ(window->StartPhoneJob(c.kind, true), 0);
        EXPECT_FALSE(IsWindowEnabled(caller));
        std::u16string told;
        olza::testkit::on_next_modal([&](HWND box) {
            told = olza::testkit::text_of(olza::testkit::find_control(box, IDC_TMB_TEXT));
            std::erase(told, u'\n');
            olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_OK));
        });
        ASSERT_TRUE(run_until([&] { return count(c.notice) > 0; }, 30000));
        EXPECT_EQ(told, c.told);
        EXPECT_TRUE(IsWindowEnabled(caller));
        if (c.kind == 2) {
            EXPECT_EQ(sim->modem_texts().back(), "ATDT0298001234\r\n");
        }
        close();
    }
}

// A dial-up cancelled after the modem connected is told as failed: the call must not stay open
// behind that, so it is hung up once the line is set up again, and the link goes on.
TEST_F(WindowOnEngine, ACallCancelledAfterItConnectedIsHungUp) {
    const struct {
        const char* what;
        uint8_t model_byte;
    } cases[] = {
        {"texts passed through the receiver", 31},
        {"the port handed to the modem", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CollectorScenario scenario;
        scenario.epochs = {{4, 1.0f}};
        scenario.model_byte = c.model_byte;
        scenario.dial_answer = "CONNECT 9600";
        open_with_phone_book(scenario);
        ASSERT_TRUE(run_until([&] { return count(303) > 0; }, 60000));
        Notices().clear();
        olza::testkit::on_next_modal(
            [](HWND box) { olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_YN_YES)); });
        ASSERT_EQ(window->StartPhoneJob(2, true), 0);
        ASSERT_TRUE(run_until([&] { return engine->data.modem_success; }, 30000));
        ASSERT_EQ(window->PhoneJob(), 2); // connected, its last steps still to run
        ASSERT_TRUE(sim->call_open());

        std::u16string told;
        olza::testkit::on_next_modal([&](HWND box) {
            told = olza::testkit::text_of(olza::testkit::find_control(box, IDC_TMB_TEXT));
            std::erase(told, u'\n');
            olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_OK));
        });
        olza::testkit::tap(GetDlgItem(window->Progress().GetSafeHwnd(), IDCANCEL));
        EXPECT_EQ(told, u"電話が繋がりませんでした。通信状況を確認ください。");
        EXPECT_EQ(count(102), 1);
        EXPECT_TRUE(IsWindowEnabled(caller));

        EXPECT_TRUE(run_until([&] { return !sim->call_open(); }, 60000)) << "the call stays open";
        EXPECT_EQ(sim->modem_texts().back(), "ATH\r\n");
        // The link goes on watching the receiver, without another box or notice of a job.
        const int positions = sim->position_requests();
        EXPECT_TRUE(run_until([&] { return sim->position_requests() > positions + 2; }, 60000));
        EXPECT_FALSE(sim->modem_direct());
        EXPECT_EQ(count(103) + count(104), 0);
        EXPECT_EQ(window->PhoneJob(), 0);

        close();
    }
}

TEST_F(WindowOnEngine, BaseDataTransferReachesTheReceiver) {
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    open(scenario, Base());
    ASSERT_TRUE(run_until([&] { return count(2) > 0 && engine->data.link_up; }, 60000));
    Notices().clear();
    olza::testkit::on_next_modal(
        [](HWND box) { olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_YN_YES)); });
    ASSERT_EQ(window->StartPhoneJob(1, true), 0);
    std::u16string told;
    olza::testkit::on_next_modal([&](HWND box) {
        told = olza::testkit::text_of(olza::testkit::find_control(box, IDC_TMB_TEXT));
        olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_OK));
    });
    ASSERT_TRUE(run_until([&] { return count(201) > 0 || count(202) > 0; }, 30000));
    EXPECT_EQ(count(201), 1);
    ASSERT_FALSE(sim->base_records().empty());
    EXPECT_EQ(sim->base_records().back(), (std::array<double, 3>{36.1, 140.08, 60.25}));
}

// A base of an older model answering a phone modem: the receiver's port goes over to the modem,
// the initialisation text goes out as plain text, a break hands the port back, then the record.
TEST_F(WindowOnEngine, OlderBaseReadiesItsModemDirectlyThenSendsTheRecord) {
    CollectorScenario scenario;
    scenario.epochs = {{4, 1.0f}};
    scenario.model_byte = 24; // before the models that pass modem texts through
    open(scenario, Base());
    ASSERT_TRUE(run_until([&] { return count(2) > 0 && engine->data.link_up; }, 60000));
    engine->SetModemAnswer(true, u"ATZ", u"OK", 5);
    Notices().clear();
    port->breaks.clear(); // those of the connection
    olza::testkit::on_next_modal(
        [](HWND box) { olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_YN_YES)); });
    ASSERT_EQ(window->StartPhoneJob(1, true), 0);
    olza::testkit::on_next_modal(
        [&](HWND box) { olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_OK)); });
    ASSERT_TRUE(run_until([&] { return count(201) > 0 || count(202) > 0; }, 30000));
    EXPECT_EQ(count(201), 1);
    EXPECT_EQ(sim->modem_texts(), std::vector<std::string>{"ATZ\r\n"});
    EXPECT_EQ(port->breaks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(sim->modem_direct());
    ASSERT_EQ(sim->base_records().size(), 1u);
    EXPECT_EQ(sim->base_records().back(), (std::array<double, 3>{36.1, 140.08, 60.25}));
}

} // namespace
} // namespace gnsssim::test
