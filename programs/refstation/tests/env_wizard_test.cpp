// The environment wizard headless: opened from the settings page's "設定変更", seven pages for an
// RTK base and four for a VRS base, each saving its setting on "次へ>" only, the refusals that
// keep a page (no zone, no device, no port, a geoid file missing or unusable), "標準値", and the
// way back to the settings page with the receiver's parameters reloaded once.

#include "programs/refstation/settings.h"
#include "programs/refstation/tests/screens_fixture.h"

#include "platform/user/controls/button.h"

#include <filesystem>

namespace olza::refstation::test {
namespace {

class EnvWizard : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        Link().radioParam = [this](int mode) { return radio.push_back(mode), 0; };
        Link().calcInit = [this] { ++calcInits; };
    }
    // The wizard's first page, from the settings page as the user reaches it.
    void OpenWizard(int program) {
        Open(program, kPageCheck);
        LoadSettings(); // as the program does at start
        Tap(IDC_PAGE_EXTRA);
        ASSERT_EQ(Shown(), kPageSettingsFirst);
    }
    bool Checked(int id) const { return SendMessage(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    int Count(int id) const { return static_cast<int>(SendMessage(Item(id), CB_GETCOUNT, 0, 0)); }
    std::u16string Entry(int id, int index) const {
        WCHAR text[260] = {};
        SendMessage(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
    std::filesystem::path GeoidFolder() const { return root() / "Disk" / "olzadata"; }
    std::vector<int> radio;
    int calcInits = 0;
};

TEST_F(EnvWizard, RtkWalksSevenPagesSavingEachOnNext) {
    SetIntJkn(u"SokuchiKei", 1);
    SetIntJkn(u"GeoHosei", 1);
    SetGpsRadio(0, 0);
    SetRadioJkn(0, 1, 3, 0, 0);
    OpenWizard(kProgramRtkBase);

    // 147: the stored datum; no page before it.
    EXPECT_EQ(text_of(Item(IDC_PAGE_TITLE)), u"RTK基準局の環境設定");
    const std::u16string rows[] = {u"①測地系",     u"②座標系",     u"③ｼﾞｵｲﾄﾞ補正", u"④基準局入力",
                                   u"⑤通信機器",   u"⑥通信ポート", u"⑦通信条件"};
    ASSERT_EQ(Rows(IDC_PAGE_STEPS), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Cell(IDC_PAGE_STEPS, i, 0), rows[i]) << i;
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 0);
    EXPECT_TRUE(Checked(IDC_ENV_JAPAN));
    EXPECT_EQ(Item(IDC_PAGE_BACK), nullptr);
    EXPECT_EQ(text_of(Item(IDC_PAGE_TEXT)), u"選択する測地系により準拠楕円体\nが異なります。");
    testkit::save_screenshot("refstation_147_env_datum");
    // 世界測地系 without "geoid.wld": geoid correction goes off without a word.
    Tap(IDC_ENV_WORLD);
    Tap(IDC_PAGE_NEXT);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 0);
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
    EXPECT_EQ(Program().settings.geoid, 0);
    EXPECT_EQ(StrSetting(u"GeoFile"), u"geoid.wld");
    EXPECT_EQ(StrSetting(u"GeoFolder"), u"\\Disk\\olzadata");
    EXPECT_EQ(StrSetting(u"GeoVerName"), u"");

    // 148: nineteen zones, the stored one chosen; none chosen is refused.
    ASSERT_EQ(Shown(), IDD_ENV_ZONE_PAGE);
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 1);
    ASSERT_EQ(Count(IDC_ENV_LIST), 19);
    EXPECT_EQ(Entry(IDC_ENV_LIST, 0), u"　１系");
    EXPECT_EQ(Entry(IDC_ENV_LIST, 18), u"１９系");
    EXPECT_EQ(ComboText(IDC_ENV_LIST), u"　９系");
    testkit::save_screenshot("refstation_148_env_zone");
    Select(IDC_ENV_LIST, -1);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"エラー|座標系が選択されていません。"}));
    EXPECT_EQ(Shown(), IDD_ENV_ZONE_PAGE);
    // Back saves nothing.
    Select(IDC_ENV_LIST, 3);
    Tap(IDC_PAGE_BACK);
    EXPECT_EQ(Shown(), kPageSettingsFirst);
    EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 9);
    Tap(IDC_PAGE_NEXT);
    Select(IDC_ENV_LIST, 11);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 12);
    EXPECT_EQ(Program().settings.zone, 12);

    // 149: no geoid file, "する" cannot be chosen.
    ASSERT_EQ(Shown(), IDD_ENV_GEOID_PAGE);
    EXPECT_TRUE(Checked(IDC_ENV_GEOID_OFF));
    EXPECT_FALSE(Enabled(IDC_ENV_GEOID_ON));
    testkit::save_screenshot("refstation_149_env_geoid");
    Tap(IDC_PAGE_NEXT);

    // 150: on to the link pages.
    ASSERT_EQ(Shown(), IDD_ENV_INPUT_PAGE);
    EXPECT_TRUE(Checked(IDC_ENV_PLANE));
    EXPECT_EQ(text_of(Item(IDC_PAGE_NEXT)), u"次へ>");
    testkit::save_screenshot("refstation_150_env_input");
    Tap(IDC_ENV_LATLON);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(GetIntJkn(u"GpsInpMode"), 1);
    EXPECT_EQ(Program().settings.inputMethod, 1);

    // 151: the device.
    ASSERT_EQ(Shown(), IDD_ENV_DEVICE_PAGE);
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 4);
    EXPECT_EQ(Count(IDC_ENV_LIST), 3);
    EXPECT_EQ(ComboText(IDC_ENV_LIST), u"RM-24");
    testkit::save_screenshot("refstation_151_env_device");
    Select(IDC_ENV_LIST, 1);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(GetGpsRadio(0), 1);

    // 152: the port; the line conditions stored again as they were.
    ASSERT_EQ(Shown(), IDD_ENV_PORT_PAGE);
    EXPECT_EQ(ComboText(IDC_ENV_LIST), u"ポート1");
    testkit::save_screenshot("refstation_152_env_port");
    Select(IDC_ENV_LIST, 2);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(BaseRadio(), (RadioSettings{3, 3, 0, 0}));

    // 153: 標準値 of the phone, then 設定完了 back to the settings page.
    ASSERT_EQ(Shown(), IDD_ENV_LINE_PAGE);
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 6);
    EXPECT_EQ(ComboText(IDC_ENV_SPEED), u"9600 bps");
    EXPECT_EQ(ComboText(IDC_ENV_PARITY), u"偶数");
    EXPECT_EQ(ComboText(IDC_ENV_CTS), u"しない");
    EXPECT_EQ(Count(IDC_ENV_SPEED), 8);
    EXPECT_EQ(text_of(Item(IDC_PAGE_NEXT)), u"設定完了");
    Tap(IDC_PAGE_EXTRA);
    EXPECT_EQ(ComboText(IDC_ENV_SPEED), u"19200 bps");
    EXPECT_EQ(ComboText(IDC_ENV_PARITY), u"なし");
    EXPECT_EQ(ComboText(IDC_ENV_CTS), u"する");
    EXPECT_EQ(BaseRadio(), (RadioSettings{3, 3, 0, 0})) << "標準値 stores nothing";
    testkit::save_screenshot("refstation_153_env_line");
    EXPECT_TRUE(radio.empty());
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(BaseRadio(), (RadioSettings{3, 4, 2, 1}));
    ASSERT_EQ(Shown(), kPageCheck);
    EXPECT_EQ(radio, (std::vector<int>{0})) << "the base's radio parameters, once";
    EXPECT_EQ(calcInits, 1);
    EXPECT_EQ(boxes.size(), 1u);
    // The settings page shows what the wizard stored.
    const std::pair<int, std::u16string> shown[] = {{0, u"世界測地系"}, {1, u"12系"},        {2, u"しない"},
                                                    {3, u"緯度・経度"}, {4, u"携帯電話"},    {5, u"ポート3"},
                                                    {6, u"19200 bps"},  {7, u"なし"},        {8, u"する"}};
    for (const auto& [row, text] : shown)
        EXPECT_EQ(Cell(IDC_SETTINGS_LIST, row, 1), text) << row;
    frame->DestroyWindow();
}

TEST_F(EnvWizard, DeviceAndPortLeftWithoutAChoiceAreRefused) {
    SetGpsRadio(0, 7);          // a kind the list does not have
    SetRadioJkn(0, 0, 9, 1, 1); // port 0: no choice shown
    OpenWizard(kProgramRtkBase);
    for (int i = 0; i < 4; ++i)
        Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(Shown(), IDD_ENV_DEVICE_PAGE);
    EXPECT_EQ(ComboSelection(IDC_ENV_LIST), -1);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), IDD_ENV_DEVICE_PAGE);
    EXPECT_EQ(GetGpsRadio(0), 7) << "nothing stored";
    Select(IDC_ENV_LIST, 2);
    Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(Shown(), IDD_ENV_PORT_PAGE);
    EXPECT_EQ(ComboSelection(IDC_ENV_LIST), -1);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), IDD_ENV_PORT_PAGE);
    EXPECT_EQ(BaseRadio().port, 0) << "port 0 is not stored again";
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"エラー|通信機器が選択されていません。",
                                                  u"エラー|通信ポートが選択されていません。"}));
    Select(IDC_ENV_LIST, 0);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(BaseRadio(), (RadioSettings{1, 9, 1, 1}));
    // 標準値 of a device kind outside the table changes nothing; 設定中止 stores nothing more.
    SetGpsRadio(0, 7);
    ASSERT_EQ(Shown(), IDD_ENV_LINE_PAGE);
    EXPECT_EQ(ComboSelection(IDC_ENV_SPEED), -1) << "speed 9 is beyond the list";
    EXPECT_EQ(ComboText(IDC_ENV_PARITY), u"奇数");
    Tap(IDC_PAGE_EXTRA);
    EXPECT_EQ(ComboSelection(IDC_ENV_SPEED), -1);
    EXPECT_EQ(ComboText(IDC_ENV_PARITY), u"奇数");
    EXPECT_EQ(ComboText(IDC_ENV_CTS), u"する");
    Tap(IDC_PAGE_END);
    EXPECT_EQ(Shown(), kPageCheck);
    EXPECT_EQ(BaseRadio(), (RadioSettings{1, 9, 1, 1}));
    EXPECT_EQ(radio.size(), 1u);
    frame->DestroyWindow();
}

TEST_F(EnvWizard, VrsHasFourPagesAndEndsOnTheInputMethod) {
    OpenWizard(kProgramVrsBase);
    EXPECT_EQ(text_of(Item(IDC_PAGE_TITLE)), u"VRS基準局の環境設定");
    EXPECT_EQ(Rows(IDC_PAGE_STEPS), 4);
    testkit::save_screenshot("refstation_147_env_datum_vrs");
    Tap(IDC_PAGE_NEXT);
    testkit::save_screenshot("refstation_148_env_zone_vrs");
    Tap(IDC_PAGE_NEXT);
    testkit::save_screenshot("refstation_149_env_geoid_vrs");
    Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(Shown(), IDD_ENV_INPUT_PAGE);
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 3);
    EXPECT_EQ(text_of(Item(IDC_PAGE_NEXT)), u"設定完了");
    testkit::save_screenshot("refstation_150_env_input_vrs");
    Tap(IDC_ENV_LATLON);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), kPageCheck);
    EXPECT_EQ(GetIntJkn(u"GpsInpMode"), 1);
    EXPECT_EQ(radio, (std::vector<int>{1}));
    EXPECT_EQ(Cell(IDC_SETTINGS_LIST, 3, 1), u"緯度・経度");
    frame->DestroyWindow();
}

TEST_F(EnvWizard, UnusableGeoidFileKeepsTheGeoidPage) {
    std::filesystem::create_directories(GeoidFolder());
    write_host(GeoidFolder() / "geoid.wld", "not a grid");
    OpenWizard(kProgramRtkBase);
    Tap(IDC_PAGE_NEXT);
    Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(Shown(), IDD_ENV_GEOID_PAGE);
    EXPECT_TRUE(Enabled(IDC_ENV_GEOID_ON)) << "the world datum's file is there";
    EXPECT_TRUE(Checked(IDC_ENV_GEOID_OFF));
    Tap(IDC_ENV_GEOID_ON);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"エラー|ジオイドファイルが不適です。"}));
    EXPECT_EQ(Shown(), IDD_ENV_GEOID_PAGE);
    EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
    EXPECT_EQ(StrSetting(u"GeoFile"), u"");
    frame->DestroyWindow();
}

} // namespace
} // namespace olza::refstation::test
