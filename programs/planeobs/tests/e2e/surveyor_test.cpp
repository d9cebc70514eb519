// The plane observation program as a surveyor runs it: the main program connected to the
// simulated robotic instrument (noise off) on the manual clock, 平面観測 started from the program
// menu, a station stored and its sets observed by aiming the instrument and pressing its record
// key. The store, the safety log and the instrument's serial port are read afterwards as other
// readers would.

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/settings.h"
#include "programs/planeobs/tests/stored_records.h"
#include "programs/planeobs/views_resource.h"
#include "programs/planeobs/work_record.h"

#include "shell/tests/e2e/instrument_fixture.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/time.h"
#include "platform/kernel/utf.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/edit.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

namespace olza::planeobs {
namespace {

using formkit::screen_test::Box;
using formkit::screen_test::enter_text;
using shell::test::g_instrument;
using shell::test::kRecordKey;
using shell::test::run_until;

constexpr double kRho = 180.0 / std::numbers::pi;

class Surveyor : public shell::test::InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libplaneobs.so",
                                        bin() / "libplaneobs.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=31\r\n");
        // Station 1 at the origin, backsight 2 due north; targets 3 and 4 east and south-east.
        tssim::World world = m_world;
        world.station_x = 0;
        world.station_y = 0;
        world.station_z = 10.0;
        world.instrument_height = 1.5;
        world.zero_azimuth_deg = 0;
        world.serial = tssim::SerialPeerKind::Pty;
        world.targets = {
            {2, "BS", 100.0, 0.0, 11.5, tssim::Target::Prism, 0, 0},
            {3, "T3", 0.0, 80.0, 12.0, tssim::Target::Prism, 0, 0},
            {4, "T4", -50.0, 60.0, 9.0, tssim::Target::Prism, 0, 0},
        };
        world.aim = 2;
        m_world = world;
        linkhost::set_local_instrument(nullptr);
        m_instrument = std::make_shared<tssim::Instrument>(world);
        g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
    }

    void TearDown() override {
        if (m_serial >= 0)
            ::close(m_serial);
        InstrumentTest::TearDown();
    }

    // A control of the program's live screen (the main program's own windows use the same ids).
    // Started and connected as the fixture does, but the level screen is given the time a loaded
    // machine needs: OK is tapped again after each wait for the instrument's tilt readings.
    bool StartConnectedPatiently() {
        testkit::on_next_modal([](HWND screen) {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (modal_open(screen) && std::chrono::steady_clock::now() < give_up) {
                testkit::tap(GetDlgItem(screen, IDOK));
                if (modal_open(screen))
                    run_until([] { return false; }, 40);
            }
            formkit::screen_test::end_if_open(screen);
        });
        testkit::on_next_modal([](HWND screen) { SendMessage(screen, WM_COMMAND, IDCANCEL, 0); });
        const bool ready =
            start() && strip() != nullptr &&
            run_until([&] { return IsWindowEnabled(strip_control(shell::test::kMeasureKey)) != FALSE; },
                      60000);
        testkit::forget_pending_answers();
        return ready;
    }

    static HWND Find(int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w) == u"平面観測")
                if (HWND c = testkit::find_control(w, id))
                    return c;
        return nullptr;
    }
    // Types into a field of the program's screen, which the strip may have left inactive.
    static void Type(int id, std::u16string_view text) {
        HWND field = Find(id);
        enter_text(field, text);
    }

    // Taps and answers every box on the way with OK, keeping their texts.
    std::vector<std::u16string> TapAnswering(HWND control, int boxes = 3) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < boxes; ++i)
            testkit::on_next_modal([seen](HWND box) {
                seen->push_back(formkit::screen_test::without_line_feeds(
                    testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT))));
                testkit::tap(GetDlgItem(box, IDOK));
                formkit::screen_test::end_if_open(box);
            });
        testkit::tap(control);
        run_until([] { return false; }, 30);
        testkit::forget_pending_answers();
        return *seen;
    }

    static std::vector<ObservationRecord> Stored() { return StoredObservations(); }

    // Aims at the target on the current face and presses the strip's record key; true once the
    // observation is stored.
    bool Observe(int target, const char16_t* typedNo = nullptr, bool distance = false) {
        const size_t before = Stored().size();
        if (typedNo != nullptr)
            Type(IDC_POINT_NO, typedNo);
        HWND measure = Find(IDC_MEASURE_DISTANCE);
        if (measure != nullptr && IsWindowVisible(measure) &&
            (IsDlgButtonChecked(GetParent(measure), IDC_MEASURE_DISTANCE) == BST_CHECKED) != distance)
            testkit::tap(measure);
        if (!g_instrument->aim_at(target))
            return false;
        shell::test::run_for(500);
        // A box on the way is answered with OK and fails the test.
        auto seen = std::make_shared<std::u16string>();
        testkit::on_next_modal([seen](HWND box) {
            *seen = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            if (HWND ok = GetDlgItem(box, IDOK))
                testkit::tap(ok);
            formkit::screen_test::end_if_open(box);
        });
        testkit::tap(strip_control(kRecordKey));
        const bool stored = run_until([&] { return Stored().size() > before; }, 60000);
        testkit::forget_pending_answers();
        EXPECT_EQ(*seen, u"") << "target " << target << " " << g_instrument->control("where");
        return stored;
    }

    // Turns the telescope over to the other face.
    void Transit(bool toReverse) {
        g_instrument->control(toReverse ? "look 180 270" : "look 0 90");
        run_until([] { return false; }, 100);
    }

    // What the external display received since the last read.
    std::string ReadSerial() {
        run_until([] { return false; }, 100);
        std::string out;
        char buffer[512];
        for (ssize_t n; m_serial >= 0 && (n = ::read(m_serial, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }

    static double DmsDegrees(double dms) {
        const double d = std::floor(dms + 1e-9);
        const double m = std::floor((dms - d) * 100 + 1e-7);
        return d + m / 60 + ((dms - d) * 100 - m) * 100 / 3600;
    }

    // Waits until the instrument has stopped turning and points in the given face.
    bool InFace(bool reverse) {
        return run_until(
            [reverse] {
                const tssim::Instrument::State st = g_instrument->state();
                return !st.moving && (st.va > std::numbers::pi) == reverse;
            },
            60000);
    }

    // 平面観測 from the program menu onto the station screen of the work record "E2E".
    void OpenStationScreen() {
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
        Type(IDC_WORK_NAME, u"E2E");
        for (const std::u16string& b : TapAnswering(Find(IDC_TO_OBSERVATION)))
            ADD_FAILURE() << olza::to_utf8(b);
        ASSERT_TRUE(run_until([] { return Find(IDC_STATION_NO) != nullptr; }, 60000));
    }

    // Station 1 with backsight 2, both known, and set 1: 1r on the backsight and the targets
    // with distances, 1L back by their angles; set 2 then starts on the backsight in the
    // reverse face, with the circle set to its start angle.
    void StoreStationAndSetOne() {
        ASSERT_TRUE(StartConnectedPatiently());
        // The coordinate list knows the station and the backsight.
        for (auto [no, x, y] : {std::tuple{1, 0.0, 0.0}, std::tuple{2, 100.0, 0.0}}) {
            int record = JZaAppendNoName(no, u"");
            ASSERT_GE(record, 0);
            ASSERT_EQ(JZaPutXY(record, x, y), 0);
            ASSERT_EQ(JZaPutZ(record, no == 1 ? 10.0 : 11.5), 0);
        }
        SaveSetEndCondition({1, kStart2L, 120});
        ASSERT_NO_FATAL_FAILURE(OpenStationScreen());
        testkit::save_screenshot("planeobs_e2e_work");
        Type(IDC_SCALE, u"1.0");
        Type(IDC_STATION_NO, u"1");
        Type(IDC_INSTRUMENT_HEIGHT, u"1.5");
        if (IsWindowEnabled(Find(IDC_TEMPERATURE))) {
            Type(IDC_TEMPERATURE, u"15.0");
            Type(IDC_PRESSURE, u"1013.25");
        }
        testkit::save_screenshot("planeobs_e2e_station");
        std::vector<std::u16string> boxes = TapAnswering(Find(IDC_BUTTON5));
        EXPECT_TRUE(boxes.empty()) << std::string(boxes.front().begin(), boxes.front().end());
        ASSERT_TRUE(run_until([] { return Find(IDC_HA) != nullptr; }, 60000));
        testkit::save_screenshot("planeobs_e2e_observation");

        ASSERT_TRUE(Observe(2, u"2"));
        ASSERT_TRUE(Observe(3, u"3", true));
        ASSERT_TRUE(Observe(4, u"4", true));
        testkit::save_screenshot("planeobs_e2e_set1_direct");
        Transit(true);
        ASSERT_TRUE(Observe(4, nullptr, true));
        ASSERT_TRUE(Observe(3, nullptr, true));
        ASSERT_TRUE(Observe(2));
        testkit::save_screenshot("planeobs_e2e_set2_start");
        EXPECT_EQ(testkit::text_of(Find(IDC_FACE_LABEL)), u"2L");
        ASSERT_TRUE(Observe(2));
    }

    // The rest of set 2 from its second target in the reverse face: the screen itself turns
    // the instrument to the direct face for 2r, and the closing backsight ends the station.
    void FinishSetTwo() {
        ASSERT_TRUE(Observe(4));
        ASSERT_TRUE(InFace(false)) << "the screen turns to the direct face for 2r";
        ASSERT_TRUE(Observe(4));
        ASSERT_TRUE(Observe(3));
        ASSERT_TRUE(Observe(2));
        ASSERT_TRUE(
            run_until([] { return Find(IDC_HA) == nullptr && Find(IDC_STATION_NO) != nullptr; }, 60000))
            << "the last set done leads back to the station screen";
        testkit::save_screenshot("planeobs_e2e_station_done");
    }

    // Every stored record against the world (1", 1 mm): directions and the vertical angle of
    // its face, set 2 on the circle set to its start angle at the 2L backsight.
    void ExpectWorldGeometry(const std::vector<ObservationRecord>& stored) const {
        for (size_t i = 0; i < stored.size(); ++i) {
            const ObservationRecord& r = stored[i];
            const tssim::Target* t = m_world.target(r.pointNo);
            ASSERT_NE(t, nullptr) << i;
            const double dz = t->z - (m_world.station_z + m_world.instrument_height);
            const double hd = std::hypot(t->x, t->y);
            const bool reverse = r.faceStep == 1 || r.faceStep == 2 || r.faceStep == 5;
            const double circle = r.faceStep >= 2 ? DmsDegrees(kStart2L) - 180 : 0;
            const double ha = std::atan2(t->y, t->x) * kRho + (reverse ? 180 : 0) + circle;
            const double zenith = std::atan2(hd, dz) * kRho;
            const double va = reverse ? 360 - zenith : zenith;
            EXPECT_NEAR(std::remainder(DmsDegrees(r.ha) - ha, 360.0), 0, 1.0 / 3600) << i;
            EXPECT_NEAR(DmsDegrees(r.va), va, 1.0 / 3600) << i;
            if (r.distanceFlag) {
                EXPECT_NEAR(r.sd1, std::hypot(hd, dz), 0.001) << i;
            }
        }
    }

    // The safety log holds the station, then copies of the stored records in their order.
    static void ExpectSafetyLog(const std::vector<ObservationRecord>& stored) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        ASSERT_EQ(VigilancyReadInit(2000, 1, 1, 0, 0, static_cast<uint16_t>(now.wYear + 1), 1, 1, 0, 0, 31),
                  0);
        std::vector<std::vector<uint8_t>> safety;
        uint16_t y = 0;
        uint8_t mo = 0, d = 0, h = 0, mi = 0;
        uint8_t buffer[256];
        for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;)
            safety.emplace_back(buffer, buffer + size);
        ASSERT_EQ(safety.size(), stored.size() + 1);
        EXPECT_EQ(safety[0][0], kKindStation);
        for (size_t i = 0; i < stored.size(); ++i) {
            ASSERT_EQ(safety[i + 1].size(), static_cast<size_t>(kRecordSize));
            EXPECT_EQ(std::memcmp(safety[i + 1].data(), &stored[i], 80), 0) << "record " << i;
            EXPECT_EQ(std::count(safety[i + 1].begin() + 80, safety[i + 1].end(), 0), 16)
                << "reserved, " << i;
        }
    }

    // Face steps and point numbers of the stored records as the surveyor observed them; kinds
    // follow from the numbers (the backsight's are kind 3) and serials from the order.
    static void ExpectSequence(const std::vector<ObservationRecord>& stored, size_t count) {
        constexpr int kFaces[13] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
        constexpr int kNumbers[13] = {2, 3, 4, 4, 3, 2, 2, 3, 4, 4, 3, 2};
        ASSERT_EQ(stored.size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(stored[i].faceStep, kFaces[i]) << i;
            EXPECT_EQ(stored[i].pointNo, kNumbers[i]) << i;
            EXPECT_EQ(stored[i].kind, kNumbers[i] == 2 ? kKindBacksight : kKindTarget) << i;
            EXPECT_EQ(stored[i].serial, static_cast<int>(i + 1)) << i;
        }
    }

    // Runs the writer below in a process of its own and kills it (SIGKILL) as soon as its
    // output holds the mark, or after five minutes; its output up to then.
    static std::string RunWriterUntil(const std::string& mark) {
        int out[2];
        if (::pipe(out) != 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
            ::execl(self.c_str(), self.c_str(), "--gtest_filter=Surveyor.DISABLED_WriterKilledMidSetTwo",
                    "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string text;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (text.find(mark) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
            pollfd p{out[0], POLLIN, 0};
            char buffer[512];
            ssize_t n = 0;
            if (::poll(&p, 1, 100) > 0 && (n = ::read(out[0], buffer, sizeof buffer)) <= 0)
                break;
            text.append(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(out[0]);
        return text;
    }

    static constexpr double kStart2L = 270.1230; // 270°12'30"

    int m_serial = -1;
};

TEST_F(Surveyor, TwoSetsFromTheProgramMenu) {
    // The serial port's other end is read as the external display would.
    m_serial = ::open(m_instrument->serial_device().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(m_serial, 0);
    termios raw{};
    ::tcgetattr(m_serial, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_serial, TCSANOW, &raw);
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    const std::string serial = ReadSerial();
    ASSERT_TRUE(Observe(3));
    ASSERT_NO_FATAL_FAILURE(FinishSetTwo());

    const std::vector<ObservationRecord> stored = Stored();
    ExpectSequence(stored, 12);
    ExpectWorldGeometry(stored);
    EXPECT_DOUBLE_EQ(stored[6].ha, kStart2L) << "the 2L backsight reads the start angle";
    ExpectSafetyLog(stored);

    // The external display got the station first, then the observations.
    const size_t station = serial.find("\x01\x02M");
    const size_t observation = serial.find("\x01\x02S");
    ASSERT_NE(station, std::string::npos) << serial;
    ASSERT_NE(observation, std::string::npos) << serial;
    EXPECT_LT(station, observation);
}

// The writer half of the next test, run in a process of its own on the device root it is given:
// it prints each stored observation's count and is killed in the middle of set 2.
TEST_F(Surveyor, DISABLED_WriterKilledMidSetTwo) {
    const char* shared = std::getenv("OLZA_PLANEOBS_SHARED_ROOT");
    ASSERT_NE(shared, nullptr);
    // This process's own device folder goes with the shared one once the writer is killed.
    write_host(std::filesystem::path(shared).parent_path() / "writer-device", outside().string());
    set_device_root(shared);
    ASSERT_NO_FATAL_FAILURE(StoreStationAndSetOne());
    ASSERT_TRUE(Observe(3));
    std::printf("stored %zu\n", Stored().size());
    std::fflush(stdout);
    run_until([] { return false; }, 120000);
}

TEST_F(Surveyor, KilledMidSetTwoLosesNothingStored) {
    // The writer: this test program again, on this test's device root.
    ::setenv("OLZA_PLANEOBS_SHARED_ROOT", root().c_str(), 1);
    const std::string said = RunWriterUntil("stored 8\n");
    ::unsetenv("OLZA_PLANEOBS_SHARED_ROOT");
    if (const std::string writerDevice = read_host(outside() / "writer-device");
        writerDevice.find("olza-device-") != std::string::npos)
        std::filesystem::remove_all(writerDevice);
    ASSERT_NE(said.find("stored 8\n"), std::string::npos) << "the writer stopped before set 2:\n" << said;

    // Nothing stored before the kill is lost, in the store or in the safety log.
    const std::vector<ObservationRecord> before = Stored();
    ExpectSequence(before, 8);
    ExpectWorldGeometry(before);
    ASSERT_EQ(VigilancyStt(nullptr, 31, u"", 0), 0);
    ExpectSafetyLog(before);
    VigilancyEnd();

    // The program again, on the work record chosen from the work-record tab as a surveyor
    // continues one: its name is back, and the station screen offers the station after the
    // stored one (reopening station 1 itself is the station search's). Station 1's list is what
    // the observation screen would load, record for record, and the safety log still holds it.
    ASSERT_TRUE(StartConnectedPatiently());
    select_tab(1);
    HWND records = item(IDC_DAT_RECORDS);
    ASSERT_EQ(SendMessage(records, LVM_GETITEMCOUNT, 0, 0), 1);
    LVITEM row{};
    row.stateMask = row.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(records, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&row));
    testkit::tap(item(IDC_DAT_CORRECT));
    ASSERT_TRUE(run_until([] { return Find(IDC_WORK_NAME) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Find(IDC_WORK_NAME)), u"E2E");
    for (const std::u16string& b : TapAnswering(Find(IDC_TO_OBSERVATION)))
        ADD_FAILURE() << olza::to_utf8(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_STATION_NO) != nullptr; }, 60000));
    testkit::save_screenshot("planeobs_e2e_work_reopened");
    EXPECT_EQ(testkit::text_of(Find(IDC_STATION_NO)), u"") << "a new station after the stored one";
    const std::vector<ObservationRecord> reopened = Stored();
    ASSERT_EQ(reopened.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&reopened[i], &before[i], 80), 0) << i;
    ExpectSafetyLog(before);

    // Station 1 again through the station search, the observations from the first empty entry
    // through the observation search's new observation in 2L, and set 2 finished on screen.
    auto rows = std::make_shared<int>(-1);
    auto boxText = std::make_shared<std::u16string>();
    testkit::on_next_modal([rows, boxText](HWND search) {
        HWND list = GetDlgItem(search, IDC_SEARCH_LIST);
        *rows = formkit::screen_test::row_count(list);
        LVITEM first{};
        first.stateMask = first.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
        testkit::on_next_modal([boxText](HWND box) {
            *boxText = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            formkit::screen_test::end_if_open(box);
        });
        testkit::tap(GetDlgItem(search, IDOK));
        formkit::screen_test::end_if_open(search);
    });
    testkit::tap(Find(IDC_BUTTON1));
    run_until([] { return false; }, 30);
    testkit::forget_pending_answers();
    EXPECT_EQ(*boxText, u"");
    EXPECT_EQ(*rows, 1);
    ASSERT_EQ(testkit::text_of(Find(IDC_STATION_NO)), u"1") << "station 1 chosen in the search";
    for (const std::u16string& b : TapAnswering(Find(IDC_BUTTON5)))
        ADD_FAILURE() << olza::to_utf8(b);
    ASSERT_TRUE(run_until([] { return Find(IDC_HA) != nullptr; }, 60000));

    auto shown = std::make_shared<int>(-1);
    testkit::on_next_modal([shown, boxText](HWND search) {
        HWND tabs = GetDlgItem(search, IDC_OBS_TAB);
        SendMessage(tabs, TCM_SETCURSEL, 2, 0);
        NMHDR changed{tabs, static_cast<UINT_PTR>(IDC_OBS_TAB), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessage(search, WM_NOTIFY, IDC_OBS_TAB, reinterpret_cast<LPARAM>(&changed));
        *shown = formkit::screen_test::row_count(GetDlgItem(search, IDC_OBS_LIST0 + 4));
        testkit::on_next_modal([boxText](HWND box) {
            *boxText = testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT));
            formkit::screen_test::end_if_open(box);
        });
        testkit::tap(GetDlgItem(search, IDC_SEARCH_NEW));
        formkit::screen_test::end_if_open(search);
    });
    testkit::tap(Find(IDC_BUTTON0));
    testkit::tap(Find(IDC_BUTTON3));
    run_until([] { return false; }, 30);
    testkit::forget_pending_answers();
    EXPECT_EQ(*boxText, u"");
    EXPECT_EQ(*shown, 2) << "2L holds the backsight and target 3";
    ASSERT_TRUE(InFace(true)) << "the first empty entry is 2L's";
    testkit::save_screenshot("planeobs_e2e_resumed_set2");
    ASSERT_NO_FATAL_FAILURE(FinishSetTwo());

    const std::vector<ObservationRecord> finished = Stored();
    ExpectSequence(finished, 12);
    ExpectWorldGeometry(finished);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&finished[i], &before[i], 80), 0) << i;
}

} // namespace
} // namespace olza::planeobs
