// The map store inside the main program: a stand-in for the plane-table program, started from
// the program menu, measures 500 points with the simulated instrument ("LL Local") and builds
// lines, polylines and line figures through them, then deletes a point used by two lines, a
// polyline and a figure. The process is killed; the next start finds the map left over and
// takes it over, every element and serial as before. A day's map with every kind of element and
// 300 observation records is saved, and loaded into a fresh store record for record.

#include "libs/geopane/tests/e2e/map_digest.h"
#include "libs/geopane/tests/e2e/test_side.h"

#include "shell/tests/e2e/instrument_fixture.h"

#include "platform/core/local_memory.h"
#include "platform/files/object_store.h"
#include "platform/testkit/build_paths.h"
#include "platform/testkit/child_process.h"

#include <cstdio>
#include <sstream>

namespace geopane::testing {
namespace {

using namespace olza;

constexpr int kPoints = 500;
constexpr int kDeleted = 250;

class MapEndToEnd : public shell::test::InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::test_module_dir()) / "libmapprobe.so",
                                        bin() / "libmapprobe.so");
        add_on(310, "平板観測", "mapprobe.dll", 32);
    }

    // The menu with the stand-in on its first button, and what it is to measure.
    void Prepare(DWORD points, DWORD deleted, DWORD day = 0) {
        const std::filesystem::path data = device_root() / "Disk/olzadata";
        std::filesystem::create_directories(data);
        write_host(data / "olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=310\r\n");
        write_probe_settings(u"Software\\MapProbe",
                             {{u"Points", points}, {u"DeletePoint", deleted}, {u"Day", day}});
    }

    // Starts the main program and the stand-in from the menu; true once it has finished.
    bool RunProbe() {
        if (!start_connected())
            return false;
        testkit::tap(item(IDC_PRG_BUTTON1));
        HMODULE probe = nullptr;
        if (!shell::test::run_until([&] { return (probe = GetModuleHandle(u"mapprobe")) != nullptr; }, 60000))
            return false;
        m_done = reinterpret_cast<int (*)()>(GetProcAddressA(probe, "mapprobe_done"));
        m_left = reinterpret_cast<int (*)()>(GetProcAddressA(probe, "mapprobe_left"));
        return m_done && m_left && serve_probe([&] { return m_done() != 0; }, std::chrono::minutes(10));
    }

    static std::string Summary() {
        const std::string text = map_text();
        int32_t points = 0, lines = 0, polylines = 0, figures = 0;
        MapdbPnt_GetCnt(&points);
        MapdbLin_GetCnt(&lines);
        MapdbPly_GetCnt(&polylines);
        MapdbGen_GetCnt(&figures);
        std::ostringstream out;
        out << "map " << fnv1a(text) << " " << text.size() << " " << points << " " << lines << " "
            << polylines << " " << figures;
        return out.str();
    }

    int (*m_done)() = nullptr;
    int (*m_left)() = nullptr;
};

// The writer half of the next test, in a process of its own on the device root it is given.
TEST_F(MapEndToEnd, CHILD_MeasuresTheMapAndWaitsToBeKilled) {
    const char* shared = std::getenv("OLZA_DEVICE_ROOT");
    ASSERT_NE(shared, nullptr);
    write_host(std::filesystem::path(shared).parent_path() / "writer-device", outside().string());
    set_device_root(shared);
    Prepare(kPoints, kDeleted);
    ASSERT_TRUE(RunProbe());
    std::printf("%s\nwritten\n", Summary().c_str());
    std::fflush(stdout);
    shell::test::run_until([] { return false; }, 120000);
}

TEST_F(MapEndToEnd, FiveHundredObservedPointsAreTakenOverAfterAKill) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string said = testkit::run_child_until(
        self.c_str(), {"--gtest_filter=MapEndToEnd.CHILD_MeasuresTheMapAndWaitsToBeKilled", "--olza-child"},
        root(), "written\n", std::chrono::seconds(900));
    if (const std::string writer = read_host(outside() / "writer-device");
        writer.find("olza-device-") != std::string::npos)
        std::filesystem::remove_all(writer);
    ASSERT_NE(said.find("written\n"), std::string::npos) << "the writer did not finish:\n" << said;
    const std::string before =
        said.substr(said.find("map "), said.find('\n', said.find("map ")) - said.find("map "));

    // 500 points less the deleted one, 499 lines less its two, five polylines, ten figures.
    EXPECT_NE(before.find(" 499 497 5 10"), std::string::npos) << before;
    EXPECT_EQ(MapWin_ChkDat(), -1);

    Prepare(0, 0);
    ASSERT_TRUE(RunProbe());
    EXPECT_EQ(m_left(), -1);
    EXPECT_EQ(Summary(), before);
    // The polyline and the figure through the deleted point lost only that vertex.
    int32_t count = 0;
    MapPlyAttr attrs{};
    ASSERT_EQ(MapdbPly_Get(200030001, &count, &attrs), 0);
    EXPECT_EQ(count, 99);
    GenHeadRec head{};
    MapTimeRec time{};
    ASSERT_EQ(MapdbGen_Get(900050001, &count, &head, &time), 0);
    EXPECT_EQ(count, 49);
    EXPECT_GT(time.year, 2000);

    // Every serial goes on where the killed process stopped.
    int32_t id = -1;
    MapPntRec p{};
    ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    EXPECT_EQ(id, kPoints + 1);
    id = -1;
    ASSERT_EQ(MapdbLin_Put(&id, 1, 2, 1, 1, 1, 0, 0, 0, 1), 0);
    EXPECT_EQ(id, 100000000 + kPoints);
    id = 0;
    ASSERT_EQ(MapdbPly_Put(&id, 1, 1, 1, 0, 0, 0, 1), 0);
    EXPECT_EQ(id, 200060001);
    GenHeadRec figure{};
    id = 0;
    ASSERT_EQ(MapdbGen_Put(&id, figure), 0);
    EXPECT_EQ(id, 900110001);
}

TEST_F(MapEndToEnd, ADaysMapIsSavedAndLoadedRecordForRecord) {
    Prepare(300, 0, 1);
    ASSERT_TRUE(RunProbe());
    HMODULE probe = GetModuleHandle(u"mapprobe");
    auto saved = reinterpret_cast<int (*)()>(GetProcAddressA(probe, "mapprobe_saved"));
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved(), 0);
    const std::string before = map_text() + cad_and_observation_text();
    int32_t hvd = 0, gps = 0, cad = 0, texts = 0;
    MapdbHvd_GetCnt(&hvd);
    MapdbGps_GetCnt(&gps);
    MapdbCdPly_GetCnt(&cad);
    MapdbStr_GetCnt(&texts);
    EXPECT_EQ(hvd, 300);
    EXPECT_EQ(gps, 30);
    EXPECT_EQ(cad, 6);
    EXPECT_EQ(texts, 10);

    // The store closed (the saved map removes its databases), a fresh one holding other data.
    while (Mapdb_Cls() == 0) {
    }
    EXPECT_EQ(MapWin_ChkDat(), 0);
    ASSERT_EQ(Mapdb_Opn(1), 0);
    int32_t id = -1;
    MapPntRec other{};
    other.number = 9999;
    ASSERT_EQ(MapdbPnt_Put(&id, other), 0);
    ASSERT_EQ(MapdbHvd_Put(-1, HvdRec{}), 0);
    id = 0;
    ASSERT_EQ(MapdbCdLin_Put(&id, CadLinRec{}), 0);
    ASSERT_EQ(MapWin_LodDat(u"\\Disk\\olzadata\\day.map"), 0);
    EXPECT_EQ(map_text() + cad_and_observation_text(), before);

    // New elements follow the highest loaded ids.
    id = -1;
    ASSERT_EQ(MapdbPnt_Put(&id, other), 0);
    EXPECT_EQ(id, 301);
    ASSERT_EQ(MapdbHvd_Put(-1, HvdRec{}), 0);
    HANDLE h = CeOpenDatabase(nullptr, u"MJHvdDB", 0, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    WORD props = 0;
    ASSERT_NE(CeSeekDatabase(h, CEDB_SEEK_END, 0, nullptr), 0u);
    ASSERT_NE(CeReadRecordProps(h, CEDB_ALLOWREALLOC, &props, nullptr, &buffer, &size), 0u);
    EXPECT_EQ(reinterpret_cast<CEPROPVAL*>(buffer)[0].val.lVal, 301);
    LocalFree(buffer);
    CloseHandle(h);
    id = 0;
    ASSERT_EQ(MapdbCdLin_Put(&id, CadLinRec{}), 0);
    EXPECT_EQ(id, 600000007);

    // The same file cut and preceded by a stray word.
    const std::string file = read_host(device_root() / "Disk/olzadata/day.map");
    ASSERT_GT(file.size(), 300u);
    const size_t first_point = 116 + 4 + 4; // the display block, the tag, the first marker
    write_host(device_root() / "Disk/olzadata/cut.map", file.substr(0, first_point + 40));
    EXPECT_EQ(MapWin_LodDat(u"\\Disk\\olzadata\\cut.map"), -2);
    write_host(device_root() / "Disk/olzadata/cut.map", file.substr(0, first_point + 80 + 4 + 80));
    EXPECT_EQ(MapWin_LodDat(u"\\Disk\\olzadata\\cut.map"), 0);
    int32_t points = 0;
    MapdbPnt_GetCnt(&points);
    EXPECT_EQ(points, 2);
    write_host(device_root() / "Disk/olzadata/odd.map", std::string("\x63\x00\x00\x00", 4) + file);
    EXPECT_EQ(MapWin_LodDat(u"\\Disk\\olzadata\\odd.map"), 0);
    EXPECT_EQ(map_text() + cad_and_observation_text(), before);
}

} // namespace
} // namespace geopane::testing
