// The RTK base station (656) and the known point of VRS (655): the point shown by kind, the entry
// read back into the settings, the antenna written in millimetres, the distance check before a
// base is sent, the answers of the link, and the two faults mended (a lost link frees the
// screen; no single-point position before the receiver notified one).

#include "plugins/satplot/base_record.h"
#include "plugins/satplot/coord_routines.h"
#include "plugins/satplot/tests/satplot_fixture.h"

#include "common/records/table_records.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/device/sound.h"
#include "platform/user/controls/combobox.h"

#include <cmath>

namespace olza::satplot::testing {
namespace {

// The buffer starts zeroed, so a key with nothing stored reads as an empty string, which the tests
// use to show that a screen wrote nothing there.
std::u16string Stored(const char16_t* key) {
    WCHAR text[260]{};
    GetAppJkn(records::kTableProgram, key, text);
    return text;
}

// Scans the whole log, so a test clears it just before the tap it checks; otherwise an earlier
// beep would count.
bool Beeped() {
    for (const SoundEvent& e : sound_log())
        if (e.kind == SoundEvent::Kind::MessageBeep)
            return true;
    return false;
}

class BaseTest : public SatplotTest {
protected:
    static void Key(int id, const char16_t* text) { SetWindowText(Item(IDD_GS_BASE_SETUP, id), text); }
    static std::u16string Text(int dialog, int id) { return text_of(Item(dialog, id)); }
    // CB_SETCURSEL does not make a combo box notify its parent, so CBN_SELCHANGE is sent by hand;
    // without it the screen would keep the fields of the former method.
    static void Method(int dialog, int method) {
        SendMessage(Item(dialog, IDC_GS_INPUT_METHOD), CB_SETCURSEL, method, 0);
        SendMessage(Dialog(dialog), WM_COMMAND, MAKEWPARAM(IDC_GS_INPUT_METHOD, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(Item(dialog, IDC_GS_INPUT_METHOD)));
        pump();
    }
    // A stored base at the receiver's own position less `below` metres of height.
    void StoreBaseBelowReceiver(double below) { SaveBase(2, {0, link.lat, link.lon, link.h - below}); }
    // 656 with the link up and a position notified.
    void OpenBase() {
        Start(2);
        ASSERT_TRUE(Shown(IDD_GS_BASE_SETUP));
        // Both notifications are needed: 2 brings the link up, 12 says that a position is there.
        // After 2 alone the single-point button only beeps.
        Notify(2);
        Notify(12);
    }
};

TEST_F(BaseTest, APlanePointIsShownUnchangedAndThroughItsLatitude) {
    // Kind 2 holds plane coordinates: X, Y and elevation, not latitude, longitude and height.
    SaveBase(2, {2, 1000.0, -2000.0, 20.0});
    Start(2);
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_X), u"1000.000");
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_Y), u"-2000.000");
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_ELEVATION), u"20.000");
    EXPECT_TRUE(IsWindowVisible(Item(IDD_GS_BASE_SETUP, IDC_GS_X)));
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_DATUM), u"世界測地系:9系");
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_GEOID), u"ジオイド補正なし");
    testkit::save_screenshot("satplot_base_plane");

    double lat = 0, lon = 0, h = 0;
    // The expected latitude comes straight from gnsscalc, with zone 9 as in the datum caption
    // above.
    gc_PlaneToDatum(0, 9, 1000.0, -2000.0, 20.0, &lat, &lon, &h);
    const Dms d = SplitDegrees(lat);
    Method(IDD_GS_BASE_SETUP, 1);
    // The chosen method is stored on the selection itself, before any OK.
    EXPECT_EQ(Stored(u"HeiInpMode"), u"1");
    EXPECT_FALSE(IsWindowVisible(Item(IDD_GS_BASE_SETUP, IDC_GS_X)));
    EXPECT_TRUE(IsWindowVisible(Item(IDD_GS_BASE_SETUP, IDC_GS_LAT_D)));
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_LABEL_3), u"楕円体高");
    EXPECT_FALSE(IsWindowVisible(Item(IDD_GS_BASE_SETUP, IDC_GS_HEIGHT_KIND))); // geoid off
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_LAT_D), format(u"%d", d.degrees));
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_LAT_S), format(u"%.5f", d.seconds));
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_HEIGHT), u"20.000"); // no geoid height here
    testkit::save_screenshot("satplot_base_latitude");
}

TEST_F(BaseTest, OkSavesWithoutSendingAndAMissingValueIsRefused) {
    Start(2);
    Key(IDC_GS_X, u"1000.5");
    Key(IDC_GS_Y, u"-2000.25");
    Box seen;
    // The answer is queued before OK is posted, because the box opens and must be answered while
    // that message is handled.
    answer_box(IDC_TMB_OK, &seen);
    Post(IDD_GS_BASE_SETUP, IDOK);
    EXPECT_EQ(seen.text, u"既知点情報を入力してください。");
    EXPECT_EQ(seen.caption, u"エラー");
    // A refused entry is not stored in part: X and Y were filled in, yet the kind is still empty.
    EXPECT_EQ(Stored(u"HeiRtkBas0"), u"");
    Key(IDC_GS_ELEVATION, u"12.345");
    Post(IDD_GS_BASE_SETUP, IDOK);
    EXPECT_EQ(Stored(u"HeiRtkBas0"), u"2");
    EXPECT_EQ(Stored(u"HeiRtkBas1"), u"1000.50000000000");
    EXPECT_EQ(Stored(u"HeiRtkBas2"), u"-2000.25000000000");
    EXPECT_EQ(Stored(u"HeiRtkBas3"), u"12.34500000000");
    // The RTK base and the known point of VRS have separate keys, so saving one must leave the
    // other alone.
    EXPECT_EQ(Stored(u"HeiVrsBas0"), u"");
    EXPECT_TRUE(link.basesSent.empty());
    // One close for two OKs: the refused one left the screen open.
    EXPECT_EQ(Host().closes, 1);
}

TEST_F(BaseTest, ATransferWritesTheAntennaSendsAndEndsOnTheAnswer) {
    StoreBaseBelowReceiver(1.0);
    link.antHeight = 1.2345f;
    OpenBase();
    Tap(IDD_GS_BASE_SETUP, IDC_GS_TRANSFER);
    EXPECT_EQ(link.antDialogs, 1);
    // The tap only brings up the antenna dialog; 31 carries the transfer on, with the antenna
    // written and the base sent.
    Notify(31);
    EXPECT_EQ(GetIntJkn(u"BasAntenaType"), 85);
    // 1.2345 m is 1234.5 mm, kept as the whole number 1235; cutting the fraction off would give
    // 1234.
    EXPECT_EQ(GetIntJkn(u"BasAntenaHigt"), 1235);
    ASSERT_EQ(link.basesSent.size(), 1u);
    // The entry as read from the plane fields (to the millimetre), for the receiver.
    const KnownPoint expected = BaseForReceiver({0, 9}, {0, link.lat, link.lon, link.h - 1.0});
    // 1e-7 degree is about a centimetre on the ground, and the height is held to half a
    // millimetre, the rounding of its field.
    EXPECT_NEAR(link.basesSent[0][0], expected.first, 1e-7);
    EXPECT_NEAR(link.basesSent[0][1], expected.second, 1e-7);
    EXPECT_NEAR(link.basesSent[0][2], expected.height, 0.0005);
    EXPECT_FALSE(IsWindowEnabled(Dialog(IDD_GS_BASE_SETUP)));
    EXPECT_FALSE(IsWindowEnabled(host));
    SetAppJkn(records::kTableProgram, u"HeiRtkBas0", u"-1"); // to see it saved again
    Notify(201);
    EXPECT_TRUE(IsWindowEnabled(host));
    // The base was stored as kind 0, but what is saved is read back from the plane fields, hence
    // kind 2.
    EXPECT_EQ(Stored(u"HeiRtkBas0"), u"2"); // the entry as keyed: plane coordinates
    EXPECT_EQ(Host().closes, 1);
}

TEST_F(BaseTest, ABaseFartherThan250MetresIsNotSent) {
    struct Case {
        double below;
        bool sent;
    };
    // One millimetre either side of the limit. The plane fields round to the millimetre, and a
    // sideways shift that small hardly changes a vertical distance of 250 m.
    for (const Case c : {Case{249.999, true}, Case{250.001, false}}) {
        SCOPED_TRACE(c.below);
        link.basesSent.clear();
        StoreBaseBelowReceiver(c.below);
        OpenBase();
        Box seen;
        answer_box(IDC_TMB_OK, &seen);
        Tap(IDD_GS_BASE_SETUP, IDC_GS_TRANSFER);
        Notify(31);
        EXPECT_EQ(link.basesSent.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(seen.text,
                  c.sent ? u"" : u"設定された座標は、単独測位座標とかけ離れた値が設定されています。");
        EXPECT_TRUE(Shown(IDD_GS_BASE_SETUP));
        // When the base is sent no box opens, so the queued answer is still waiting and would
        // answer a box of a later round.
        testkit::forget_pending_answers();
        FrameClose();
    }
}

TEST_F(BaseTest, AFailedSetUpOrALostLinkFreesTheScreen) {
    // 202 is the failed set-up and 1 the lost link; both must undo the disabling done when the
    // base was sent, or the surveyor could no longer use the screen.
    for (WPARAM answer : {WPARAM{202}, WPARAM{1}}) {
        SCOPED_TRACE(answer);
        StoreBaseBelowReceiver(1.0);
        OpenBase();
        Tap(IDD_GS_BASE_SETUP, IDC_GS_TRANSFER);
        Notify(31);
        ASSERT_FALSE(IsWindowEnabled(host));
        Notify(answer);
        EXPECT_TRUE(IsWindowEnabled(host));
        EXPECT_TRUE(IsWindowEnabled(Dialog(IDD_GS_BASE_SETUP)));
        EXPECT_TRUE(Shown(IDD_GS_BASE_SETUP));
        // The screen stays open so that the transfer can be tried again; only the successful
        // answer, 201, closes it.
        EXPECT_EQ(Host().closes, 0);
        FrameClose();
    }
}

TEST_F(BaseTest, SinglePointAnsweredNoStillWritesTheAntenna) {
    OpenBase();
    link.antHeight = 2.0f;
    Box seen;
    answer_box(IDC_TMB_YN_NO, &seen);
    Tap(IDD_GS_BASE_SETUP, IDC_GS_SINGLE);
    Notify(31);
    EXPECT_EQ(seen.text, u"アンテナ高：2.000m受信機より単独測位位置座標を取得します。よろしいですか？");
    // The antenna is written before the question is answered, so No keeps the 2000 mm and only
    // leaves the coordinates empty.
    EXPECT_EQ(GetIntJkn(u"BasAntenaHigt"), 2000);
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_X), u"");

    answer_box(IDC_TMB_YN_YES);
    Tap(IDD_GS_BASE_SETUP, IDC_GS_SINGLE);
    Notify(31);
    double x = 0, y = 0, z = 0;
    gc_DatumToPlane(0, 9, link.lat, link.lon, link.h, &x, &y, &z);
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_X), format(u"%.3f", x));
}

TEST_F(BaseTest, NoSinglePointBeforeThePositionIsNotified) {
    Start(2);
    Notify(2);
    sound_log_clear();
    Tap(IDD_GS_BASE_SETUP, IDC_GS_SINGLE);
    // The refusal comes before the antenna dialog is opened, not after it.
    EXPECT_EQ(link.antDialogs, 0);
    EXPECT_TRUE(Beeped());
    Notify(12);
    Notify(1); // lost again: what came before no longer counts
    Notify(2);
    Tap(IDD_GS_BASE_SETUP, IDC_GS_SINGLE);
    EXPECT_EQ(link.antDialogs, 0);
}

TEST_F(BaseTest, TheLinkStateEnablesTheReceiverButtons) {
    // Set before the start, since the screen takes the state of its buttons from the link as it
    // opens; later changes reach it through a notification.
    link.connected = 0;
    Start(2);
    EXPECT_FALSE(IsWindowEnabled(Item(IDD_GS_BASE_SETUP, IDC_GS_SINGLE)));
    EXPECT_FALSE(IsWindowEnabled(Item(IDD_GS_BASE_SETUP, IDC_GS_TRANSFER)));
    link.connected = 1;
    Notify(2);
    EXPECT_TRUE(IsWindowEnabled(Item(IDD_GS_BASE_SETUP, IDC_GS_TRANSFER)));
}

TEST_F(BaseTest, GeoidOnOffersTheHeightKindAndElevationsAreStoredAsEllipsoidal) {
    SetIntJkn(u"GeoHosei", 1);
    Start(2);
    Method(IDD_GS_BASE_SETUP, 1);
    ASSERT_TRUE(IsWindowVisible(Item(IDD_GS_BASE_SETUP, IDC_GS_HEIGHT_KIND)));
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_HEIGHT_KIND), u"楕円体高");
    Tap(IDD_GS_BASE_SETUP, IDC_GS_HEIGHT_KIND);
    EXPECT_EQ(Text(IDD_GS_BASE_SETUP, IDC_GS_HEIGHT_KIND), u"標高");
    // 36°06′10.8″ is 36 + 0.1 + 0.003 = 36.103, and 140°05′13.2″ is 140.087, the values expected
    // below.
    for (const auto& [id, v] : {std::pair{IDC_GS_LAT_D, u"36"},
                                {IDC_GS_LAT_M, u"6"},
                                {IDC_GS_LAT_S, u"10.8"},
                                {IDC_GS_LON_D, u"140"},
                                {IDC_GS_LON_M, u"5"},
                                {IDC_GS_LON_S, u"13.2"},
                                {IDC_GS_HEIGHT, u"20"}})
        Key(id, v);
    Post(IDD_GS_BASE_SETUP, IDOK);
    EXPECT_EQ(Stored(u"HeiRtkBas0"), u"0");
    EXPECT_NEAR(_wtof(Stored(u"HeiRtkBas1").c_str()), 36.103, 1e-9);
    EXPECT_NEAR(_wtof(Stored(u"HeiRtkBas2").c_str()), 140.087, 1e-9);
    const double n = GeoidHeight(36.103, 140.087); // none without the geoid file
    // The 20 was keyed as an elevation, so the geoid height N is added to store an ellipsoidal
    // height. Where no N is known, GeoidHeight gives kNoGeoid or more and the 20 is stored as it
    // is.
    EXPECT_NEAR(_wtof(Stored(u"HeiRtkBas3").c_str()), n < kNoGeoid ? 20.0 + n : 20.0, 1e-9);
}

TEST_F(BaseTest, TheKnownPointOfVrsGoesBackToItsSetUp) {
    Start(1);
    // The known point is opened from the VRS set-up, and Target must move with the screen shown:
    // to 655 here, back to the set-up after OK.
    Event(11);
    ASSERT_TRUE(Shown(IDD_GS_KNOWN_POINT));
    EXPECT_EQ(Target(), IDD_GS_KNOWN_POINT);
    // Before the receiver notified a position: a beep and nothing.
    Notify(2);
    Tap(IDD_GS_KNOWN_POINT, IDC_GS_SINGLE);
    EXPECT_EQ(Text(IDD_GS_KNOWN_POINT, IDC_GS_X), u"");
    Notify(12);
    // A failed antenna dialog leaves the fields empty. Here the result comes back from the dialog
    // itself, so no 31 is notified as on 656.
    link.antResult = -1;
    Tap(IDD_GS_KNOWN_POINT, IDC_GS_SINGLE);
    EXPECT_EQ(Text(IDD_GS_KNOWN_POINT, IDC_GS_X), u"");
    link.antResult = 0;
    Tap(IDD_GS_KNOWN_POINT, IDC_GS_SINGLE);
    double x = 0, y = 0, z = 0;
    gc_DatumToPlane(0, 9, link.lat, link.lon, link.h + 1.5, &x, &y, &z);
    EXPECT_EQ(Text(IDD_GS_KNOWN_POINT, IDC_GS_X), format(u"%.3f", x));
    // The receiver's height of 60 m plus 1.5 m, with no geoid height taken off.
    EXPECT_EQ(Text(IDD_GS_KNOWN_POINT, IDC_GS_ELEVATION), u"61.500");
    testkit::save_screenshot("satplot_known_point");
    Post(IDD_GS_KNOWN_POINT, IDOK);
    EXPECT_EQ(Stored(u"HeiVrsBas0"), u"2");
    EXPECT_EQ(Stored(u"HeiRtkBas0"), u"");
    EXPECT_TRUE(Shown(IDD_GS_VRS_SETUP));
    EXPECT_EQ(Target(), IDD_GS_VRS_SETUP);
}

} // namespace
} // namespace olza::satplot::testing
