// The fixed-point program inside the main program as a surveyor runs it, on the simulated
// instrument (noise off) and the manual clock: 定点観測 from the program menu, 基準座標観測,
// the instrument elevation taken from a benchmark sighted with the record key, station 1 stored
// by 次へ>; the program killed (SIGKILL) there, and the work record continued afterwards from
// the work-record tab shows the stored station and conditions.

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program_state.h"
#include "programs/fixobs/work_record.h"

#include "programs/fixobs/tests/e2e/surveyor_fixture.h"

#include "common/records/fix_records.h"
#include "libs/pointstore/pointstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/kernel/utf.h"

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

class BenchmarkSurveyor : public FixObsSurveyor {
protected:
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

        const std::vector<std::vector<uint8_t>> log = shell::test::read_safety_log(360);
        ASSERT_EQ(log.size(), 2u);
        for (const std::vector<uint8_t>& entry : log)
            ASSERT_EQ(entry.size(), sizeof(records::FixSafetyRecord));
        EXPECT_EQ(log[0][0], records::kFixSafetyConditions);
        EXPECT_EQ(log[1][0], records::kFixSafetyStation);
    }
};

// The writer half of the next test, run in a process of its own on the device root it is given.
TEST_F(BenchmarkSurveyor, CHILD_WriterKilledAfterTheStation) {
    ASSERT_NO_FATAL_FAILURE(become_writer());
    ASSERT_NO_FATAL_FAILURE(StoreStationFromBenchmark());
    ASSERT_TRUE(run_until([] { return Station(IDC_FIX_PAGE) != nullptr; }, 60000)) << "the backsight follows";
    say("station stored\n");
    run_until([] { return false; }, 100);
    ::pause();
}

TEST_F(BenchmarkSurveyor, KilledAfterTheStationReopensOnIt) {
    const std::string said =
        run_killed_writer("BenchmarkSurveyor.CHILD_WriterKilledAfterTheStation", "station stored\n");
    ASSERT_NE(said.find("station stored\n"), std::string::npos) << said;
    ASSERT_NO_FATAL_FAILURE(ExpectStationStored());

    // Continued from the work-record tab: the station and the conditions it was stored with.
    ASSERT_TRUE(start_connected());
    ASSERT_NO_FATAL_FAILURE(continue_work_record(0, 1));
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
