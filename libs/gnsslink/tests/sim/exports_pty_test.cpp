// The link as a program uses it, through its exports bound by ordinal: the GNSS window created
// under the program's window on the simulated receiver behind a pseudo-terminal.
#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/gnsslink/tests/sim/caller_window.h"
#include "libs/gnssprefs/tests/gnssprefs_test_env.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/device/bluetooth.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"
#include "sim/gnss/gnss_sim.h"
#include "sim/gnss/line_pace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace gnsssim::test {
namespace {

template <typename Fn>
Fn bind(HMODULE module, int ordinal) {
    return reinterpret_cast<Fn>(
        GetProcAddress(module, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(ordinal))));
}

class ExportsOnPty : public olza::testkit::ScreenTest {
protected:
    static Scenario Make() {
        Scenario s;
        s.collector = true;
        s.collector_scenario.epochs = {{4, 1.0f}};
        return s;
    }
    // The ZBEX (1) or plain NMEA (2) DGPS rover: a 9600 8N1 line, positions accepted.
    void dgps_rover(int protocol) {
        SetGpsPortJkn(2, u"", 0);
        SetDgpsProtcal(protocol);
        SetDgpsRoverJkn(3, 1, 2, 0);
        SetIntJkn(u"DgpsAntnaHigh", 1000);
        SetIntJkn(u"InitPdop", 5);
        SetIntJkn(u"InitEisei", 4);
        ASSERT_EQ(GpsCommInit(), 0);
        ASSERT_EQ(GpsCommCreateWin(caller, kNotify, 4), 0);
        GpsCommSetMode(2, 0);
    }
    void SetUp() override {
        ScreenTest::SetUp();
        std::filesystem::create_directories(root() / "Disk" / "olzadata");
        ASSERT_EQ(JKJknInit(), 0);
        caller = CreateCallerWindow();
        module = LoadLibrary(u"gnsslink");
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        stop = true;
        if (server.joinable())
            server.join();
        if (module != nullptr) {
            bind<int (*)()>(module, 2)(); // GpsCommFini
            FreeLibrary(module);
        }
        DestroyWindow(caller);
        ::unsetenv("OLZA_COM2");
        ::unsetenv("OLZA_COM4");
        olza::bluetooth_reset_for_tests();
        ScreenTest::TearDown();
    }
    // The simulated receiver behind the serial port "COMn:" (the Bluetooth port for 4).
    void serve(int port = 2) {
        ASSERT_TRUE(sim.ok());
        ::setenv(port == 4 ? "OLZA_COM4" : "OLZA_COM2", sim.device_path().c_str(), 1);
        pace.emplace(sim);
        server = std::thread([this] {
            while (!stop)
                sim.serve(5);
        });
    }
    // Each tick is 50 ms of the manual clock, moved on once the served receiver's answers have
    // reached the port, and a few real milliseconds for the pseudo-terminal.
    bool run_until(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (pace)
                pace->wait();
            olza::testkit::advance(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return done();
    }
    bool noticed(int code) const { return NoticeCount(code) > 0; }

    GnssSim sim{Make()};
    std::optional<LinePace> pace;   // while `sim` is served
    std::unique_ptr<GnssSim> other; // a receiver of another protocol
    std::atomic<bool> stop{false};
    std::thread server;
    HWND caller = nullptr;
    HMODULE module = nullptr;
};

TEST_F(ExportsOnPty, EveryOrdinalFindsItsExport) {
    const char* names[] = {
        "GpsCommInit",          "GpsCommFini",         "GpsCommCreateWin",     "GpsCommDestroyWin",
        "GpsCommSetBase",       "GpsCommGetPos3",      "GpsCommGetMask",       "GpsCommGetAnt",
        "GpsCommRecParam",      "GpsCommRecON",        "GpsCommRecOFF",        "GpsCommRecSwitch",
        "GpsCommGetBase",       "GpsCommRoverRestart", "GpsCommDialup",        "GpsCommDialcut",
        "GpsCommVRSMove",       "GpsCommSetMode",      "GpsCommGetPosRec",     "GpsCommVRSMovePT",
        "GpsCommGetRecvInfo",   "GpsCommPauseWin",     "GpsCommSetFixPos",     "GpsCommVRSMode",
        "GpsCommGetConnect",    "GpsCommDlgAnt",       "GpsCommSetAnt",        "GpsCommGetInternal",
        "GpsCommRadioParam",    "GpsCommGetSvs",       "GpsCommNtripGetEntry", "GpsCommNtripGetParam",
        "GpsCommNtripSetParam", "GpsCommNtripConnect"};
    for (int n = 1; n <= 34; ++n) {
        FARPROC f = GetProcAddress(module, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(n)));
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f, GetProcAddressA(module, names[n - 1])) << n;
    }
}

TEST_F(ExportsOnPty, WithoutAPortTheWindowIdles) {
    SetGpsPortJkn(2, u"", 0);
    EXPECT_EQ(bind<int (*)(HWND, UINT, int)>(module, 3)(caller, kNotify, 2), -1); // no GpsCommInit
    EXPECT_EQ(bind<int (*)(int)>(module, 22)(1), -1);                             // no window to pause
    EXPECT_EQ(bind<int (*)()>(module, 26)(), -1);                                 // nor its antenna
    ASSERT_EQ(bind<int (*)()>(module, 1)(), 0);
    SetGpsPortJkn(0, u"", 0);
    olza::testkit::on_next_modal([](HWND) { olza::testkit::press(VK_ESCAPE); }); // the port choice, cancelled
    EXPECT_EQ(bind<int (*)(HWND, UINT, int)>(module, 3)(caller, kNotify, 2), -1);
    HWND strip = GetWindow(caller, GW_CHILD);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(IsWindowVisible(strip));
    olza::testkit::advance(5000);
    EXPECT_TRUE(Notices().empty()); // no step ran
    EXPECT_EQ(bind<int (*)(int)>(module, 22)(1), 0);
    EXPECT_EQ(bind<int (*)(int, int)>(module, 18)(2, 0), -1); // the mode waits for a link
    EXPECT_EQ(bind<int (*)()>(module, 4)(), 0);
    EXPECT_EQ(bind<int (*)()>(module, 4)(), 0);
    EXPECT_FALSE(IsWindow(strip));
}

TEST_F(ExportsOnPty, NtripConnectAsksFirstAndTellsTheClientsResult) {
    using olza::testkit::find_control;
    using olza::testkit::tap;
    ASSERT_EQ(GpsCommInit(), 0);
    std::u16string question;
    olza::testkit::on_next_modal([&](HWND box) {
        question = olza::testkit::text_of(find_control(box, IDC_TMB_TEXT));
        tap(find_control(box, IDC_TMB_OC_CANCEL));
    });
    EXPECT_EQ(GpsCommNtripConnect(caller, 1), -1);
    EXPECT_EQ(question, u"配信サーバーに接続します。");
    // Disconnecting while not connected: the client's -2, told in the box the wait dialog ends with.
    std::u16string told;
    olza::testkit::on_next_modal([](HWND box) { tap(find_control(box, IDC_TMB_OC_OK)); });
    olza::testkit::on_next_modal([&](HWND) {
        olza::testkit::on_next_modal([&](HWND box) {
            told = olza::testkit::text_of(find_control(box, IDC_TMB_TEXT));
            tap(find_control(box, IDC_TMB_OK));
        });
        olza::testkit::advance(1); // the wait dialog's work starts from its timer
    });
    EXPECT_EQ(GpsCommNtripConnect(caller, 0), -2);
    EXPECT_EQ(told, u"現在切断されています。[-2]");
}

TEST_F(ExportsOnPty, RoverFixesAndTheGettersReadIt) {
    serve();
    SetGpsPortJkn(2, u"", 0);
    SetIntJkn(u"RovAntenaType", 97);
    SetIntJkn(u"RovAntenaHigt", 1500);
    ASSERT_EQ(GpsCommInit(), 0);
    ASSERT_EQ(GpsCommCreateWin(caller, kNotify, 2), 0);
    EXPECT_EQ(GpsCommSetMode(2, 0), -1);
    ASSERT_TRUE(run_until([&] { return noticed(303); }));
    EXPECT_TRUE(noticed(2));
    EXPECT_EQ(GpsCommGetConnect(), 1);
    double lat = 0, lon = 0, h = 0;
    EXPECT_EQ(GpsCommGetPos3(&lat, &lon, &h), 0);
    EXPECT_NEAR(lat, 36.103, 1e-9);
    EXPECT_NEAR(lon, 140.087, 1e-9);
    EXPECT_NEAR(h, 65.2 - 1.5, 1e-6);
    WCHAR model[32], serial[32];
    GpsCommGetRecvInfo(model, serial);
    EXPECT_EQ(std::u16string(model), u"SIMRX");
    EXPECT_EQ(std::u16string(serial), u"SIM00001");
    EXPECT_EQ(GpsCommGetSvs(), 8);
    uint16_t type = 0;
    float height = 0;
    GpsCommGetAnt(&type, &height);
    EXPECT_EQ(type, 97);
    EXPECT_FLOAT_EQ(height, 1.5f);
    olza::gnss::GpsPosRec rec{};
    EXPECT_EQ(GpsCommGetPosRec(&rec), 0);
    olza::testkit::save_screenshot("gnsslink_exports_rover_fixed");

    // A new antenna height is kept for the rover in millimetres.
    EXPECT_EQ(GpsCommSetAnt(97, 1.565f), 0);
    EXPECT_EQ(GetIntJkn(u"RovAntenaHigt"), 1565);
    // The antenna dialog opens as a tap on its icon does.
    EXPECT_EQ(GpsCommDlgAnt(), 0);
    HWND antenna = olza::testkit::find_window_by_text(u"アンテナ情報");
    ASSERT_NE(antenna, nullptr);
    EXPECT_TRUE(IsWindowVisible(antenna));
    // Paused, the window leaves the receiver alone; resumed, it goes on.
    EXPECT_EQ(GpsCommPauseWin(1), 0);
    const int asked = sim.responder()->position_requests();
    olza::testkit::advance(3000);
    EXPECT_EQ(sim.responder()->position_requests(), asked);
    EXPECT_EQ(GpsCommPauseWin(0), 0);
    ASSERT_TRUE(run_until([&] { return sim.responder()->position_requests() > asked; }));
    // The masks as the settings gave them; recording on, then off again.
    uint8_t elevation = 0, dop = 0, satellites = 0;
    uint32_t age = 1;
    EXPECT_EQ(GpsCommGetMask(&elevation, &dop, &satellites, &age), 0);
    EXPECT_EQ(std::vector<int>({elevation, dop, satellites, static_cast<int>(age)}),
              std::vector<int>({15, 7, 5, 0}));
    Notices().clear();
    EXPECT_EQ(GpsCommRecON(), 0);
    EXPECT_EQ(GpsCommRecOFF(), 0);
    EXPECT_EQ(Notices(), std::vector<int>{323});
    // A restart without asking, a VRS move declined.
    Notices().clear();
    EXPECT_EQ(GpsCommRoverRestart(0), 0);
    EXPECT_TRUE(noticed(302));
    olza::testkit::on_next_modal(
        [](HWND box) { olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_YN_NO)); });
    EXPECT_EQ(GpsCommVRSMove(), -1);
    EXPECT_EQ(GpsCommDestroyWin(), 0);
    EXPECT_EQ(GpsCommGetConnect(), 0);
    EXPECT_EQ(GpsCommFini(), 0);
}

// The receiver on the Bluetooth port (4) at its address: while the stack refuses to register the
// port the user is told once, however often the link tries again; once it registers, the link
// finds the receiver, and the registration lasts as long as the window.
TEST_F(ExportsOnPty, ABluetoothReceiverIsFoundOnceItsPortRegisters) {
    serve(4);
    // Paired already, so the link takes the port setting as it stands.
    ASSERT_NO_FATAL_FAILURE(olza::gnssprefs::test::pair(u"modem", u"0006660123AB", u"SIMRX(GNSS)"));
    SetGpsPortJkn(4, u"0006660123AB", 0);
    olza::bluetooth_set_state(olza::BluetoothState::Broken);
    std::vector<std::u16string> told;
    olza::testkit::on_next_modal([&](HWND box) {
        told.push_back(olza::testkit::text_of(olza::testkit::find_control(box, IDC_TMB_TEXT)));
        olza::testkit::save_screenshot("gnsslink_exports_bluetooth_refused");
        olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_OK));
    });
    ASSERT_EQ(GpsCommInit(), 0);
    ASSERT_EQ(GpsCommCreateWin(caller, kNotify, 2), 0);
    for (int i = 0; i < 400; ++i) // 20 s of the window's ticks: a reopening every 5 s
        olza::testkit::advance(50);
    olza::testkit::forget_pending_answers();
    ASSERT_EQ(told.size(), 1u);
    std::erase(told[0], u'\n');
    EXPECT_EQ(told[0], u"Bluetoothデバイスの初期化に失敗しました。QRVをリセットしてください。");
    EXPECT_FALSE(noticed(2));

    olza::bluetooth_set_state(olza::BluetoothState::Up);
    ASSERT_TRUE(run_until([&] { return noticed(2); })) << "the receiver was not found";
    const std::vector<olza::BluetoothRegistration> live = olza::bluetooth_registrations();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].index, 4u);
    EXPECT_EQ(live[0].params.device, 0x0006'6601'23ABULL);
    WCHAR model[32], serial[32];
    GpsCommGetRecvInfo(model, serial);
    EXPECT_EQ(std::u16string(model), u"SIMRX");
    EXPECT_EQ(GpsCommDestroyWin(), 0);
    EXPECT_TRUE(olza::bluetooth_registrations().empty());
    EXPECT_EQ(GpsCommFini(), 0);
}

// A base station whose receiver answers a phone modem: GpsCommSetBase readies the modem behind the
// receiver (escape, then the initialisation text passed through) and then sends the base record;
// incomplete modem texts stop the job before anything is sent; without the modem transfer flag
// the record goes out alone.
TEST_F(ExportsOnPty, BaseStationAnsweringAPhoneModemThroughTheExports) {
    serve();
    SetGpsPortJkn(2, u"", 0);
    SetRadioJkn(0, 1, 3, 2, 0); // the modem on the receiver's port 1 at 9600 8N1
    SetGpsFormat(0, 3);
    SetGpsRadio(0, 1); // a phone modem
    ASSERT_EQ(GpsCommInit(), 0);
    ASSERT_EQ(GpsCommCreateWin(caller, kNotify, 0), 0);
    const struct {
        const char16_t* init;
        int transfer;
        std::vector<std::u16string> boxes;
        int notice;
        std::vector<std::string> modem;
        bool record;
    } cases[] = {
        {u"ATZ",
         1,
         {u"転送を完了しました。[OK]ボタンを押して、移動局の観測に移って下さい。"},
         201,
         {"+++", "ATZ\r\n"},
         true},
        {u"", 1, {u"モデム初期化パラメータが設定されていません。", u"転送を中止しました。"}, 202, {}, false},
        {u"ATZ", 0, {u"転送を完了しました。[OK]ボタンを押して、移動局の観測に移って下さい。"}, 201, {}, true},
    };
    double lat = 36.1, lon = 140.08, height = 60.25;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        SCOPED_TRACE(c.transfer);
        ASSERT_TRUE(run_until([&] { return GpsCommGetConnect() == 1 && IsWindowEnabled(caller); }));
        SetModemJkn(c.init, u"ATDT", u"OK", u"+++", u"ATH", 5, c.transfer);
        const CollectorResponder& receiver = *sim.responder();
        const size_t texts = receiver.modem_texts().size(), records = receiver.base_records().size();
        Notices().clear();
        std::u16string question;
        olza::testkit::on_next_modal([&](HWND box) {
            question = olza::testkit::text_of(olza::testkit::find_control(box, IDC_TMB_TEXT));
            olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_YN_YES));
        });
        ASSERT_EQ(GpsCommSetBase(&lat, &lon, &height), 0);
        EXPECT_EQ(question, u"基準局受信機へ設定データ\nを転送します。\n\nよろしいですか？");
        EXPECT_FALSE(IsWindowEnabled(caller));
        std::vector<std::u16string> told;
        for (size_t i = 0; i < c.boxes.size(); ++i)
            olza::testkit::on_next_modal([&](HWND box) {
                std::u16string text = olza::testkit::text_of(olza::testkit::find_control(box, IDC_TMB_TEXT));
                std::erase(text, u'\n');
                told.push_back(text);
                olza::testkit::tap(olza::testkit::find_control(box, IDC_TMB_OK));
            });
        ASSERT_TRUE(run_until([&] { return noticed(201) || noticed(202); }));
        EXPECT_EQ(NoticeCount(201) + NoticeCount(202), 1);
        EXPECT_EQ(NoticeCount(c.notice), 1);
        EXPECT_EQ(told, c.boxes);
        EXPECT_TRUE(IsWindowEnabled(caller));
        const std::vector<std::string>& modem = receiver.modem_texts();
        EXPECT_EQ(std::vector<std::string>(modem.begin() + static_cast<std::ptrdiff_t>(texts), modem.end()),
                  c.modem);
        ASSERT_EQ(receiver.base_records().size(), records + (c.record ? 1 : 0));
        if (c.record) {
            EXPECT_EQ(receiver.base_records().back(), (std::array<double, 3>{36.1, 140.08, 60.25}));
        }
        olza::testkit::forget_pending_answers();
        // A failed job starts the link over; the next job waits until it is back.
        if (c.notice == 202) {
            ASSERT_TRUE(run_until([&] { return noticed(1) && noticed(2); }));
        }
    }
}

TEST_F(ExportsOnPty, ZbexRoverSwitchesToPacketsAndFixes) {
    Scenario scenario;
    scenario.zbex = true;
    other = std::make_unique<GnssSim>(scenario);
    GnssSim* sim = other.get();
    ASSERT_TRUE(sim->ok());
    ::setenv("OLZA_COM2", sim->device_path().c_str(), 1);
    server = std::thread([this, sim] {
        while (!stop)
            sim->serve(5);
    });
    dgps_rover(1);
    ASSERT_TRUE(run_until([&] { return noticed(303); }));
    EXPECT_TRUE(sim->zbex()->packet_mode());
    EXPECT_EQ(GpsCommGetConnect(), 1);
    WCHAR model[32], serial[32];
    GpsCommGetRecvInfo(model, serial);
    EXPECT_EQ(std::u16string(model), u"ZBEX");
    EXPECT_EQ(std::u16string(serial), u"");
    EXPECT_EQ(GpsCommGetSvs(), 6);
    double lat = 0, lon = 0, h = 0;
    GpsCommGetPos3(&lat, &lon, &h);
    EXPECT_NEAR(lat, 35.7, 0.1);
    EXPECT_NEAR(lon, 139.8, 0.1);
    // The position record is the data-collector protocol's only.
    olza::gnss::GpsPosRec rec{};
    rec.ten = 77;
    EXPECT_EQ(GpsCommGetPosRec(&rec), -1);
    EXPECT_EQ(rec.ten, 77);
    olza::testkit::save_screenshot("gnsslink_exports_zbex_rover");
    stop = true;
    server.join();
}

TEST_F(ExportsOnPty, NmeaRoverTakesGgaAndGoesOnAfterAPause) {
    other = std::make_unique<GnssSim>(default_scenario());
    GnssSim& nmea = *other;
    ASSERT_TRUE(nmea.ok());
    ::setenv("OLZA_COM2", nmea.device_path().c_str(), 1);
    dgps_rover(2);
    // The sender: an epoch every 20 ms of real time while the line is the receiver's.
    server = std::thread([&] {
        while (!stop) {
            nmea.emit_epoch();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    ASSERT_TRUE(run_until([&] { return GpsCommGetSvs() > 0; }));
    double lat = 0, lon = 0, h = 0;
    GpsCommGetPos3(&lat, &lon, &h);
    EXPECT_NEAR(lat, 36.103, 1e-6);
    EXPECT_NEAR(h, 65.2 - 1.0, 1e-6);
    olza::gnss::GpsPosRec rec{};
    EXPECT_EQ(GpsCommGetPosRec(&rec), -1);
    WCHAR model[32], serial[32];
    GpsCommGetRecvInfo(model, serial);
    EXPECT_EQ(std::u16string(model), u"NMEA");
    // Paused, the receiver keeps sending (the drainer empties the port); resumed, the link goes on.
    EXPECT_EQ(GpsCommPauseWin(1), 0);
    // Epochs that go out while paused (the clock stays still: the pause is in real time).
    const int at_pause = nmea.epochs_sent();
    for (int i = 0; i < 2000 && nmea.epochs_sent() < at_pause + 10; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(nmea.epochs_sent(), at_pause + 10);
    EXPECT_EQ(GpsCommPauseWin(0), 0);
    const int sent = nmea.epochs_sent();
    ASSERT_TRUE(run_until([&] { return nmea.epochs_sent() > sent + 3; }));
    EXPECT_EQ(GpsCommGetConnect(), 1);
    stop = true;
    server.join();
}

} // namespace
} // namespace gnsssim::test
