// The program's settings: every setter writes the snapshot and the store together, geoid
// correction guarded by its file (missing, unusable, usable, a datum without a file turning it
// off) and the standard line conditions of each correction-link device.

#include "programs/refstation/settings.h"
#include "programs/refstation/tests/store_fixture.h"

#include "programs/gnss-common/tests/world_geoid.h"

#include "outside/gnsscalc/gnsscalc.h"

#include <filesystem>
#include <functional>

namespace olza::refstation {
namespace {

class SettingsTest : public StoreTest {
protected:
    void TearDown() override {
        gc_Fini();
        StoreTest::TearDown();
    }
    std::filesystem::path GeoidFolder() const { return root() / "Disk" / "olzadata"; }
    static std::u16string Text(const char16_t* key) {
        WCHAR text[260] = {};
        GetStrJkn(key, text);
        return text;
    }
    bool InstallWorldGeoid() const { return gnsscommon::test::InstallWorldGeoid(GeoidFolder()); }
};

TEST_F(SettingsTest, SettersWriteSnapshotAndStoreTogether) {
    struct Case {
        const char16_t* key;
        std::function<void(int)> set;
        int SettingsSnapshot::*field;
        int value;
    };
    const Case cases[] = {
        {u"ZahyoKei", SetZone, &SettingsSnapshot::zone, 12},
        {u"GpsInpMode", SetInputMethod, &SettingsSnapshot::inputMethod, 1},
        {u"GpsZhyMode", SetAlsoStore, &SettingsSnapshot::writeCoords, 1},
        {u"SokuchiKei", SetDatum, &SettingsSnapshot::datum, 1},
    };
    for (const Case& c : cases) {
        c.set(c.value);
        EXPECT_EQ(Program().settings.*c.field, c.value) << std::string(c.key, c.key + 4);
        EXPECT_EQ(GetIntJkn(c.key), c.value);
    }
    LoadSettings();
    EXPECT_EQ(Program().settings.zone, 12);
    EXPECT_EQ(Program().settings.datum, 1);

    SetLinkDevice(2);
    EXPECT_EQ(LinkDevice(), 2);
    EXPECT_EQ(GetGpsRadio(0), 2);
    SetBaseRadio({2, 5, 1, 1});
    int port = 0, speed = 0, parity = 0, cts = 0;
    GetRadioJkn(0, &port, &speed, &parity, &cts);
    EXPECT_EQ(RadioSettings({port, speed, parity, cts}), (RadioSettings{2, 5, 1, 1}));
    EXPECT_EQ(BaseRadio(), (RadioSettings{2, 5, 1, 1}));
}

TEST_F(SettingsTest, GeoidSetUpNeedsAUsableFile) {
    Program().settings.datum = 0;
    SetIntJkn(u"GeoHosei", 0);
    EXPECT_EQ(GeoidSetup(1), 0);
    std::filesystem::create_directories(GeoidFolder());
    write_host(GeoidFolder() / "geoid.wld", "not a grid");
    EXPECT_TRUE(GeoidFilePresent());
    EXPECT_EQ(GeoidSetup(1), 0);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"エラー|ジオイドファイルがありません。",
                                                  u"エラー|ジオイドファイルが不適です。"}));
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0) << "nothing stored on a failure";
    EXPECT_EQ(Program().settings.geoid, 0);
    EXPECT_EQ(Text(u"GeoFile"), u"");
    // Off always succeeds and names the datum's file.
    EXPECT_EQ(GeoidSetup(0), 1);
    EXPECT_EQ(Text(u"GeoFile"), u"geoid.wld");
    EXPECT_EQ(Text(u"GeoFolder"), u"\\Disk\\olzadata");
}

TEST_F(SettingsTest, UsableGeoidAndADatumWithoutItsFile) {
    if (!InstallWorldGeoid())
        GTEST_SKIP() << "GSIGEO2011 grid not found beside the checkout (../shared/data/geoid)";
    Program().settings.datum = 0;
    ASSERT_EQ(GeoidSetup(1), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Program().settings.geoid, 1);
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 1);
    EXPECT_EQ(Text(u"GeoFile"), u"geoid.wld");
    EXPECT_EQ(Text(u"GeoVerName"), u"GSIGEO2011");
    // The Japanese datum has no "geoid.jpn": correction off, its file named, no version.
    SetDatum(1);
    EXPECT_EQ(Program().settings.geoid, 0);
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
    EXPECT_EQ(Text(u"GeoFile"), u"geoid.jpn");
    EXPECT_EQ(Text(u"GeoVerName"), u"");
    EXPECT_TRUE(boxes.empty()) << "switched off without a word";
    // Back to the world datum, whose file is there: the switch stays as it is.
    SetDatum(0);
    EXPECT_EQ(Text(u"GeoFile"), u"geoid.jpn");
    EXPECT_EQ(Program().settings.geoid, 0);
}

TEST(StandardRadio, ByDeviceKind) {
    struct Case {
        int kind;
        bool known;
        RadioSettings expected;
    };
    const Case cases[] = {
        {0, true, {2, 3, 2, 0}},   // RM-24: 9600 bps
        {1, true, {2, 4, 2, 1}},   // phone: 19200 bps, CTS
        {2, true, {2, 5, 2, 0}},   // other radio: 38400 bps
        {3, false, {2, 7, 0, 1}},  // beyond the table: nothing changes
        {-1, false, {2, 7, 0, 1}},
    };
    for (const Case& c : cases) {
        RadioSettings r{2, 7, 0, 1};
        EXPECT_EQ(StandardRadio(c.kind, &r), c.known) << c.kind;
        EXPECT_EQ(r, c.expected) << c.kind;
    }
}

} // namespace
} // namespace olza::refstation
