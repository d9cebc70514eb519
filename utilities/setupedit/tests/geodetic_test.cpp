// The geodetic system screen over the geoid files of the data root: the file's state and version
// label, the install time, the switch that only a file there enables, and OK's three refusals;
// gnsscalc's check with the real geoid grid where the shared data is at hand.

#include "utilities/setupedit/geoid_file.h"
#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/tests/utility_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/format.h"
#include "platform/mfc/dialog.h"
#include "platform/testkit/shared_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace olza::setupedit {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

constexpr char16_t kMissing[] =
    u"※ジオイド補正を行う場合は、ジオイド補正\n　ファイルをインストールしてください。";
constexpr char16_t kInstalled[] = u"※ジオイド補正ファイルインストール済";

class Geodetic : public Utility {
protected:
    void TearDown() override {
        gc_Fini();
        Utility::TearDown();
    }
    std::filesystem::path Data(const char* name) const { return root() / "Disk" / "olzadata" / name; }
    // A file written with the given bytes and last written at the given instant.
    void Install(const char* name, std::string_view bytes, std::time_t written) {
        write_host(Data(name), bytes);
        std::filesystem::last_write_time(
            Data(name), std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(written)));
    }
};

std::u16string LocalTimeText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return format(u"（インストール日時:%4d-%02d-%02d %02d:%02d:%02d）", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

TEST_F(Geodetic, VersionLabelFromTheFirstLine) {
    const struct {
        std::string bytes;
        const char16_t* label;
    } cases[] = {
        {"GSIGEO2011 Ver2.1  \r\nver9 on the second line", u"ver2.1"},
        {"GSIGEO2011 VERSION 3\t \n", u"version 3"},
        {"GSIGEO2011 2011-01\r\n", u""},
        {"\r\nVer1", u""},
        {"", u""},
        {std::string(270, 'x') + "Ver1", u""}, // beyond the 261 characters read
        {std::string(250, 'x') + "Ver1.0 z", u"ver1.0 z"},
    };
    for (const auto& c : cases) {
        Install("geoid.wld", c.bytes, 0);
        EXPECT_EQ(GeoidVersionLabel(GeoidFirstLine(GeoidPath(0))), c.label) << c.bytes;
    }
    EXPECT_EQ(GeoidFirstLine(GeoidPath(1)), u"") << "no file, no line";
    EXPECT_EQ(GeoidPath(1), u"\\Disk\\olzadata\\geoid.jpn");
}

TEST_F(Geodetic, TheSwitchFollowsTheFileOfTheCheckedDatum) {
    constexpr std::time_t kWritten = 1700000000;
    Install("geoid.wld", "GSIGEO2011 Ver2.1  \r\n1 2 3\r\n", kWritten);
    SetIntJkn(u"SokuchiKei", 0);
    SetIntJkn(u"ZahyoKei", 19);
    SetIntJkn(u"GeoHosei", 1);
    RunWith(0, [&](HWND s) {
        EXPECT_TRUE(checked(s, IDC_GEO_WORLD));
        EXPECT_EQ(text_of(item(s, IDC_GEO_ZONE)), u"１９系");
        EXPECT_EQ(SendMessage(item(s, IDC_GEO_ZONE), CB_GETCOUNT, 0, 0), 19);
        EXPECT_TRUE(checked(s, IDC_GEO_ON));
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_GEO_ON)));
        EXPECT_EQ(text_of(item(s, IDC_GEO_STATUS)), std::u16string(kInstalled) + u"[ver2.1]");
        EXPECT_TRUE(Visible(s, IDC_GEO_TIME));
        EXPECT_EQ(text_of(item(s, IDC_GEO_TIME)), LocalTimeText(kWritten));
        save_screenshot("setupedit_geodetic_installed");
        // No Japanese file: correction cannot be switched on.
        tap(item(s, IDC_GEO_JAPAN));
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_GEO_ON)));
        EXPECT_TRUE(checked(s, IDC_GEO_OFF));
        EXPECT_EQ(text_of(item(s, IDC_GEO_STATUS)), kMissing);
        EXPECT_FALSE(Visible(s, IDC_GEO_TIME));
        save_screenshot("setupedit_geodetic_missing");
        // Back to the world file: enabled again, the switch left off.
        tap(item(s, IDC_GEO_WORLD));
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_GEO_ON)));
        EXPECT_TRUE(checked(s, IDC_GEO_OFF));
        tap(item(s, IDCANCEL));
    });
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 1);
    // A first line without "ver": no brackets.
    Install("geoid.wld", "GSIGEO2011\n", kWritten);
    RunWith(0, [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_GEO_STATUS)), kInstalled); });
}

TEST_F(Geodetic, CorrectionOffStoresTheFileNameAndNoVersion) {
    SetIntJkn(u"ZahyoKei", 9);
    SetStrJkn(u"GeoVerName", u"OLD");
    SetStrJkn(u"GeoFolder", u"\\Elsewhere");
    RunWith(0, [](HWND s) {
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_GEO_ON)));
        tap(item(s, IDC_GEO_JAPAN));
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 1);
    EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 9);
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
    EXPECT_EQ(Text(u"GeoFolder"), u"\\Disk\\olzadata");
    EXPECT_EQ(Text(u"GeoFile"), u"geoid.jpn");
    EXPECT_EQ(Text(u"GeoVerName"), u"");
}

TEST_F(Geodetic, OkRefusesAMissingOrUnfitFileAndKeepsTheScreen) {
    Install("geoid.wld", "GSIGEO2011 Ver2.1\r\nnot a grid\r\n", 0);
    SetIntJkn(u"ZahyoKei", 9);
    const struct {
        bool remove;
        const char16_t* text;
    } cases[] = {{false, u"ジオイドファイルが不適です。"}, {true, u"ジオイドファイルがありません。"}};
    for (const auto& c : cases) {
        RunWith(0, [&](HWND s) {
            tap(item(s, IDC_GEO_ON));
            if (c.remove)
                std::filesystem::remove(Data("geoid.wld"));
            Box box;
            answer_box(IDC_TMB_OK, &box);
            tap(item(s, IDOK));
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.caption, u"エラー");
            EXPECT_TRUE(StillOpen(s));
            // The screen the refusal closed over, used at once.
            tap(item(s, IDC_GEO_OFF));
            save_screenshot(c.remove ? "setupedit_geodetic_after_missing" : "setupedit_geodetic_after_unfit");
        });
        EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
        EXPECT_EQ(Text(u"GeoFile"), u"");
    }
}

TEST_F(Geodetic, TheRealGeoidGridIsAcceptedWithItsVersion) {
    const std::filesystem::path grid = testkit::shared_data("geoid/jp_gsi_gsigeo2011.tif");
    if (!std::filesystem::exists(grid))
        GTEST_SKIP() << "GSIGEO2011 grid not found beside the checkout (../shared/data/geoid)";
    std::filesystem::create_directories(Data(""));
    std::filesystem::copy_file(grid, Data("geoid.wld"));
    SetIntJkn(u"ZahyoKei", 9);
    RunWith(0, [](HWND s) {
        ASSERT_TRUE(IsWindowEnabled(item(s, IDC_GEO_ON)));
        tap(item(s, IDC_GEO_ON));
        save_screenshot("setupedit_geodetic_grid");
        tap(item(s, IDOK));
        EXPECT_FALSE(StillOpen(s));
    });
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 1);
    EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 0);
    EXPECT_EQ(Text(u"GeoFile"), u"geoid.wld");
    EXPECT_EQ(Text(u"GeoVerName"), u"GSIGEO2011");
}

} // namespace
} // namespace olza::setupedit
