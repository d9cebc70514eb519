// The map store inside the main program: a stand-in for the plane-table program, started from
// the program menu, measures 500 points with the simulated instrument ("LL Local") and builds
// lines, polylines and line figures through them, then deletes a point used by two lines, a
// polyline and a figure. The process is killed; the next start finds the map left over and
// takes it over, every element and serial as before.

#include "libs/geopane/tests/e2e/map_digest.h"
#include "libs/geopane/tests/e2e/test_side.h"

#include "shell/tests/e2e/instrument_fixture.h"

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
    void Prepare(DWORD points, DWORD deleted) {
        const std::filesystem::path data = device_root() / "Disk/olzadata";
        std::filesystem::create_directories(data);
        write_host(data / "olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=310\r\n");
        write_probe_settings(u"Software\\MapProbe", {{u"Points", points}, {u"DeletePoint", deleted}});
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
TEST_F(MapEndToEnd, DISABLED_MeasuresTheMapAndWaitsToBeKilled) {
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
    const std::string said =
        testkit::run_child_until(self.c_str(),
                                 {"--gtest_filter=MapEndToEnd.DISABLED_MeasuresTheMapAndWaitsToBeKilled",
                                  "--gtest_also_run_disabled_tests"},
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

} // namespace
} // namespace geopane::testing
