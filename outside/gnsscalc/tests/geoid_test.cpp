#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/kernel/module.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/shared_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class GeoidTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        std::filesystem::path grid = olza::testkit::shared_data("geoid/jp_gsi_gsigeo2011.tif");
        if (!std::filesystem::exists(grid))
            GTEST_SKIP() << "GSIGEO2011 grid not found beside the checkout (../shared/data/geoid)";
        std::filesystem::create_directories(data());
        std::filesystem::copy_file(grid, data() / "geoid.wld");
    }
    void TearDown() override {
        gc_Fini();
        DeviceTest::TearDown();
    }
    std::filesystem::path data() const { return root() / "Disk" / "olzadata"; }
    static void configure(const char16_t* on) {
        SetAppJkn(99999, u"GeoHosei", on);
        SetAppJkn(99999, u"GeoFolder", u"\\Disk\\olzadata");
        SetAppJkn(99999, u"GeoFile", u"geoid.wld");
    }
};

TEST_F(GeoidTest, HeightsInsideAndNoneOutside) {
    configure(u"1");
    gc_Init();
    double n = 0;
    ASSERT_EQ(gc_GeoidHeight(36.103, 140.087, 0, nullptr, &n), 0);
    EXPECT_NEAR(n, 40.1817, 0.0001);
    ASSERT_EQ(gc_GeoidHeight(35.681236, 139.767125, 0, nullptr, &n), 0);
    EXPECT_NEAR(n, 36.6625, 0.0001);
    // Okinawa lies outside the area where the mainland heights this geoid serves are defined,
    // the open sea south of Honshu on no-data cells, Europe outside the grid: never 0.
    for (auto [lat, lon] : {std::pair{26.2, 127.7}, {30.0, 140.0}, {48.0, 2.0}}) {
        ASSERT_EQ(gc_GeoidHeight(lat, lon, 0, nullptr, &n), 0);
        EXPECT_EQ(n, kNoGeoidHeight) << lat << " " << lon;
    }
    double elev = 0;
    ASSERT_EQ(gc_Elevation(36.103, 140.087, 100.0, &elev), 0);
    EXPECT_NEAR(elev, 100.0 - 40.1817, 0.0001);
    ASSERT_EQ(gc_Elevation(26.2, 127.7, 100.0, &elev), 0);
    EXPECT_EQ(elev, 100.0);
}

TEST_F(GeoidTest, TheSwitchIsTakenAsTheProgramsStoreIt) {
    // The programs store "GeoHosei" as a number; older settings hold it as text.
    struct Case {
        bool number;
        int on;
        double elevation;
    };
    for (const Case& c :
         {Case{true, 1, 100.0 - 40.1817}, Case{true, 0, 100.0}, Case{false, 1, 100.0 - 40.1817}}) {
        configure(u"0");
        if (c.number)
            SetIntJkn(u"GeoHosei", c.on);
        else
            SetAppJkn(99999, u"GeoHosei", c.on ? u"1" : u"0");
        gc_Init();
        double elev = 0;
        ASSERT_EQ(gc_Elevation(36.103, 140.087, 100.0, &elev), 0);
        EXPECT_NEAR(elev, c.elevation, 0.0001) << c.number << " " << c.on;
    }
}

TEST_F(GeoidTest, SwitchOffLeavesHeightsButKeepsGeoidHeights) {
    configure(u"0");
    gc_Init();
    double elev = 0, n = 0;
    ASSERT_EQ(gc_Elevation(36.103, 140.087, 100.0, &elev), 0);
    EXPECT_EQ(elev, 100.0);
    ASSERT_EQ(gc_GeoidHeight(36.103, 140.087, 0, nullptr, &n), 0);
    EXPECT_NEAR(n, 40.1817, 0.0001);
}

TEST_F(GeoidTest, LoadChecksTheFileAndReadsItsVersion) {
    configure(u"1");
    WCHAR version[22] = {};
    EXPECT_EQ(gc_LoadGeoid(0, u"\\Disk\\olzadata\\geoid.wld", version), 0);
    EXPECT_EQ(std::u16string(version), u"GSIGEO2011");
    write_host(data() / "geoid.wld.ver", "GSIGEO2011 Ver.2.1 with a long tail\r\n");
    EXPECT_EQ(gc_LoadGeoid(0, u"\\Disk\\olzadata\\geoid.wld", version), 0);
    EXPECT_EQ(std::u16string(version), u"GSIGEO2011 Ver.2.1 wi");
    write_host(data() / "bad.wld", "not a grid");
    EXPECT_NE(gc_LoadGeoid(0, u"\\Disk\\olzadata\\bad.wld", version), 0);
    EXPECT_NE(gc_LoadGeoid(0, u"\\Disk\\olzadata\\missing.wld", version), 0);
    EXPECT_NE(gc_LoadGeoid(0, nullptr, version), 0);
}

// PROJ reports a grid it cannot read as a geoid through the library's own, silent context: the
// surveyor's program writes nothing to standard error.
class GeoidFileTest : public olza::testkit::DeviceTest {};

TEST_F(GeoidFileTest, FilesThatAreNoGeoidFailQuietly) {
    std::filesystem::path data = root() / "Disk" / "olzadata";
    std::filesystem::create_directories(data);
    write_host(data / "text.wld", "not a grid");
    // A horizontal shift grid of Debian's proj-data: a real grid, but no vertical one.
    std::filesystem::path horizontal = "/usr/share/proj/ntf_r93.gsb";
    if (!std::filesystem::exists(horizontal))
        GTEST_SKIP() << horizontal << " (Debian proj-data) is not installed";
    std::filesystem::copy_file(horizontal, data / "horizontal.wld");
    WCHAR version[22] = {};
    testing::internal::CaptureStderr();
    int text = gc_LoadGeoid(0, u"\\Disk\\olzadata\\text.wld", version);
    int grid = gc_LoadGeoid(0, u"\\Disk\\olzadata\\horizontal.wld", version);
    std::string printed = testing::internal::GetCapturedStderr();
    gc_Fini();
    EXPECT_NE(text, 0);
    EXPECT_NE(grid, 0);
    EXPECT_EQ(printed, "");
}

// A GeoTIFF vertical grid written out by hand: 3 x 3 float samples 36 to 40 m over 35 to 37 N,
// 139 to 141 E (pixel is point, JGD2011), little-endian; `strips` false leaves out its rows per
// strip and strip byte counts, from which the TIFF library then works out no rows per strip.
std::string TinyGrid(bool strips) {
    std::string extra, out = std::string("II*\0\x08\0\0\0", 8);
    auto put = [](std::string& s, auto v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); };
    const int count = strips ? 13 : 11;
    const uint32_t extraAt = 8 + 2 + 12 * count + 4;
    auto add = [&](const auto* values, size_t n) {
        const uint32_t at = extraAt + static_cast<uint32_t>(extra.size());
        for (size_t i = 0; i < n; ++i)
            put(extra, values[i]);
        return at;
    };
    const float samples[] = {36, 36.5, 37, 37.5, 38, 38.5, 39, 39.5, 40};
    const double scale[] = {1, 1, 0}, tie[] = {0, 0, 0, 139, 37, 0};
    const uint16_t keys[] = {1, 1, 0, 3, 1024, 0, 1, 2, 1025, 0, 1, 2, 2048, 0, 1, 6668};
    const uint32_t pixels = add(samples, 9), scaleAt = add(scale, 3), tieAt = add(tie, 6),
                   keysAt = add(keys, 16);
    put(out, static_cast<uint16_t>(count));
    auto tag = [&](uint16_t code, uint16_t type, uint32_t n, uint32_t value) {
        put(out, code);
        put(out, type);
        put(out, n);
        put(out, value);
    };
    tag(256, 3, 1, 3);  // width
    tag(257, 3, 1, 3);  // height
    tag(258, 3, 1, 32); // bits per sample
    tag(259, 3, 1, 1);  // no compression
    tag(262, 3, 1, 1);  // black is zero
    tag(273, 4, 1, pixels);
    tag(277, 3, 1, 1); // samples per pixel
    if (strips) {
        tag(278, 3, 1, 3);  // rows per strip
        tag(279, 4, 1, 36); // strip bytes
    }
    tag(339, 3, 1, 3); // float samples
    tag(33550, 12, 3, scaleAt);
    tag(33922, 12, 6, tieAt);
    tag(34735, 3, 16, keysAt);
    put(out, uint32_t{0});
    return out + extra;
}

// PROJ divides by a grid's rows per strip without looking: a grid that has none is refused
// before it reaches PROJ, rather than ending the process.
TEST_F(GeoidFileTest, AGridWithoutRowsPerStripIsRefusedQuietly) {
    std::filesystem::path data = root() / "Disk" / "olzadata";
    std::filesystem::create_directories(data);
    write_host(data / "sound.jpn", TinyGrid(true));
    write_host(data / "no-rows.jpn", TinyGrid(false));
    WCHAR version[22] = {};
    testing::internal::CaptureStderr();
    const int sound = gc_LoadGeoid(0, u"\\Disk\\olzadata\\sound.jpn", version);
    const int noRows = gc_LoadGeoid(0, u"\\Disk\\olzadata\\no-rows.jpn", version);
    const std::string printed = testing::internal::GetCapturedStderr();
    gc_Fini();
    EXPECT_EQ(sound, 0);
    EXPECT_NE(noRows, 0);
    EXPECT_EQ(printed, "");
}

TEST_F(GeoidTest, EveryOrdinalBindsItsExport) {
    HMODULE module = LoadLibrary(u"gnsscalc");
    ASSERT_NE(module, nullptr);
    const std::pair<int, const char*> table[] = {
        {1, "gc_PackedToDeg"},  {2, "gc_DegToPacked"},  {3, "gc_GnssToDatum"},   {4, "gc_GnssToEcef"},
        {5, "gc_GnssToPlane"},  {6, "gc_DatumToGnss"},  {8, "gc_DatumToPlane"},  {9, "gc_EcefToGnss"},
        {10, "gc_EcefToDatum"}, {13, "gc_PlaneToGnss"}, {14, "gc_PlaneToDatum"}, {16, "gc_Elevation"},
        {17, "gc_GeoidHeight"}, {18, "gc_LoadGeoid"},   {19, "gc_Init"},         {20, "gc_Fini"}};
    for (auto [n, name] : table) {
        FARPROC by_ordinal = GetProcAddress(module, reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(n)));
        ASSERT_NE(by_ordinal, nullptr) << n;
        EXPECT_EQ(by_ordinal, GetProcAddressA(module, name)) << n;
    }
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCWSTR>(uintptr_t{7})), nullptr);
    using Ord5 = int (*)(int, int, double, double, double, double*, double*, double*);
    auto to_plane = reinterpret_cast<Ord5>(GetProcAddress(module, reinterpret_cast<LPCWSTR>(uintptr_t{5})));
    double x = 0, y = 0, h = 0;
    EXPECT_EQ(to_plane(0, 9, 35.681236, 139.767125, 0, &x, &y, &h), 0);
    EXPECT_NEAR(x, -35363.2377, 0.0001);
    FreeLibrary(module);
}

} // namespace
