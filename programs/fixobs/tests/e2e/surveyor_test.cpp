// The fixed-point program inside the main program as a surveyor runs it, on the simulated
// instrument (noise off) and the manual clock: 定点観測 from the program menu, 基準座標観測,
// the instrument elevation taken from a benchmark sighted with the record key, station 1 stored
// by 次へ>; the program killed (SIGKILL) there, and the work record continued afterwards from
// the work-record tab shows the stored station and conditions.

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program_state.h"
#include "programs/fixobs/work_record.h"

#include "shell/tests/e2e/instrument_fixture.h"

#include "common/records/fix_records.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/utf.h"
#include "platform/testkit/self_writer.h"
#include "platform/user/commctrl/listview.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace olza::fixobs {
namespace {

using formkit::screen_test::enter_text;
using shell::test::run_until;

constexpr double kBenchmark = 8.0;
constexpr double kTargetHeight = 1.3;

class FixObsSurveyor : public shell::test::InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libfixobs.so",
                                        bin() / "libfixobs.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=360\r\n");
        SYSTEMTIME day{};
        day.wYear = 2024;
        day.wMonth = 10;
        day.wDay = 15;
        day.wHour = 12;
        clock_set_wall(day);
        // Station 1 at the origin, its instrument centre at 11.5 m; benchmark 9 north-east of
        // it, the prism 1.3 m above its 8.0 m mark.
        tssim::World world = m_world;
        world.station_x = 0;
        world.station_y = 0;
        world.station_z = 10.0;
        world.instrument_height = 1.5;
        world.zero_azimuth_deg = 0;
        world.targets = {{9, "BM", 30.0, 40.0, kBenchmark + kTargetHeight, tssim::Target::Prism, 0, 0}};
        world.aim = 9;
        m_world = world;
        linkhost::set_local_instrument(nullptr);
        m_instrument = std::make_shared<tssim::Instrument>(world);
        shell::test::g_instrument = m_instrument.get();
        linkhost::set_local_instrument(m_instrument);
    }

    // A control of the program's screen titled `title` in its 1006.
    static HWND Find(const char16_t* title, int id) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && testkit::text_of(w) == u"定点観測")
                if (HWND t = testkit::find_control(w, IDC_FIX_TITLE);
                    t != nullptr && testkit::text_of(t) == title)
                    return testkit::find_control(w, id);
        return nullptr;
    }
    static HWND Menu(int id) { return Find(u"定点観測", id); }
    static HWND Station(int id) { return Find(u"基準座標観測", id); }
    static HWND Benchmark(int id) { return Find(u"ベンチマーク観測", id); }

    // Taps and answers every box on the way with OK; their texts.
    static std::vector<std::u16string> TapNoting(HWND control) {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        for (int i = 0; i < 3; ++i)
            testkit::on_next_modal([seen](HWND box) {
                seen->push_back(testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT)));
                testkit::tap(GetDlgItem(box, IDC_TMB_OK));
                formkit::screen_test::end_if_open(box);
            });
        testkit::tap(control);
        run_until([] { return false; }, 30);
        testkit::forget_pending_answers();
        return *seen;
    }

    // The program from the menu up to the stored station.
    void StoreStationFromBenchmark() {
        ASSERT_TRUE(start_connected());
        const int record = JZaAppendNoName(1, u"ST1");
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, 0.0, 0.0), 0);
        testkit::tap(item(IDC_PRG_BUTTON1));
        ASSERT_TRUE(run_until([] { return Menu(1007) != nullptr; }, 60000));
        testkit::tap(Menu(1007));
        ASSERT_TRUE(run_until([] { return Station(IDC_FIX_BM) != nullptr; }, 60000));
        EXPECT_EQ(testkit::text_of(Station(IDC_FIX_PART_NAME)), u"2024.10.15");
        testkit::tap(Station(IDC_FIX_BM));
        ASSERT_TRUE(run_until([] { return Benchmark(IDC_FIX_BM_H) != nullptr; }, 60000));
        enter_text(Benchmark(IDC_FIX_BM_H), u"8.0");
        enter_text(Benchmark(IDC_FIX_TARGET_H), u"1.3");
        ASSERT_TRUE(m_instrument->aim_at(9));
        shell::test::run_for(500);
        testkit::tap(strip_control(shell::test::kRecordKey));
        ASSERT_TRUE(
            run_until([] { return !testkit::text_of(Benchmark(IDC_FIX_ELEVATION_TEXT)).empty(); }, 60000))
            << "the sighting gave no elevation";
        const double elevation = std::stod(to_utf8(testkit::text_of(Benchmark(IDC_FIX_ELEVATION_TEXT))));
        EXPECT_NEAR(elevation, m_world.station_z + m_world.instrument_height, 0.001);
        testkit::save_screenshot("fixobs_e2e_benchmark");
        for (const std::u16string& b : TapNoting(Benchmark(IDC_FIX_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(run_until([] { return Benchmark(IDC_FIX_BM_H) == nullptr; }, 60000));
        enter_text(Station(IDC_FIX_STATION_NO), u"1");
        testkit::save_screenshot("fixobs_e2e_station");
        for (const std::u16string& b : TapNoting(Station(IDC_FIX_BUTTON5)))
            ADD_FAILURE() << to_utf8(b);
    }

    // The work record as the surveyor left it: name, conditions, station from the benchmark,
    // and the safety log with the conditions and the station, in that order.
    void ExpectStationStored() {
        WCHAR name[260] = {}, title[260] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(1, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"2024.10.15");
        EXPECT_EQ(program, 360);
        FixState s;
        s.onWriteError = [] {};
        FixLoadWork(s, 1);
        records::FixStationRecord r;
        ASSERT_EQ(FixReadStation(s, &r), 0);
        EXPECT_EQ(r.stationPoint, 1);
        EXPECT_EQ(r.useElevation, 1);
        EXPECT_EQ(r.elevationDetermined, 1);
        EXPECT_EQ(r.elevationSource, 0);
        EXPECT_NEAR(r.elevation, m_world.station_z + m_world.instrument_height, 0.001);
        EXPECT_EQ(r.benchmarkElevation, kBenchmark);
        EXPECT_EQ(r.benchmarkTargetHeight, kTargetHeight);
        EXPECT_EQ(r.year, 2024);
        EXPECT_EQ(r.month, 10);
        EXPECT_EQ(r.day, 15);
        EXPECT_EQ(s.cond.faceCount, 2);
        EXPECT_EQ(s.cond.distanceCount, 2);
        EXPECT_EQ(s.cond.backsightSet, 1);

        ASSERT_EQ(VigilancyStt(nullptr, 360, u"", 0), 0);
        ASSERT_EQ(VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, 360), 0);
        std::vector<records::FixSafetyRecord> log;
        uint8_t buffer[300];
        uint16_t y = 0;
        uint8_t mo = 0, d = 0, h = 0, mi = 0;
        for (int size; (size = VigilancyRead(&y, &mo, &d, &h, &mi, buffer)) > 0;) {
            ASSERT_EQ(size, 248);
            records::FixSafetyRecord one;
            std::memcpy(&one, buffer, sizeof one);
            log.push_back(one);
        }
        VigilancyEnd();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].kind, records::kFixSafetyConditions);
        EXPECT_EQ(log[1].kind, records::kFixSafetyStation);
    }
};

// The writer half of the next test, run in a process of its own on the device root it is given.
TEST_F(FixObsSurveyor, DISABLED_WriterKilledAfterTheStation) {
    const char* shared = std::getenv("OLZA_FIXOBS_SHARED_ROOT");
    ASSERT_NE(shared, nullptr);
    write_host(std::filesystem::path(shared).parent_path() / "writer-device", outside().string());
    set_device_root(shared);
    ASSERT_NO_FATAL_FAILURE(StoreStationFromBenchmark());
    ASSERT_TRUE(run_until([] { return Station(IDC_FIX_PAGE) != nullptr; }, 60000)) << "the backsight follows";
    std::printf("station stored\n");
    std::fflush(stdout);
    run_until([] { return false; }, 100);
    ::pause();
}

TEST_F(FixObsSurveyor, KilledAfterTheStationReopensOnIt) {
    ::setenv("OLZA_FIXOBS_SHARED_ROOT", root().c_str(), 1);
    const std::string said =
        testkit::run_self_until("FixObsSurveyor.DISABLED_WriterKilledAfterTheStation", "station stored\n");
    ::unsetenv("OLZA_FIXOBS_SHARED_ROOT");
    if (const std::string writerDevice = read_host(outside() / "writer-device");
        writerDevice.find("olza-device-") != std::string::npos)
        std::filesystem::remove_all(writerDevice);
    ASSERT_NE(said.find("station stored\n"), std::string::npos) << said;
    ASSERT_NO_FATAL_FAILURE(ExpectStationStored());

    // Continued from the work-record tab: the station and the conditions it was stored with.
    ASSERT_TRUE(start_connected());
    select_tab(1);
    HWND records = item(IDC_DAT_RECORDS);
    ASSERT_EQ(SendMessage(records, LVM_GETITEMCOUNT, 0, 0), 1);
    LVITEM row{};
    row.stateMask = row.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(records, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&row));
    testkit::tap(item(IDC_DAT_CORRECT));
    ASSERT_TRUE(run_until([] { return Station(IDC_FIX_STATION_NO) != nullptr; }, 60000));
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_PART_NAME)), u"2024.10.15");
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_STATION_NO)), u"1");
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_HEIGHT_LABEL)), u"器械標高");
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_ELEVATION_TEXT)), u"11.5000");
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_FACE_TEXT)), u"2回(正反)");
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_DIST_TEXT)), u"2回");
    EXPECT_EQ(testkit::text_of(Station(IDC_FIX_SET_TEXT)), u"方向角セット");
    testkit::save_screenshot("fixobs_e2e_restarted");
    testkit::tap(Station(IDC_FIX_BUTTON0));
    EXPECT_TRUE(run_until([] { return Station(IDC_FIX_STATION_NO) == nullptr; }, 60000))
        << "終了 on a work record opened from the tab ends the program";
}

} // namespace
} // namespace olza::fixobs
