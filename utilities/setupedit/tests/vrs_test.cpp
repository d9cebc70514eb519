// VRS communication and the caster access: the controls of each link, the provider's rules,
// the checks of both screens in their order, and the NTRIP settings written only by the VRS
// screen's OK with the internet link.

#include "utilities/setupedit/setupedit_resource.h"
#include "utilities/setupedit/tests/utility_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/gnsslink.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace olza::setupedit {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Each link shows exactly one of these two groups: this one for the internet link, kPortControls
// for the phone and for other radios. The modem and phone book buttons are in neither group
// because they follow the phone link alone, and the NMEA control stays visible on both links where
// the tests look at it.
constexpr int kInternetControls[] = {IDC_VRS_ACCESS,      IDC_VRS_ENTRY,       IDC_VRS_FORMAT,
                                     IDC_VRS_CASTER,      IDC_VRS_ENTRY_LABEL, IDC_VRS_FORMAT_LABEL,
                                     IDC_VRS_CASTER_LABEL};
constexpr int kPortControls[] = {IDC_GNSS_PORT,      IDC_GNSS_SPEED,      IDC_GNSS_PARITY,
                                 IDC_VRS_PORT_LABEL, IDC_VRS_SPEED_LABEL, IDC_VRS_PARITY_LABEL};

// OK on the screen must be refused with this box, the screen staying open.
void ExpectRefused(HWND s, const char16_t* text) {
    // The answer is arranged before the tap, since the box comes up modally while OK is still
    // being handled.
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(s, IDOK));
    // The box's text is compared without its line breaks, so callers can pass the message exactly
    // as the screen writes it, "\n" included.
    EXPECT_EQ(box.text, without_line_feeds(text));
    EXPECT_EQ(box.caption, u"エラー");
    // A refused OK must leave the modal loop running as well as the window in place; StillOpen
    // looks at both.
    EXPECT_TRUE(StillOpen(s));
}

// Reads the stored NTRIP settings once, at construction. It has to be created after RunWith
// returns to see what OK wrote; one made earlier would keep the old values.
struct Ntrip {
    WCHAR entry[261] = {}, address[261] = {}, user[261] = {}, password[261] = {}, mount[261] = {};
    int32_t port = 0, format = 0, mountCheck = 0;
    Ntrip() { GpsCommNtripGetParam(entry, address, &port, user, password, &format, &mountCheck, mount); }
};

class Vrs : public Utility {
protected:
    // Points into the directory that BeforeLoad creates, so a test can place a file there before
    // the screen opens or look for one afterwards.
    std::filesystem::path Data(const char* name) const { return root() / "Disk" / "olzadata" / name; }
};

// Starts from fresh settings and walks through the three links by row: phone 0, internet 1, other
// radio 2. The captions, the visible controls and the note are read again after a change, because
// they are switched in place while the screen stays open.
TEST_F(Vrs, EachLinkShowsItsControls) {
    RunWith(103, [](HWND s) {
        EXPECT_EQ(text_of(s), u"VRS通信設定");
        EXPECT_EQ(text_of(item(s, IDC_GNSS_LINK)), u"携帯電話");
        for (int id : kPortControls)
            EXPECT_TRUE(Visible(s, id)) << id;
        for (int id : kInternetControls)
            EXPECT_FALSE(Visible(s, id)) << id;
        EXPECT_TRUE(Visible(s, IDC_GNSS_MODEM));
        EXPECT_TRUE(Visible(s, IDC_GNSS_NMEA));
        EXPECT_EQ(text_of(item(s, IDC_VRS_NOTE)), u"GPS受信機と通信装置との接続設定です。\nGPS受信機によりポ"
                                                  u"ートの仕様が異なります\nので、注意してください。");
        // An empty address with the default port.
        EXPECT_EQ(text_of(item(s, IDC_VRS_CASTER)), u"未設定 / 2101");
        // Moves the speed off its row so that the later return to the phone link has something to
        // undo. Choosing the phone puts 19200 bps back whatever was selected before.
        Choose(s, IDC_GNSS_SPEED, 0);
        Choose(s, IDC_GNSS_LINK, 1);
        for (int id : kPortControls)
            EXPECT_FALSE(Visible(s, id)) << id;
        for (int id : kInternetControls)
            EXPECT_TRUE(Visible(s, id)) << id;
        EXPECT_FALSE(Visible(s, IDC_GNSS_MODEM));
        EXPECT_FALSE(Visible(s, IDC_GNSS_PHONE_BOOK));
        EXPECT_TRUE(Visible(s, IDC_GNSS_NMEA));
        EXPECT_EQ(text_of(item(s, IDC_VRS_NOTE)),
                  u"インターネット経由でVRSを行う為の設定です。\nあらかじめダイアルアップ接続の設定を\n行"
                  u"っておく必要があります。");
        save_screenshot("setupedit_vrs_internet");
        Choose(s, IDC_GNSS_LINK, 0);
        EXPECT_EQ(text_of(item(s, IDC_GNSS_SPEED)), u"19200 bps");
        EXPECT_TRUE(Visible(s, IDC_GNSS_PORT));
        Choose(s, IDC_GNSS_LINK, 2); // another radio: the ports without the phone's buttons
        EXPECT_TRUE(Visible(s, IDC_GNSS_PORT));
        EXPECT_FALSE(Visible(s, IDC_GNSS_MODEM));
        save_screenshot("setupedit_vrs_radio");
        Box help;
        // The help box is modal too, so its answer has to be waiting before the button is tapped.
        answer_box(IDC_TMB_OK, &help);
        tap(item(s, IDC_VRS_SERVICE_HELP));
        // The screen the box closed over, used at once.
        tap(item(s, IDC_GNSS_PORT));
        save_screenshot("setupedit_vrs_after_help");
        EXPECT_EQ(help.caption, u"配信サービスについて");
        EXPECT_EQ(help.text, u"通常は、ＶＲＳサービスを選択してください。ＲＲＳサービスは、電子基準点で取得し"
                             u"たデータを配信するサー"
                             u"ビスです。");
    });
}

TEST_F(Vrs, TheProviderRulesTheServiceAndTheShownFormat) {
    // Link value 3 is the internet link, shown on row 1. Format 3 is CMR+, which the first
    // provider does not carry, so the screen has to show RTCM 3.0 in its place.
    SetGpsRadio(1, 3);
    GpsCommNtripSetParam(u"", u"", 2101, u"", u"", 3, 0, u"");
    RunWith(103, [](HWND s) {
        EXPECT_EQ(text_of(item(s, IDC_GNSS_LINK)), u"インターネット(Ntrip)");
        EXPECT_EQ(text_of(item(s, IDC_VRS_PROVIDER)), u"ジェノバ");
        EXPECT_FALSE(IsWindowEnabled(item(s, IDC_VRS_SERVICE)));
        EXPECT_EQ(text_of(item(s, IDC_VRS_FORMAT)), u"RTCM 3.0"); // stored CMR+ not offered
        Choose(s, IDC_VRS_PROVIDER, 1);
        EXPECT_TRUE(IsWindowEnabled(item(s, IDC_VRS_SERVICE)));
        // RRS is selectable only while the second provider is chosen. Going back to the first
        // provider must both disable the service list and return it to the VRS row, or a hidden
        // RRS choice would be saved.
        Choose(s, IDC_VRS_SERVICE, 1);
        Choose(s, IDC_VRS_PROVIDER, 0);
        EXPECT_EQ(text_of(item(s, IDC_VRS_SERVICE)), u"VRSｻｰﾋﾞｽ");
    });
    // The first run only displayed RTCM 3.0 and saved nothing, so the stored format is still 3.
    // With the second provider and the VRS service that value is allowed and appears unchanged as
    // CMR+.
    SetVrsServer(1);
    RunWith(103, [](HWND s) { EXPECT_EQ(text_of(item(s, IDC_VRS_FORMAT)), u"CMR+"); });
}

TEST_F(Vrs, WithoutConnectionEntriesTheInternetLinkIsRefused) {
    // An empty castlink.conf leaves no connection entries to list, so the selector holds just its
    // "未設定" row. Without this file the list also offers "LAN", as the later tests rely on.
    write_host(Data("castlink.conf"), "");
    SetGpsRadio(1, 3);
    RunWith(103, [](HWND s) {
        EXPECT_EQ(SendMessage(item(s, IDC_VRS_ENTRY), CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(text_of(item(s, IDC_VRS_ENTRY)), u"未設定");
        ExpectRefused(s, u"接続先を選択してください。");
    });
    // The refusal returns before the NTRIP values are handed over, so no settings file may have
    // been created.
    EXPECT_FALSE(std::filesystem::exists(Data("Castlink.cfg")));
}

// Fills the access screen and confirms it.
void Access(HWND s, const char16_t* address, const char16_t* port, const char16_t* user,
            const char16_t* password, const char16_t* mount) {
    // The script is registered first because the access screen runs modally inside the tap at the
    // end. The arguments are captured by value, as pointers, so the strings must live until the
    // script has run; literals do.
    next_screen([=](HWND a) {
        EXPECT_EQ(text_of(a), u"アクセス設定");
        enter_text(item(a, IDC_ACCESS_ADDRESS), address);
        enter_text(item(a, IDC_ACCESS_PORT), port);
        enter_text(item(a, IDC_ACCESS_USER), user);
        enter_text(item(a, IDC_ACCESS_PASSWORD), password);
        // The tap toggles the check box, so a mount point may be passed only when the box is still
        // off. Null leaves the box and the mount field as the screen opened them.
        if (mount != nullptr) {
            tap(item(a, IDC_ACCESS_MOUNT_ON));
            enter_text(item(a, IDC_ACCESS_MOUNT), mount);
        }
        tap(item(a, IDOK));
        EXPECT_FALSE(StillOpen(a));
    });
    tap(item(s, IDC_VRS_ACCESS));
}

// Fills one field at a time, so each OK gets exactly one check further than the last. The second
// half shows that confirmed access values live in the VRS screen's memory until its own OK, and
// are dropped if another link is then chosen.
TEST_F(Vrs, AccessScreenChecksInOrderAndOnlyTheInternetLinkWritesTheFile) {
    SetGpsRadio(1, 3);
    RunWith(103, [](HWND s) {
        next_screen([](HWND a) {
            EXPECT_FALSE(Visible(a, IDC_ACCESS_MOUNT));
            EXPECT_TRUE(Visible(a, IDC_ACCESS_MOUNT_NOTE));
            EXPECT_EQ(text_of(item(a, IDC_ACCESS_PORT)), u"2101");
            EXPECT_GE(SendMessage(item(a, IDC_ACCESS_ADDRESS), CB_GETCOUNT, 0, 0),
                      2); // the providers' casters
            // With address and port both empty, the address message has to win, which proves that
            // the address is checked first.
            enter_text(item(a, IDC_ACCESS_PORT), u"");
            ExpectRefused(a, u"アドレスを入力してください。");
            enter_text(item(a, IDC_ACCESS_ADDRESS), u"127.0.0.1");
            ExpectRefused(a, u"ポートNOを入力してください。");
            enter_text(item(a, IDC_ACCESS_PORT), u"2102");
            ExpectRefused(a, u"ユーザーIDを入力してください。");
            enter_text(item(a, IDC_ACCESS_USER), u"surveyor");
            ExpectRefused(a, u"パスワードを入力してください。");
            enter_text(item(a, IDC_ACCESS_PASSWORD), u"pw1");
            // Turning the box on makes the mount point required. Until then its empty field did
            // not matter, and the note stood in its place.
            tap(item(a, IDC_ACCESS_MOUNT_ON));
            EXPECT_TRUE(Visible(a, IDC_ACCESS_MOUNT));
            EXPECT_FALSE(Visible(a, IDC_ACCESS_MOUNT_NOTE));
            EXPECT_EQ(GetFocus(), item(a, IDC_ACCESS_MOUNT));
            ExpectRefused(a, u"マウントポイントを入力してください。");
            enter_text(item(a, IDC_ACCESS_MOUNT), u"RTCM3");
            save_screenshot("setupedit_access");
            tap(item(a, IDOK));
        });
        tap(item(s, IDC_VRS_ACCESS));
        // The caster line is refreshed from the confirmed values at once, before anything has been
        // stored.
        EXPECT_EQ(text_of(item(s, IDC_VRS_CASTER)), u"127.0.0.1 / 2102");
        // The screen the access screen closed over, used at once.
        tap(item(s, IDC_VRS_ENTRY));
        save_screenshot("setupedit_vrs_after_access");
        // Opened again with a mount point: its field shown and focused from the start.
        next_screen([](HWND a) {
            EXPECT_TRUE(Visible(a, IDC_ACCESS_MOUNT));
            EXPECT_FALSE(Visible(a, IDC_ACCESS_MOUNT_NOTE));
            EXPECT_EQ(text_of(item(a, IDC_ACCESS_MOUNT)), u"RTCM3");
            EXPECT_EQ(GetFocus(), item(a, IDC_ACCESS_MOUNT));
            save_screenshot("setupedit_access_reopened");
            tap(item(a, IDCANCEL));
        });
        tap(item(s, IDC_VRS_ACCESS));
        // Another link: nothing of the caster's is written, whatever the access screen held.
        Choose(s, IDC_GNSS_LINK, 2);
        tap(item(s, IDOK));
    });
    EXPECT_EQ(GetGpsRadio(1), 2);
    EXPECT_FALSE(std::filesystem::exists(Data("Castlink.cfg")));
}

TEST_F(Vrs, InternetLinkRefusesCmrForTheProviderAndWritesTheNtripValues) {
    SetGpsRadio(1, 3);
    // Stores the VRS port settings with the last value at 1. The screen does not show that value
    // and writes 0 for it, which the end of the test checks.
    SetRadioJkn(2, 1, 0, 0, 1);
    RunWith(103, [](HWND s) {
        ASSERT_EQ(SendMessage(item(s, IDC_VRS_ENTRY), CB_GETCOUNT, 0, 0),
                  2); // "未設定" and the device's "LAN"
        Choose(s, IDC_VRS_ENTRY, 1);
        ExpectRefused(s, u"アドレスを入力してください。");
        Access(s, u"127.0.0.1", u"2102", u"surveyor", u"pw1", u"RTCM3");
        // Row 3 is CMR+. It is refused first for the provider; after changing to provider 1 and
        // service 1 it is refused for RRS; with service 0 both conditions are gone and OK passes.
        Choose(s, IDC_VRS_FORMAT, 3);
        ExpectRefused(s, u"配信会社がジェノバのときは、\n補正データをCMRおよびCMR+に\n設定できません。");
        Choose(s, IDC_VRS_PROVIDER, 1);
        Choose(s, IDC_VRS_SERVICE, 1);
        ExpectRefused(s, u"配信サービスがＲＲＳのときは、\n補正データをCMRおよびCMR+に\n設定できません。");
        Choose(s, IDC_VRS_SERVICE, 0);
        tap(item(s, IDOK));
        EXPECT_FALSE(StillOpen(s));
    });
    const Ntrip n;
    EXPECT_EQ(std::u16string(n.entry), u"LAN");
    EXPECT_EQ(std::u16string(n.address), u"127.0.0.1");
    EXPECT_EQ(n.port, 2102);
    EXPECT_EQ(std::u16string(n.user), u"surveyor");
    EXPECT_EQ(std::u16string(n.password), u"pw1");
    EXPECT_EQ(n.format, 3);
    EXPECT_EQ(n.mountCheck, 1);
    EXPECT_EQ(std::u16string(n.mount), u"RTCM3");
    EXPECT_EQ(GetGpsRadio(1), 3);
    EXPECT_EQ(GetVrsServer(), 1);
    EXPECT_EQ(GetVrsService(), 0);
    // The last variable starts at -1, so reading 0 shows that it was really filled in. Port 1
    // comes back as 1 because it is shown as row 0 and saved as row plus one.
    int port = 0, bps = 0, parity = 0, cts = -1;
    GetRadioJkn(2, &port, &bps, &parity, &cts);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(cts, 0);
}

// A caster file the disk refuses is said, and the screen stays with the surveyor's values for
// another OK, rather than closing as if the GNSS link would reach the caster with them.
TEST_F(Vrs, ACasterFileTheDiskRefusesKeepsTheScreenOpen) {
    // Old values are stored first, so the final check can tell the new ones from what was there
    // before.
    GpsCommNtripSetParam(u"LAN", u"old.example", 2101, u"old", u"oldpw", 1, 0, u"");
    SetGpsRadio(1, 3);
    RunWith(103, [](HWND s) {
        Choose(s, IDC_VRS_ENTRY, 1);
        Access(s, u"127.0.0.1", u"2102", u"surveyor", u"pw1", nullptr);
        Box refused;
        answer_box(IDC_TMB_OK, &refused);
        // Makes a file write fail as it would on a full disk. The fault is removed right after the
        // tap, so the second OK can succeed with the same values.
        file_ops::inject({FileOp::write, 1, ENOSPC, 0});
        tap(item(s, IDOK));
        file_ops::reset();
        EXPECT_EQ(refused.text, u"アクセス設定を保存できませんでした。");
        EXPECT_EQ(refused.caption, u"エラー");
        ASSERT_TRUE(StillOpen(s));
        // The entered values must survive the failed save in memory, since the second OK sends
        // them again without the access screen being reopened.
        EXPECT_EQ(text_of(item(s, IDC_VRS_CASTER)), u"127.0.0.1 / 2102");
        tap(item(s, IDOK));
        EXPECT_FALSE(StillOpen(s));
    });
    const Ntrip n;
    EXPECT_EQ(std::u16string(n.address), u"127.0.0.1");
    EXPECT_EQ(n.port, 2102);
    EXPECT_EQ(std::u16string(n.user), u"surveyor");
}

} // namespace
} // namespace olza::setupedit
