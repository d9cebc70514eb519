// The rover environment wizard's first steps headless: opened from the wizard check page,
// datum, zone and geoid saved on 次へ only, refusals keeping the page, the step list following
// the device, and the receiver parameters reloaded once when the wizard is left after a 次へ.

#include "programs/kinobs/tests/screens_fixture.h"
#include "programs/kinobs/wizard/coord_zone_page.h"

#include "libs/prefstore/prefstore.h"
#include "platform/user/controls/button.h"

#include <filesystem>

namespace olza::kinobs::test {
namespace {

class EnvWizard : public Screens {
protected:
    // Where the observation wizard's check page opens the environment wizard.
    static void OpenWizard(HWND frame) {
        SendMessage(frame, kWmPageNav, kSlotWizardCheck, kNavAlt);
        testkit::pump();
    }
    static int Selected(HWND frame) {
        return static_cast<int>(SendMessage(find_control(frame, IDC_ENV_STEPS), LVM_GETNEXTITEM,
                                            static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    static bool Checked(HWND frame, int id) {
        return SendMessage(find_control(frame, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    static void Check(HWND frame, int id) { tap(find_control(frame, id)); }
    int reloads = 0;
};

TEST(EnvWizardZones, TextsAreFullWidth) {
    EXPECT_EQ(ZoneText(1), u"　１系");
    EXPECT_EQ(ZoneText(9), u"　９系");
    EXPECT_EQ(ZoneText(10), u"１０系");
    EXPECT_EQ(ZoneText(19), u"１９系");
}

TEST_F(EnvWizard, DatumZoneAndGeoidStepsSaveOnNextOnly) {
    Link().recParam = [this] { return ++reloads, 0; };
    Run(kProgramRtk, [&](HWND frame) {
        OpenWizard(frame);
        ASSERT_NE(find_control(frame, IDC_ENV_WORLD), nullptr) << "on the datum step";
        EXPECT_EQ(text_of(find_control(frame, IDC_PAGE_TITLE)), u"RTK移動局の環境設定");
        const std::u16string rows[] = {u"①測地系",     u"②座標系",   u"③ｼﾞｵｲﾄﾞ補正", u"④通信機器",
                                       u"⑤通信ポート", u"⑥通信条件", u"⑦登録条件"};
        ASSERT_EQ(Rows(frame, IDC_ENV_STEPS), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, i, 0), rows[i]) << i;
        EXPECT_EQ(Selected(frame), 0);
        EXPECT_TRUE(Checked(frame, IDC_ENV_WORLD));
        EXPECT_FALSE(Enabled(frame, IDC_PAGE_BACK));
        testkit::save_screenshot("kinobs_env_datum");

        Check(frame, IDC_ENV_JAPAN);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 1);
        ASSERT_NE(find_control(frame, IDC_ENV_LIST), nullptr) << "on the zone step";
        EXPECT_EQ(Selected(frame), 1);
        EXPECT_EQ(SendMessage(find_control(frame, IDC_ENV_LIST), CB_GETCOUNT, 0, 0), 19);
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 0), u"　１系");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 18), u"１９系");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"　９系") << "the stored zone";
        testkit::save_screenshot("kinobs_env_zone");

        // No zone chosen: refused, nothing saved, the page stays.
        Select(frame, IDC_ENV_LIST, -1);
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"エラー|座標系が選択されていません。");
        EXPECT_NE(find_control(frame, IDC_ENV_LIST), nullptr);
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 9);

        // Back without saving, then forward again.
        Select(frame, IDC_ENV_LIST, 3);
        tap(find_control(frame, IDC_PAGE_BACK));
        EXPECT_TRUE(Checked(frame, IDC_ENV_JAPAN)) << "the datum saved before";
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 9);
        tap(find_control(frame, IDC_PAGE_NEXT));
        Select(frame, IDC_ENV_LIST, 11);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 12);
        EXPECT_EQ(Settings().zone, 12);

        // No geoid file for the Japanese datum: しない, and する cannot be chosen.
        ASSERT_NE(find_control(frame, IDC_ENV_GEOID_ON), nullptr) << "on the geoid step";
        EXPECT_EQ(Selected(frame), 2);
        EXPECT_TRUE(Checked(frame, IDC_ENV_GEOID_OFF));
        EXPECT_FALSE(Enabled(frame, IDC_ENV_GEOID_ON));
        testkit::save_screenshot("kinobs_env_geoid");
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(find_control(frame, IDC_ENV_GEOID_ON), nullptr) << "on to the device step";
        EXPECT_EQ(reloads, 0);
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_BACK));
        // 設定中止 back to the check page: the choices stay and the receiver is told once.
        tap(find_control(frame, IDC_PAGE_END));
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 1);
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 12);
        EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(EnvWizard, UnusableGeoidFileKeepsTheStepAndCancelWithoutNextReloadsNothing) {
    std::filesystem::create_directories(root() / "Disk" / "olzadata");
    write_host(root() / "Disk" / "olzadata" / "geoid.wld", "not a grid");
    Link().recParam = [this] { return ++reloads, 0; };
    Run(kProgramVrs, [&](HWND frame) {
        Settings().device = kDeviceNtrip;
        OpenWizard(frame);
        EXPECT_EQ(text_of(find_control(frame, IDC_PAGE_TITLE)), u"VRS移動局の環境設定");
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 4, 0), u"⑤接続設定");
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 5, 0), u"⑥アクセス設定");
        tap(find_control(frame, IDC_PAGE_END));
        EXPECT_EQ(reloads, 0) << "nothing moved forward";
        OpenWizard(frame);
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_ENV_GEOID_ON), nullptr);
        EXPECT_TRUE(Enabled(frame, IDC_ENV_GEOID_ON)) << "the world datum's file is there";
        Check(frame, IDC_ENV_GEOID_ON);
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"エラー|ジオイドファイルが不適です。");
        EXPECT_NE(find_control(frame, IDC_ENV_GEOID_ON), nullptr) << "the step stays";
        EXPECT_EQ(GetIntJkn(u"GeoHosei"), 0);
        tap(find_control(frame, IDC_PAGE_END));
        EXPECT_EQ(reloads, 1);
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(EnvWizard, DeviceStepListsPerProgramAndDecidesThePath) {
    Run(kProgramRtk, [&](HWND frame) {
        OpenWizard(frame);
        for (int i = 0; i < 3; ++i)
            tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_ENV_PROVIDER), nullptr) << "on the device step";
        EXPECT_EQ(Selected(frame), 3);
        ASSERT_EQ(SendMessage(find_control(frame, IDC_ENV_LIST), CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 0), u"RM-24");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 2), u"その他無線機");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"RM-24") << "the stored kind 0";
        EXPECT_FALSE(IsWindowVisible(find_control(frame, IDC_ENV_PROVIDER)));
        EXPECT_FALSE(IsWindowVisible(find_control(frame, IDC_ENV_VRS_LABEL)));
        EXPECT_TRUE(IsWindowVisible(find_control(frame, IDC_ENV_RTK_NOTE)));
        testkit::save_screenshot("kinobs_env_device_rtk");
        Select(frame, IDC_ENV_LIST, 1);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(GetGpsRadio(0), kDevicePhone) << "RTK stores the position";
        EXPECT_TRUE(Settings().DeviceDials());
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
    SetVrsServer(1);
    Run(kProgramVrs, [&](HWND frame) {
        OpenWizard(frame);
        for (int i = 0; i < 3; ++i)
            tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_ENV_PROVIDER), nullptr) << "on the device step";
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 0), u"携帯電話");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 1), u"インターネット(Ntrip)");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 2), u"その他無線機");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"携帯電話") << "VRS's fresh kind 1";
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_PROVIDER)), u"ＮＧＤＳ");
        EXPECT_TRUE(IsWindowVisible(find_control(frame, IDC_ENV_PROVIDER)));
        EXPECT_TRUE(IsWindowVisible(find_control(frame, IDC_ENV_VRS_NOTE)));
        EXPECT_FALSE(IsWindowVisible(find_control(frame, IDC_ENV_RTK_NOTE)));
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 4, 0), u"⑤通信ポート");
        // From the phone to NTRIP: the kind the entry carries, and the NTRIP path from then on.
        Select(frame, IDC_ENV_LIST, 1);
        Select(frame, IDC_ENV_PROVIDER, 0);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(GetGpsRadio(1), kDeviceNtrip);
        EXPECT_EQ(GetVrsServer(), 0);
        tap(find_control(frame, IDC_PAGE_END));
        OpenWizard(frame);
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 4, 0), u"⑤接続設定");
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 5, 0), u"⑥アクセス設定");
        for (int i = 0; i < 3; ++i)
            tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"インターネット(Ntrip)");
        testkit::save_screenshot("kinobs_env_device_vrs");
        // その他無線機 carries kind 2, not its position.
        Select(frame, IDC_ENV_LIST, 2);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(GetGpsRadio(1), kDeviceOtherRadio);
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(EnvWizard, RecordConditionsPublicValuesAndEmptyEdits) {
    SetIntJkn(u"SaveEpocFlg", 0);
    SetIntJkn(u"SaveEpoc", 5);
    SetIntJkn(u"SaveHensaFlg", 1);
    SetIntJkn(u"SaveHensaH", 20);
    SetIntJkn(u"SaveHensaV", 30);
    Link().recParam = [this] { return ++reloads, 0; };
    Run(kProgramRtk, [&](HWND frame) {
        // The last step as 163's 次へ reaches it.
        SendMessage(frame, kWmPageNav, 163, kNavNext);
        testkit::pump();
        ASSERT_NE(find_control(frame, IDC_ENV_PUBLIC), nullptr) << "on the registration step";
        EXPECT_EQ(Selected(frame), 6);
        EXPECT_EQ(text_of(find_control(frame, IDC_PAGE_NEXT)), u"設定完了");
        EXPECT_FALSE(Checked(frame, IDC_ENV_EPOCH_ON));
        EXPECT_FALSE(Enabled(frame, IDC_ENV_EPOCH));
        EXPECT_FALSE(Enabled(frame, IDC_ENV_EPOCH_SPIN));
        EXPECT_TRUE(Checked(frame, IDC_ENV_DEV_ON));
        EXPECT_TRUE(Enabled(frame, IDC_ENV_DEV_V_SPIN));
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_EPOCH)), u"5");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_DEV_H)), u"20");
        testkit::save_screenshot("kinobs_env_record");
        // 公共値: 10 epochs on, the deviation limits off.
        tap(find_control(frame, IDC_ENV_PUBLIC));
        EXPECT_TRUE(Checked(frame, IDC_ENV_EPOCH_ON));
        EXPECT_TRUE(Enabled(frame, IDC_ENV_EPOCH));
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_EPOCH)), u"10");
        EXPECT_FALSE(Checked(frame, IDC_ENV_DEV_ON));
        EXPECT_FALSE(Enabled(frame, IDC_ENV_DEV_H));
        // Checking a box moves the focus to its first edit.
        Check(frame, IDC_ENV_DEV_ON);
        EXPECT_EQ(GetFocus(), find_control(frame, IDC_ENV_DEV_H));
        // Emptied edits are written as 1, 10 and 15.
        for (int id : {IDC_ENV_EPOCH, IDC_ENV_DEV_H, IDC_ENV_DEV_V})
            SetWindowText(find_control(frame, id), u"");
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(GetIntJkn(u"SaveEpocFlg"), 1);
        EXPECT_EQ(GetIntJkn(u"SaveEpoc"), 1);
        EXPECT_EQ(GetIntJkn(u"SaveHensaFlg"), 1);
        EXPECT_EQ(GetIntJkn(u"SaveHensaH"), 10);
        EXPECT_EQ(GetIntJkn(u"SaveHensaV"), 15);
        EXPECT_EQ(find_control(frame, IDC_ENV_PUBLIC), nullptr) << "設定完了 ends the wizard";
        EXPECT_EQ(reloads, 1) << "reached by a 次へ";
        tap(find_control(frame, IDC_PAGE_END));
    });
}

} // namespace
} // namespace olza::kinobs::test
