// The rover environment wizard's first steps headless: opened from the wizard check page,
// datum, zone and geoid saved on 次へ only, refusals keeping the page, the step list following
// the device, and the receiver parameters reloaded once when the wizard is left after a 次へ.

#include "programs/kinobs/tests/screens_fixture.h"
#include "programs/kinobs/wizard/coord_zone_page.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_system.h"
#include "platform/user/controls/button.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace olza::kinobs::test {
namespace {

// Drives the environment wizard through its real frame window and checks two things at each step:
// what the controls show and what has been stored. A test seeds the stored settings, hands Run a
// program and a body, and the body moves between pages by tapping buttons or by sending the
// navigation message a page would send. Refusals arrive in `boxes` as caption, bar and text, so a
// test clears it before it counts again. The order matters: stored values and link hooks are set
// before the page that reads them is opened, and a body ends by tapping IDC_PAGE_END, first in the
// wizard and then on the check page.
class EnvWizard : public Screens {
protected:
    // Where the observation wizard's check page opens the environment wizard.
    static void OpenWizard(HWND frame) {
        // SendMessage returns only after the frame has handled the navigation; the pump then
        // delivers whatever was posted meanwhile, so callers can look for the new page's controls
        // at once.
        SendMessage(frame, kWmPageNav, kSlotWizardCheck, kNavAlt);
        testkit::pump();
    }
    static int Selected(HWND frame) {
        // Starting from -1 makes the search include row 0. The result is -1 when no row is
        // selected, so it can't be mistaken for the first step.
        return static_cast<int>(SendMessage(find_control(frame, IDC_ENV_STEPS), LVM_GETNEXTITEM,
                                            static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    static bool Checked(HWND frame, int id) {
        return SendMessage(find_control(frame, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // A real tap rather than BM_SETCHECK, so the page reacts as it does to the user. On a check
    // box a tap toggles, so call this only when the box is known to be clear.
    static void Check(HWND frame, int id) { tap(find_control(frame, id)); }
    // Counts calls of the link's recParam, but only in tests that install the hook. Each test gets
    // a fresh fixture, so it starts at 0.
    int reloads = 0;
};

// One-digit zones are padded with a full-width space, so every text is three characters wide: zone
// 9 gives the space, ９ and 系, zone 10 gives １, ０ and 系.
TEST(EnvWizardZones, TextsAreFullWidth) {
    EXPECT_EQ(ZoneText(1), u"　１系");
    EXPECT_EQ(ZoneText(9), u"　９系");
    EXPECT_EQ(ZoneText(10), u"１０系");
    EXPECT_EQ(ZoneText(19), u"１９系");
}

// Walks the first steps in one session, because the point is what survives between them: a 次へ
// saves its own step, a refusal or a Back saves nothing, and the receiver is told only on leaving.
TEST_F(EnvWizard, DatumZoneAndGeoidStepsSaveOnNextOnly) {
    // The comma expression counts the call and then returns 0, the success code of the link calls.
    Link().recParam = [this] { return ++reloads, 0; };
    std::filesystem::create_directories(root() / "Disk/olzadata/00");
    // This backup holds the values from before the wizard. If the wizard changed only the live
    // settings, the RestoreJkn further down would bring back zone 9 and its checks would fail.
    ASSERT_EQ(BackupJkn(-1), 0); // as olza starts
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
        // Read from the store, not from the page: the Japanese datum is kept as 1, and it must be
        // there as soon as 次へ has been tapped.
        EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 1);
        ASSERT_NE(find_control(frame, IDC_ENV_LIST), nullptr) << "on the zone step";
        EXPECT_EQ(Selected(frame), 1);
        EXPECT_EQ(SendMessage(find_control(frame, IDC_ENV_LIST), CB_GETCOUNT, 0, 0), 19);
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 0), u"　１系");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 18), u"１９系");
        // The list counts from 0 and the zones from 1, so the stored zone 9 is item 8. The same
        // shift turns item 11 into zone 12 below.
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"　９系") << "the stored zone";
        testkit::save_screenshot("kinobs_env_zone");

        // No zone chosen: refused, nothing saved, the page stays.
        Select(frame, IDC_ENV_LIST, -1);
        // With the selection cleared there is no item to turn into a zone, so the step must stop
        // here instead of storing a number made from -1.
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"エラー|座標系が選択されていません。");
        EXPECT_NE(find_control(frame, IDC_ENV_LIST), nullptr);
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 9);

        // Back without saving, then forward again.
        Select(frame, IDC_ENV_LIST, 3);
        // Item 3 would be zone 4. Back drops it, so the stored zone must still be 9 afterwards.
        tap(find_control(frame, IDC_PAGE_BACK));
        EXPECT_TRUE(Checked(frame, IDC_ENV_JAPAN)) << "the datum saved before";
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 9);
        tap(find_control(frame, IDC_PAGE_NEXT));
        Select(frame, IDC_ENV_LIST, 11);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 12);
        // The zone lives in two places, the stored parameter and the running program's settings.
        // Both have to change on the same 次へ, or the program would go on with the old zone.
        EXPECT_EQ(Settings().zone, 12);
        // Kept in the site's backup at once: olza, started again after a kill, restores them.
        ASSERT_EQ(RestoreJkn(-1), 0);
        // These values come out of the backup, which RestoreJkn has just read over the live ones.
        // Seeing 1 and 12 shows that the wizard renewed the backup itself, without waiting for its
        // end.
        EXPECT_EQ(GetIntJkn(u"SokuchiKei"), 1);
        EXPECT_EQ(GetIntJkn(u"ZahyoKei"), 12);

        // No geoid file for the Japanese datum: しない, and する cannot be chosen.
        ASSERT_NE(find_control(frame, IDC_ENV_GEOID_ON), nullptr) << "on the geoid step";
        EXPECT_EQ(Selected(frame), 2);
        EXPECT_TRUE(Checked(frame, IDC_ENV_GEOID_OFF));
        EXPECT_FALSE(Enabled(frame, IDC_ENV_GEOID_ON));
        testkit::save_screenshot("kinobs_env_geoid");
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(find_control(frame, IDC_ENV_GEOID_ON), nullptr) << "on to the device step";
        // Several steps have been saved by now, yet the receiver hasn't been told: the reload
        // waits until the wizard is left.
        EXPECT_EQ(reloads, 0);
        // One more step forward and back, so that the wizard is left from the middle after moves
        // in both directions. They must still add up to a single reload.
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

// The geoid file is judged in two stages: its presence enables する when the page opens, and its
// content is examined only on 次へ.
TEST_F(EnvWizard, UnusableGeoidFileKeepsTheStepAndCancelWithoutNextReloadsNothing) {
    std::filesystem::create_directories(root() / "Disk" / "olzadata");
    // The file exists but holds no grid, which gives an enabled choice that must then be refused.
    // The name is the one looked for with the world datum, the datum in force here.
    write_host(root() / "Disk" / "olzadata" / "geoid.wld", "not a grid");
    Link().recParam = [this] { return ++reloads, 0; };
    Run(kProgramVrs, [&](HWND frame) {
        // The step list takes its fifth and sixth names from the device, so the device has to be
        // set before the wizard opens.
        Settings().device = kDeviceNtrip;
        OpenWizard(frame);
        EXPECT_EQ(text_of(find_control(frame, IDC_PAGE_TITLE)), u"VRS移動局の環境設定");
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 4, 0), u"⑤接続設定");
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 5, 0), u"⑥アクセス設定");
        tap(find_control(frame, IDC_PAGE_END));
        // Opening and leaving alone changes nothing, so the receiver needn't reload. The same
        // counter is used for the second visit below, which therefore has to bring it to exactly
        // 1.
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
        // The geoid step was refused, but the datum and zone steps before it were passed with 次へ,
        // and that is enough to require the reload.
        EXPECT_EQ(reloads, 1);
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// Two runs on the same device page: the RTK program and the VRS program offer different lists,
// show different controls and keep their choice in separate places, read as GetGpsRadio(0) and
// GetGpsRadio(1).
TEST_F(EnvWizard, DeviceStepListsPerProgramAndDecidesThePath) {
    Run(kProgramRtk, [&](HWND frame) {
        OpenWizard(frame);
        // Three taps pass datum, zone and geoid with their stored values and land on row 3, the
        // device step.
        for (int i = 0; i < 3; ++i)
            tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_ENV_PROVIDER), nullptr) << "on the device step";
        EXPECT_EQ(Selected(frame), 3);
        ASSERT_EQ(SendMessage(find_control(frame, IDC_ENV_LIST), CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 0), u"RM-24");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 2), u"その他無線機");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"RM-24") << "the stored kind 0";
        // The control was found just above, so a false here means that it's hidden. The page
        // carries the controls of both programs and shows those of the running one.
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
    // Stored before the second run starts, so that the page has a provider to show when it opens.
    // Choosing item 0 later must replace it.
    SetVrsServer(1);
    Run(kProgramVrs, [&](HWND frame) {
        OpenWizard(frame);
        for (int i = 0; i < 3; ++i)
            tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_ENV_PROVIDER), nullptr) << "on the device step";
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 0), u"携帯電話");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 1), u"インターネット(Ntrip)");
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 2), u"その他無線機");
        // Kind 1 stands at item 0 here, while in the RTK list the item number is the kind itself.
        // Storing the bare position in VRS would therefore save the wrong device.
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
        // The wizard is left and opened again so that the step list is built anew from the saved
        // device, not from what the page still held.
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

// Covers the two switchable groups of the last step, the epochs and the deviation limits, from
// stored values through the preset to the emptied edits.
TEST_F(EnvWizard, RecordConditionsPublicValuesAndEmptyEdits) {
    // The seeds start one group off and the other on, with numbers unlike the preset's 10 and the
    // fallbacks 1, 10 and 15. The preset then has to flip both groups.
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
        // A group that is switched off still shows its stored number; only the editing is blocked.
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
        // GetFocus answers only for the calling thread's windows, which works because the body
        // runs on the thread that owns the page.
        EXPECT_EQ(GetFocus(), find_control(frame, IDC_ENV_DEV_H));
        // Emptied edits are written as 1, 10 and 15.
        for (int id : {IDC_ENV_EPOCH, IDC_ENV_DEV_H, IDC_ENV_DEV_V})
            SetWindowText(find_control(frame, id), u"");
        tap(find_control(frame, IDC_PAGE_NEXT));
        // The flag was seeded as 0, so the 1 comes from the preset, which needed this 次へ to reach
        // the store.
        EXPECT_EQ(GetIntJkn(u"SaveEpocFlg"), 1);
        EXPECT_EQ(GetIntJkn(u"SaveEpoc"), 1);
        EXPECT_EQ(GetIntJkn(u"SaveHensaFlg"), 1);
        EXPECT_EQ(GetIntJkn(u"SaveHensaH"), 10);
        EXPECT_EQ(GetIntJkn(u"SaveHensaV"), 15);
        EXPECT_EQ(find_control(frame, IDC_ENV_EPOCH_ON), nullptr) << "設定完了 ends the wizard";
        EXPECT_NE(find_control(frame, IDC_WIZ_SUMMARY), nullptr) << "back on the check page";
        EXPECT_EQ(reloads, 1) << "reached by a 次へ";
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// The link's NTRIP settings as the pages leave them.
struct NtripValues {
    std::u16string entry, address, user, password, mount;
    int32_t port = 0, format = 0, mountCheck = 0;
    // Comparing whole records lets one check prove two things: the fields a step owns have
    // changed, and the ones it doesn't own, such as the mount point, have not.
    bool operator==(const NtripValues&) const = default;
};

// Reads all the settings back through the link's own call. The buffers are zeroed first, so a text
// that isn't filled in reads as empty.
NtripValues StoredNtrip() {
    WCHAR entry[260]{}, address[260]{}, user[260]{}, password[260]{}, mount[260]{};
    NtripValues v;
    GpsCommNtripGetParam(entry, address, &v.port, user, password, &v.format, &v.mountCheck, mount);
    v.entry = entry, v.address = address, v.user = user, v.password = password, v.mount = mount;
    return v;
}

// A void function, as ASSERT_EQ requires. A failure here ends this helper and marks the test as
// failed.
void StoreNtrip(const NtripValues& v) {
    ASSERT_EQ(GpsCommNtripSetParam(v.entry.c_str(), v.address.c_str(), v.port, v.user.c_str(),
                                   v.password.c_str(), v.format, v.mountCheck, v.mount.c_str()),
              0);
}

// Returns the port, the speed, the parity and the CTS setting of one station, in that order. The
// port is the number shown to the user, while speed and parity are list positions.
std::array<int, 4> StoredRadio(int kind) {
    std::array<int, 4> r{};
    GetRadioJkn(kind, &r[0], &r[1], &r[2], &r[3]);
    return r;
}

// Each page of the radio path must rewrite only its own part of the four values: 162 the port, 163
// the speed and parity, and neither of them CTS or the other program's station.
TEST_F(EnvWizard, RadioPathStoresPortSpeedAndParityOfTheStation) {
    // Station 1 belongs to RTK and station 2 to VRS. This one reads as port 3, 1200 bps (0), odd
    // parity (1) and CTS 1, and the pages below show exactly that.
    SetRadioJkn(1, 3, 0, 1, 1);
    SetRadioJkn(2, 1, 1, 1, 0);
    Run(kProgramRtk, [&](HWND frame) {
        OpenWizard(frame);
        for (int i = 0; i < 3; ++i)
            tap(find_control(frame, IDC_PAGE_NEXT));
        Select(frame, IDC_ENV_LIST, 1); // 携帯電話
        tap(find_control(frame, IDC_PAGE_NEXT));
        // 162: the receiver port, the stored one chosen.
        ASSERT_EQ(Selected(frame), 4);
        ASSERT_EQ(SendMessage(find_control(frame, IDC_ENV_LIST), CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ComboText(frame, IDC_ENV_LIST, 0), u"ポート1");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"ポート3");
        testkit::save_screenshot("kinobs_env_port");
        Select(frame, IDC_ENV_LIST, 1);
        tap(find_control(frame, IDC_PAGE_NEXT));
        // Item 1 is stored as port 2, since ports count from 1. The 0, 1, 1 behind it are the
        // seeded values.
        EXPECT_EQ(StoredRadio(1), (std::array<int, 4>{2, 0, 1, 1})) << "only the port changes";
        // 163: speed and parity; 標準値 of a phone is 19200 bps without parity.
        ASSERT_EQ(Selected(frame), 5);
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_SPEED)), u"1200 bps");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_PARITY)), u"奇数");
        ASSERT_EQ(SendMessage(find_control(frame, IDC_ENV_SPEED), CB_GETCOUNT, 0, 0), 8);
        EXPECT_EQ(ComboText(frame, IDC_ENV_SPEED, 7), u"115200 bps");
        tap(find_control(frame, IDC_ENV_STANDARD));
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_SPEED)), u"19200 bps");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_PARITY)), u"なし");
        // 標準値 only fills in the two lists. Going back from here drops them, and it takes a 次へ to
        // store them.
        EXPECT_EQ(StoredRadio(1), (std::array<int, 4>{2, 0, 1, 1})) << "標準値 stores nothing";
        testkit::save_screenshot("kinobs_env_line");
        // Back and forward: the port page shows what was stored.
        tap(find_control(frame, IDC_PAGE_BACK));
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_LIST)), u"ポート2");
        tap(find_control(frame, IDC_PAGE_NEXT));
        Select(frame, IDC_ENV_SPEED, 6);
        Select(frame, IDC_ENV_PARITY, 0);
        tap(find_control(frame, IDC_PAGE_NEXT));
        EXPECT_EQ(StoredRadio(1), (std::array<int, 4>{2, 6, 0, 1})) << "CTS kept";
        EXPECT_EQ(StoredRadio(2), (std::array<int, 4>{1, 1, 1, 0})) << "the VRS station untouched";
        EXPECT_NE(find_control(frame, IDC_ENV_PUBLIC), nullptr) << "on to the registration step";
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
    // The other radio's standard speed on the VRS program's own station.
    Run(kProgramVrs, [&](HWND frame) {
        // Set directly because the jump below skips the device step, which would otherwise have
        // saved it. 標準値 depends on this device.
        SetLinkDevice(kDeviceOtherRadio);
        SendMessage(frame, kWmPageNav, kSlotPort, kNavNext); // as 162's 次へ reaches 163
        testkit::pump();
        ASSERT_NE(find_control(frame, IDC_ENV_STANDARD), nullptr);
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_SPEED)), u"2400 bps");
        tap(find_control(frame, IDC_ENV_STANDARD));
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_SPEED)), u"38400 bps");
        tap(find_control(frame, IDC_PAGE_NEXT));
        // 38400 bps is position 5 and no parity is position 2. The port 1 and the CTS 0 are still
        // those seeded for station 2.
        EXPECT_EQ(StoredRadio(2), (std::array<int, 4>{1, 5, 2, 0}));
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// 標準値 by the device the link-device step saved, each on its program's own station: the radio
// modem 9600 bps, a phone 19200 bps, another radio 38400 bps, all without parity.
TEST_F(EnvWizard, StandardLineValuesFollowTheDevice) {
    const struct {
        int program, device;
        const char16_t* speed;
    } cases[] = {{kProgramRtk, kDeviceRadioModem, u"9600 bps"},
                 {kProgramRtk, kDevicePhone, u"19200 bps"},
                 {kProgramVrs, kDeviceOtherRadio, u"38400 bps"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Every case starts at 1200 bps with odd parity, so neither the expected speed nor なし can
        // be there before 標準値 is tapped.
        SetRadioJkn(c.program == kProgramVrs ? 2 : 1, 1, 0, 1, 0);
        Run(c.program, [&](HWND frame) {
            SetLinkDevice(c.device);
            SendMessage(frame, kWmPageNav, kSlotPort, kNavNext); // as 162's 次へ reaches 163
            testkit::pump();
            ASSERT_NE(find_control(frame, IDC_ENV_STANDARD), nullptr);
            EXPECT_EQ(text_of(find_control(frame, IDC_ENV_SPEED)), u"1200 bps");
            tap(find_control(frame, IDC_ENV_STANDARD));
            EXPECT_EQ(text_of(find_control(frame, IDC_ENV_SPEED)), c.speed);
            EXPECT_EQ(text_of(find_control(frame, IDC_ENV_PARITY)), u"なし");
            tap(find_control(frame, IDC_PAGE_END));
            tap(find_control(frame, IDC_PAGE_END));
        });
    }
}

// Follows the NTRIP path over both of its pages with one expected record, `after`, which is
// changed only where a page should have stored something.
TEST_F(EnvWizard, NtripPathChoosesEntryAndFormatThenTheCaster) {
    // The initializers follow the order of the members: five texts, then port, format and mount
    // check. The format 3 is deliberately beyond the two that provider 0 offers.
    const NtripValues before{u"OFFICE", u"old.example", u"survey", u"secret-1", u"MOUNT1", 2101, 3, 1};
    StoreNtrip(before);
    SetVrsServer(0);
    const std::vector<std::u16string> entries = {u"FIELD", u"OFFICE"};
    // Stands in for the link's list of entries. A result of 0 delivers one entry, and -1 tells the
    // caller that the index is past the end.
    Link().ntripEntry = [&](int index, WCHAR* out) {
        if (index < 0 || index >= static_cast<int>(entries.size()))
            return -1;
        std::copy(entries[index].begin(), entries[index].end(), out);
        // std::copy moves only the letters, so the terminator has to be added by hand.
        out[entries[index].size()] = u'\0';
        return 0;
    };
    Run(kProgramVrs, [&](HWND frame) {
        // The device must be NTRIP before the navigation message is sent, because it decides which
        // page follows the device step: this one or the radio port page.
        SetLinkDevice(kDeviceNtrip);
        SendMessage(frame, kWmPageNav, kSlotDevice, kNavNext);
        testkit::pump();
        // 162 on the NTRIP path: the entries after 未設定, the stored one chosen; provider 0 has
        // two formats and the stored 3 shows as the last.
        ASSERT_NE(find_control(frame, IDC_ENV_TARGET), nullptr);
        EXPECT_EQ(Selected(frame), 4);
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 4, 0), u"⑤接続設定");
        ASSERT_EQ(SendMessage(find_control(frame, IDC_ENV_TARGET), CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(ComboText(frame, IDC_ENV_TARGET, 0), u"未設定");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_TARGET)), u"OFFICE");
        ASSERT_EQ(SendMessage(find_control(frame, IDC_ENV_FORMAT), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_FORMAT)), u"RTCM 3.0");
        testkit::save_screenshot("kinobs_env_ntrip_format");
        Select(frame, IDC_ENV_TARGET, 0);
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"エラー|接続先を選択してください。");
        // The whole record is compared, so a refused entry must not let the format through either.
        EXPECT_EQ(StoredNtrip(), before) << "nothing stored";
        // Item 0 is 未設定, so item 1 is the first entry, FIELD.
        Select(frame, IDC_ENV_TARGET, 1);
        Select(frame, IDC_ENV_FORMAT, 0);
        tap(find_control(frame, IDC_PAGE_NEXT));
        NtripValues after = before;
        after.entry = u"FIELD";
        after.format = 0;
        EXPECT_EQ(StoredNtrip(), after);

        // 163: the caster. The password is masked, the casters offered beside the stored address.
        ASSERT_NE(find_control(frame, IDC_ENV_ADDRESS), nullptr);
        EXPECT_EQ(Cell(frame, IDC_ENV_STEPS, 5, 0), u"⑥アクセス設定");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_ADDRESS)), u"old.example");
        // The list offers two casters, and the stored address is not lost for being something
        // else: it stands in the edit part.
        EXPECT_EQ(SendMessage(find_control(frame, IDC_ENV_ADDRESS), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_PORT_NO)), u"2101");
        EXPECT_EQ(text_of(find_control(frame, IDC_ENV_USER)), u"survey");
        EXPECT_NE(GetWindowLong(find_control(frame, IDC_ENV_PASSWORD), GWL_STYLE) & ES_PASSWORD, 0);
        EXPECT_NE(SendMessage(find_control(frame, IDC_ENV_PASSWORD), EM_GETPASSWORDCHAR, 0, 0), 0);
        testkit::save_screenshot("kinobs_env_ntrip_caster");
        // Each empty field refused in order, nothing stored.
        const struct {
            int id;
            std::u16string typed, refusal;
        } fields[] = {{IDC_ENV_ADDRESS, u"caster.example", u"エラー|アドレスを入力してください。"},
                      {IDC_ENV_PORT_NO, u"2102", u"エラー|ポートNOを入力してください。"},
                      {IDC_ENV_USER, u"crew", u"エラー|ユーザーIDを入力してください。"},
                      {IDC_ENV_PASSWORD, u"secret-2", u"エラー|パスワードを入力してください。"}};
        for (const auto& f : fields)
            SetWindowText(find_control(frame, f.id), u"");
        // All four fields are empty at first and each round fills only the one just refused. The
        // next refusal must then name the following field, which fixes the order of the checks:
        // address, port, user, password.
        for (const auto& f : fields) {
            boxes.clear();
            tap(find_control(frame, IDC_PAGE_NEXT));
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], f.refusal);
            EXPECT_EQ(StoredNtrip(), after);
            SetWindowText(find_control(frame, f.id), f.typed.c_str());
        }
        // Port 0 is no port either.
        SetWindowText(find_control(frame, IDC_ENV_PORT_NO), u"0");
        boxes.clear();
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], u"エラー|ポートNOを入力してください。");
        SetWindowText(find_control(frame, IDC_ENV_PORT_NO), u"2102");
        tap(find_control(frame, IDC_PAGE_NEXT));
        // Only now are all the fields good, so the four values are stored together. Entry, format
        // and mount point in `after` still come from the page before.
        after.address = u"caster.example", after.port = 2102, after.user = u"crew",
        after.password = u"secret-2";
        EXPECT_EQ(StoredNtrip(), after) << "entry, format and mount point kept";
        EXPECT_NE(find_control(frame, IDC_ENV_PUBLIC), nullptr) << "on to the registration step";
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// A settings file that cannot be written is said so on each NTRIP step, which stays: the wizard
// must not go on as if the caster settings were the ones chosen.
TEST_F(EnvWizard, NtripStepsThatCannotSaveSayItAndStay) {
    // Not const, since it's the expected record for both steps and takes on each value once that
    // has really been saved.
    NtripValues before{u"OFFICE", u"old.example", u"survey", u"secret-1", u"MOUNT1", 2101, 1, 0};
    StoreNtrip(before);
    SetVrsServer(0);
    Link().ntripEntry = [](int index, WCHAR* out) {
        if (index != 0)
            return -1;
        // Six characters are the five letters of FIELD and the terminator.
        std::copy_n(u"FIELD", 6, out);
        return 0;
    };
    const WCHAR* file = u"\\Disk\\olzadata\\Castlink.cfg";
    Run(kProgramVrs, [&](HWND frame) {
        SetLinkDevice(kDeviceNtrip);
        SendMessage(frame, kWmPageNav, kSlotDevice, kNavNext);
        testkit::pump();
        // 次へ> with the file read-only: refused with `said`, the step (its control `stays`) kept;
        // then writable: on.
        auto refusedThenSaved = [&](const std::u16string& said, int stays) {
            // The write has to fail for real, so the settings file itself is made read-only. The
            // same lambda makes it writable again before the second 次へ.
            ASSERT_TRUE(SetFileAttributes(file, FILE_ATTRIBUTE_READONLY));
            boxes.clear();
            tap(find_control(frame, IDC_PAGE_NEXT));
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], said);
            EXPECT_NE(find_control(frame, stays), nullptr) << "the step stays";
            // `before` is captured by reference, so on the second step this compares with the
            // record that already holds the entry FIELD.
            EXPECT_EQ(StoredNtrip(), before);
            testkit::save_screenshot("kinobs_env_ntrip_not_saved");
            ASSERT_TRUE(SetFileAttributes(file, FILE_ATTRIBUTE_NORMAL));
            tap(find_control(frame, IDC_PAGE_NEXT));
            EXPECT_EQ(find_control(frame, stays), nullptr) << "saved: on to the next step";
        };
        ASSERT_NE(find_control(frame, IDC_ENV_TARGET), nullptr);
        Select(frame, IDC_ENV_TARGET, 1);
        // A failed ASSERT inside the lambda leaves only the lambda. This wrapper carries the stop
        // on to the body, which would otherwise go on from the wrong page.
        ASSERT_NO_FATAL_FAILURE(refusedThenSaved(u"エラー|接続設定を保存できませんでした。", IDC_ENV_TARGET));
        before.entry = u"FIELD";
        ASSERT_NE(find_control(frame, IDC_ENV_ADDRESS), nullptr);
        SetWindowText(find_control(frame, IDC_ENV_ADDRESS), u"caster.example");
        // Once as the surveyor sees it: the suite's own box over the step.
        const BoxFunction hook = MessageBoxHook();
        // Without the hook the real box appears instead of being noted in `boxes`. The hook is
        // kept and put back, because the next refusals are counted there again.
        MessageBoxHook() = nullptr;
        ASSERT_TRUE(SetFileAttributes(file, FILE_ATTRIBUTE_READONLY));
        // Has to be registered before the tap: the tap doesn't return while the box is open, and
        // only this callback closes it.
        testkit::on_next_modal([](HWND box) {
            testkit::save_screenshot("kinobs_env_ntrip_not_saved_box");
            tap(GetDlgItem(box, IDC_TMB_OK));
        });
        tap(find_control(frame, IDC_PAGE_NEXT));
        MessageBoxHook() = hook;
        ASSERT_NO_FATAL_FAILURE(
            refusedThenSaved(u"エラー|アクセス設定を保存できませんでした。", IDC_ENV_ADDRESS));
        EXPECT_EQ(StoredNtrip().address, u"caster.example");
        EXPECT_NE(find_control(frame, IDC_ENV_PUBLIC), nullptr) << "on to the registration step";
        tap(find_control(frame, IDC_PAGE_END));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// The stored format is a position in a list whose length depends on the provider, so a value left
// from another provider can fall outside it.
TEST_F(EnvWizard, NtripFormatsFollowTheProviderAndClampTheStoredOne) {
    const struct {
        int provider, stored, count;
        std::u16string shown;
    } cases[] = {{0, 3, 2, u"RTCM 3.0"}, {0, -1, 2, u"RTCM 2.3"}, {1, 3, 4, u"CMR+"}, {1, 2, 4, u"CMR"}};
    // Refuses every index, so the target list has no entry to offer and 未設定 must be shown.
    Link().ntripEntry = [](int, WCHAR*) { return -1; };
    for (const auto& c : cases) {
        StoreNtrip({u"", u"a", u"u", u"p", u"", 2101, c.stored, 0});
        // Provider and format are stored before Run, because the page settles the list and its
        // selection when it opens.
        SetVrsServer(c.provider);
        Run(kProgramVrs, [&](HWND frame) {
            SetLinkDevice(kDeviceNtrip);
            SendMessage(frame, kWmPageNav, kSlotDevice, kNavNext);
            testkit::pump();
            ASSERT_NE(find_control(frame, IDC_ENV_FORMAT), nullptr);
            EXPECT_EQ(SendMessage(find_control(frame, IDC_ENV_FORMAT), CB_GETCOUNT, 0, 0), c.count)
                << c.stored;
            EXPECT_EQ(text_of(find_control(frame, IDC_ENV_FORMAT)), c.shown) << c.stored;
            EXPECT_EQ(text_of(find_control(frame, IDC_ENV_TARGET)), u"未設定") << "no entry matches";
            tap(find_control(frame, IDC_PAGE_END));
            tap(find_control(frame, IDC_PAGE_END));
        });
    }
}

} // namespace
} // namespace olza::kinobs::test
