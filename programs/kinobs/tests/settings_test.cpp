// The rover settings: defaults of a fresh device, the keys they go back to, the geoid choice with
// the real GSIGEO2011 grid, and the numbering of the next point.

#include "programs/gnss-common/tests/world_geoid.h"
#include "programs/kinobs/tests/store_fixture.h"

#include "outside/gnsscalc/gnsscalc.h"

#include <filesystem>

namespace olza::kinobs {
namespace {

using SettingsTest = StoreTest;

std::u16string AppText(int program, const char16_t* key) {
    WCHAR text[260] = {};
    return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"<none>";
}

// The result code is not looked at; the zeroed buffer makes an unset key read as an empty text.
std::u16string StrJkn(const char16_t* key) {
    WCHAR text[260] = {};
    GetStrJkn(key, text);
    return text;
}

TEST_F(SettingsTest, FreshDeviceDefaultsAndWhereTheyAreSaved) {
    const RoverSettings& s = Settings();
    EXPECT_EQ(s.planeDisplay, 1);
    EXPECT_EQ(s.trackingSound, 1);
    EXPECT_EQ(s.savePoints, 1);
    EXPECT_EQ(s.saveVirtual, 1);
    EXPECT_EQ(s.noticePage, 1);
    // One sum covers the six switches. It is zero only if each is off, as long as none can be
    // negative.
    EXPECT_EQ(s.check.showDiff + s.check.diffXY + s.check.diffZ + s.check.distWarn + s.check.initMsg +
                  s.check.initCheck,
              0);
    EXPECT_EQ(s.check.distLimit, 500);
    EXPECT_EQ(s.check.baselineNE, 20);
    EXPECT_EQ(s.check.baselineU, 30);
    // The survey line has a load of its own, so its defaults are checked only after this call.
    LoadSurveyLine();
    EXPECT_EQ(s.line.left, 0.1);
    EXPECT_EQ(s.line.right, 0.1);

    // The stored input mode is the reverse of planeDisplay: 1 turns the plane display off, and
    // saving must write 1 again.
    SetIntJkn(u"GpsInpMode", 1);
    LoadGeneralSettings();
    EXPECT_EQ(Settings().planeDisplay, 0);
    Settings().noticePage = 0;
    SaveGeneralSettings();
    EXPECT_EQ(GetIntJkn(u"GpsInpMode"), 1);
    // One save spreads its values over the keys of several programs, so each is read back under
    // the program that owns it.
    EXPECT_EQ(AppText(kProgramRtk, u"KakuninDisp"), u"0");
    EXPECT_EQ(AppText(kCommonProgram, u"TuisekiSound"), u"1");
    EXPECT_EQ(AppText(kCheckProgram, u"ZhySave"), u"1");

    Settings().check.baselineNE = 25;
    SaveCheckSettings();
    EXPECT_EQ(AppText(kCheckProgram, u"KisenKakusaDNE"), u"25");
    // The limit was not changed here; the save writes the whole group, defaults included.
    EXPECT_EQ(AppText(kCheckProgram, u"ChokaOnLng"), u"500");
    Settings().line.right = 0.25;
    SaveSurveyLine();
    // Offsets are stored as text with three decimals, so 0.25 becomes 0.250.
    EXPECT_EQ(AppText(kCommonProgram, u"SokusenR"), u"0.250");
}

const std::u16string kGeoidOffBox =
    u"確認|ジオイドファイル（geoid."
    u"jpn）がないため\nジオイド補正を「しない」にしました。\n高さは楕円体高になります。";

class GeoidChoiceTest : public StoreTest {
protected:
    // The host folder behind the device path \Disk\olzadata, where the geoid files are looked for.
    std::filesystem::path data() const { return root() / "Disk" / "olzadata"; }
    bool InstallWorldGeoid() { return gnsscommon::test::InstallWorldGeoid(data()); }
    void TearDown() override {
        // The calculation library is closed first, so it has let go of the geoid before the base
        // fixture takes its store down.
        gc_Fini();
        StoreTest::TearDown();
    }
};

TEST_F(GeoidChoiceTest, MissingOrUnsuitableFileKeepsTheSetting) {
    Settings().datum = 0;
    // The return value is the setting now in force, so 0 means the request to switch on was
    // refused.
    EXPECT_EQ(SetGeoidCorrection(1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], u"エラー|ジオイドファイルがありません。");
    EXPECT_EQ(Settings().geoid, 0);

    std::filesystem::create_directories(data());
    // Datum 0 uses geoid.wld. A file of that name with the wrong content must give the second
    // message, not the one for a missing file.
    write_host(data() / "geoid.wld", "not a grid");
    SetIntJkn(u"GeoHosei", 0);
    EXPECT_EQ(SetGeoidCorrection(1), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], u"エラー|ジオイドファイルが不適です。");
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
    EXPECT_EQ(StrJkn(u"GeoFile"), u"");
}

TEST_F(GeoidChoiceTest, WorldGeoidIsUsableAndTheJapaneseDatumTurnsItOff) {
    // The grid is not part of the checkout, so the test is skipped where it cannot be installed.
    if (!InstallWorldGeoid())
        GTEST_SKIP() << "GSIGEO2011 grid not found beside the checkout (../shared/data/geoid)";
    Settings().datum = 0;
    ASSERT_EQ(SetGeoidCorrection(1), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 1);
    EXPECT_EQ(StrJkn(u"GeoFolder"), u"\\Disk\\olzadata");
    EXPECT_EQ(StrJkn(u"GeoFile"), u"geoid.wld");
    EXPECT_EQ(StrJkn(u"GeoVerName"), u"GSIGEO2011");
    // Only "geoid.wld" exists: the Japanese datum switches the correction off.
    SetDatum(1);
    EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 1);
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
    EXPECT_EQ(Settings().geoid, 0);
    EXPECT_EQ(StrJkn(u"GeoVerName"), u"");
    // The file name follows the new datum even though that file does not exist.
    EXPECT_EQ(StrJkn(u"GeoFile"), u"geoid.jpn");
    EXPECT_EQ(boxes, std::vector<std::u16string>{kGeoidOffBox});
}

// Switching to a datum whose geoid file is missing turns the correction off out loud; with the
// correction already off there is nothing to say.
TEST_F(GeoidChoiceTest, ADatumWithoutItsGeoidFileSaysTheCorrectionWentOff) {
    Settings().datum = 0;
    // The correction is switched on by hand, in memory and in the store, so no real grid is needed
    // to test switching it off.
    Settings().geoid = 1;
    SetIntJkn(u"GeoHosei", 1);
    SetDatum(1);
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
    EXPECT_EQ(Settings().geoid, 0);
    EXPECT_EQ(boxes, std::vector<std::u16string>{kGeoidOffBox});
    SetDatum(0);
    // Datum 0 has no file here either, but the correction is already off, so no second box
    // appears.
    EXPECT_EQ(boxes.size(), 1u);
}

// NoCount 0 counts up and 1 counts down, by NoMov. 10 by 3 gives 13 and 5 by 1 gives 4. Results
// outside 1 to 99999 are not stored: 99999 + 1 and 5 - 5 leave nothing, while 99998 + 1 just fits.
TEST_F(SettingsTest, NextPointNumbering) {
    struct Case {
        int32_t number;
        int noCount, noMov;
        const char16_t* stored; // "NextNo" afterwards
    };
    for (const Case& c : {Case{99999, 0, 1, u"<none>"}, Case{5, 1, 5, u"<none>"}, Case{5, 1, 1, u"4"},
                          Case{10, 0, 3, u"13"}, Case{99998, 0, 1, u"99999"}}) {
        SetAppJkn(kCommonProgram, u"NextNo", u""); // each case starts without a stored number
        SetIntJkn(u"NoCount", c.noCount);
        SetIntJkn(u"NoMov", c.noMov);
        PutNextPoint(0, c.number, u"P");
        std::u16string stored = AppText(kCommonProgram, u"NextNo");
        // The reset leaves an empty text rather than removing the key, so empty counts as not
        // stored.
        if (stored.empty())
            stored = u"<none>";
        EXPECT_EQ(stored, c.stored) << c.number << " " << c.noCount << " " << c.noMov;
    }
    // Name mode with an empty stored name keeps the stored number; with a listed name the list's
    // number wins.
    SetAppJkn(kCommonProgram, u"NextNo", u"42");
    SetAppJkn(kCommonProgram, u"NextNm", u"");
    // InpHoho 1 is name mode, in which NextNm is looked up in the point list before NextNo is
    // used.
    SetIntJkn(u"InpHoho", 1);
    int32_t number = 0;
    std::u16string name;
    GetNextPoint(0, &number, &name);
    EXPECT_EQ(number, 42);
    ASSERT_GE(JZaAppendNoName(77, u"K7"), 0);
    SetAppJkn(kCommonProgram, u"NextNm", u"K7");
    GetNextPoint(0, &number, &name);
    EXPECT_EQ(number, 77);
    SetIntJkn(u"InpHoho", 0);
    GetNextPoint(0, &number, &name);
    // Back in number mode the listed name is ignored, and 42 shows that the lookup did not
    // overwrite the stored number with 77.
    EXPECT_EQ(number, 42);
}

} // namespace
} // namespace olza::kinobs
