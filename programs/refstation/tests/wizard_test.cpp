// The set-up wizard headless against a stand-in receiver: the settings page's rows, the base
// point, receiver and antenna pages with their settings and histories, and the coordinates page
// with the single-point position, the 250 m check, the transfer and the registration that
// follows it.

#include "programs/refstation/settings_check_page.h"
#include "programs/refstation/tests/screens_fixture.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/files/file_ops.h"

#include <cmath>
#include <cstdio>

namespace olza::refstation::test {
namespace {

// Calls SettingsRows directly, without a frame, to check how stored numbers become texts,
// including numbers outside their tables.
TEST_F(Screens, SettingsPageRowsInBothModes) {
    SetGpsRadio(0, 7); // beyond the table: the last device
    // Port 2, 115200 bps, odd parity, CTS on, as the last four rows show.
    SetRadioJkn(0, 2, 9, 1, 1);
    StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
    // Set on the snapshot after the start, so the rows must come from the snapshot while the
    // link's conditions come from the store.
    Program().settings = {1, 12, 1, 1, 0};
    const std::vector<std::pair<std::u16string, std::u16string>> rtk = {
        {u"測地系", u"日本測地系"},     {u"座標系", u"12系"},           {u"ジオイド補正", u"する"},
        {u"基準局入力", u"緯度・経度"}, {u"通信機器", u"その他無線機"}, {u"受信機ポート", u"ポート2"},
        {u"通信速度", u"115200 bps"},   {u"パリティ", u"奇数"},         {u"CTS制御", u"する"}};
    EXPECT_EQ(SettingsRows(true), rtk);
    // Values off the low and high ends: speed -1 falls to the slowest, 1200 bps, and parity 5
    // becomes none.
    SetRadioJkn(0, 0, -1, 5, 0);
    Program().settings = {0, 9, 0, 0, 0};
    const auto low = SettingsRows(true);
    ASSERT_EQ(low.size(), 9u);
    EXPECT_EQ(low[0].second, u"世界測地系");
    EXPECT_EQ(low[3].second, u"平面直角座標");
    EXPECT_EQ(low[5].second, u"ポート1") << "port 0 clamps to the first";
    EXPECT_EQ(low[6].second, u"1200 bps");
    EXPECT_EQ(low[7].second, u"なし");
    EXPECT_EQ(low[8].second, u"しない");
    // Without the link's rows, the first four remain: datum, zone, geoid correction and input
    // method.
    EXPECT_EQ(SettingsRows(false).size(), 4u);
}

TEST_F(Screens, SettingsPageGoesOnOnlyWithAReceiver) {
    // Set before Open, since the page asks for the connection as it opens.
    rx.connected = 0;
    Open(kProgramRtkBase, kPageCheck);
    EXPECT_EQ(Rows(IDC_SETTINGS_LIST), 9);
    EXPECT_EQ(Cell(IDC_SETTINGS_LIST, 1, 0), u"座標系");
    EXPECT_EQ(Cell(IDC_SETTINGS_LIST, 1, 1), u"9系");
    // Its rows show whole: "パリティ" is not cut by the list's foot, "CTS制御" scrolls up whole.
    EXPECT_EQ(formkit::screen_test::cut_row_pixels(Item(IDC_SETTINGS_LIST)), 0);
    EXPECT_EQ(text_of(Item(IDC_PAGE_TITLE)), u"RTK基準局設置");
    EXPECT_EQ(Rows(IDC_PAGE_STEPS), 5);
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 0);
    EXPECT_FALSE(Enabled(IDC_PAGE_NEXT));
    // The button is disabled and a tap would not get through, so the command goes straight to the
    // frame. The refusal must hold in the handler too, not just in the look of the button.
    SendMessage(Frame(), WM_COMMAND, MAKEWPARAM(IDC_PAGE_NEXT, BN_CLICKED),
                reinterpret_cast<LPARAM>(Item(IDC_PAGE_NEXT)));
    testkit::pump();
    EXPECT_EQ(Shown(), kPageCheck) << "no receiver, no way on";
    // Changing the fake receiver alone tells the frame nothing. The notification makes it ask
    // again.
    rx.connected = 1;
    Notify(2);
    EXPECT_TRUE(Enabled(IDC_PAGE_NEXT));
    testkit::save_screenshot("refstation_141_settings_check");
    Tap(IDC_PAGE_EXTRA);
    EXPECT_EQ(Shown(), kPageSettingsFirst);
    // The window is closed before the second Open replaces the frame object.
    frame->DestroyWindow();

    rx.connected = 0;
    Open(kProgramVrsBase, kPageCheck);
    EXPECT_EQ(Rows(IDC_SETTINGS_LIST), 4);
    // Three steps against five: a VRS base goes without the receiver and antenna pages.
    EXPECT_EQ(Rows(IDC_PAGE_STEPS), 3);
    EXPECT_TRUE(Enabled(IDC_PAGE_NEXT)) << "a VRS base needs no receiver here";
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), kPageBasePoint);
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 1);
    frame->DestroyWindow();
}

TEST_F(Screens, BasePointRefusesNoPointAndAUsedBaseNumber) {
    const double z = 45.678;
    AddPoint(12, u"AB", 1200.5, -300.25, &z);
    AddPoint(13, u"XY only", 10.0, 20.0);
    Open(kProgramRtkBase, kPageBasePoint);
    // Registered while the page is already open, so the check made on the way forward has to see a
    // base that was not there when the page was built.
    records::BaseStationRec used;
    used.number = 12;
    ASSERT_EQ(WriteNewBase(used, u"AB"), 1);
    EXPECT_EQ(text_of(Item(IDC_PAGE_TEXT)), u"受信機を設置する基準点の\nNOと名称を入力してください。");
    // Both fields are still empty, which gives the first message. The second try fails on the
    // number alone: it is refused although the name typed, OTHER, differs from the registered AB.
    Tap(IDC_PAGE_NEXT);
    Set(IDC_POINT_NO, u"12");
    Set(IDC_POINT_NAME, u"OTHER");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"エラー|基準点No/名称を入力してください。",
                                                  u"エラー|入力された基準点はすでに登録されています。"}));
    EXPECT_EQ(Shown(), kPageBasePoint);
    testkit::save_screenshot("refstation_143_base_point");

    // XY without Z: the coordinates page opens empty.
    Set(IDC_POINT_NO, u"13");
    // With the name left empty, the name of point 13 in the coordinate list is taken. Its missing
    // Z leaves the record at kPosDatum, where a point with X, Y and Z would make it kPosPlane.
    Set(IDC_POINT_NAME, u"");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), kPageReceiver);
    EXPECT_EQ(frame->Building().number, 13);
    EXPECT_EQ(frame->Building().kind, records::kPosDatum);
    EXPECT_EQ(frame->Draft().name, u"XY only");
    frame->DestroyWindow();
}

TEST_F(Screens, BasePointWithCoordinatesFillsTheCoordinatesPage) {
    const double z = 45.678;
    AddPoint(7, u"BM", 1200.5, -300.25, &z);
    Open(kProgramVrsBase, kPageBasePoint);
    EXPECT_EQ(text_of(Item(IDC_PAGE_TEXT)), u"登録する仮想基準点の\nNOと名称を入力してください。");
    // The number is enough: the name and all three coordinates come from the list.
    Set(IDC_POINT_NO, u"7");
    Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(Shown(), kPageCoordinates) << "a VRS base has no receiver and antenna pages";
    EXPECT_EQ(frame->Building().kind, records::kPosPlane);
    EXPECT_EQ(text_of(Item(IDC_PLANE_X)), u"1200.500");
    EXPECT_EQ(text_of(Item(IDC_PLANE_Y)), u"-300.250");
    EXPECT_EQ(text_of(Item(IDC_ELEVATION)), u"45.678");
    EXPECT_EQ(text_of(Item(IDC_PAGE_NEXT)), u"完了");
    EXPECT_EQ(SelectedRow(IDC_PAGE_STEPS), 2);
    // The labels read Ｘ and Ｙ as written, full width: one em each in the label's face.
    for (auto [id, text] : {std::pair{IDC_COORD_LABEL1, u"Ｘ"}, std::pair{IDC_COORD_LABEL2, u"Ｙ"}}) {
        EXPECT_EQ(text_of(Item(id)), text);
        // Measures the glyphs in the font the label really uses. If a half-width form were put in
        // place of the full-width letter, the text comparison above would still pass, but the
        // width would not.
        HDC dc = GetDC(Item(id));
        const HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(Item(id), WM_GETFONT, 0, 0)));
        SIZE wide{}, narrow{};
        GetTextExtentPoint32(dc, text, 1, &wide);
        GetTextExtentPoint32(dc, u"X", 1, &narrow);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // Cell height less internal leading is the em size of the font.
        EXPECT_EQ(wide.cx, tm.tmHeight - tm.tmInternalLeading) << "one em";
        // The one pixel allows for rounding of the narrow letter's width.
        EXPECT_GE(wide.cx, 2 * narrow.cx - 1) << "twice a half-width letter";
        SelectObject(dc, old);
        ReleaseDC(Item(id), dc);
    }
    testkit::save_screenshot("refstation_146_plane_labels");
    frame->DestroyWindow();
}

TEST_F(Screens, ReceiverPageTakesTheConnectedReceiver) {
    // A model stored from an earlier run, different from the one the receiver reports, so the
    // checks below can tell which source was used.
    SetIntJkn(u"BasReceivType", 27); // Velmar 40
    rx.connected = 0;
    Open(kProgramRtkBase, kPageReceiver);
    EXPECT_EQ(ComboText(IDC_RCV_TYPE), u"Velmar 40") << "the stored model";
    EXPECT_TRUE(Enabled(IDC_RCV_TYPE));
    rx.connected = 1;
    Notify(2);
    EXPECT_EQ(ComboText(IDC_RCV_TYPE), u"Velmar 20");
    EXPECT_EQ(text_of(Item(IDC_RCV_SERIAL)), u"RS-100");
    // While a receiver is connected it supplies model and serial, so neither can be edited.
    EXPECT_FALSE(Enabled(IDC_RCV_TYPE));
    EXPECT_FALSE(Enabled(IDC_RCV_SERIAL));
    EXPECT_FALSE(Enabled(IDC_SERIAL_DROP));
    testkit::save_screenshot("refstation_144_receiver");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), kPageAntenna);
    EXPECT_EQ(std::u16string(frame->Building().receiverModel), u"Velmar 20");
    EXPECT_EQ(std::u16string(frame->Building().receiverSerial), u"RS-100");
    // The connected model has replaced the stored 27, so the next run without a receiver would
    // start from this one.
    EXPECT_EQ(GetIntJkn(u"BasReceivType"), 31);
    EXPECT_EQ(StrSetting(u"BasReceivSno"), u"RS-100");
    EXPECT_EQ(StrSetting(u"GpsRcvSnoHist0"), u"RS-100");
    frame->DestroyWindow();
}

// The history offers the entries up to the first empty key and writes back only the entries it
// holds: a key past them keeps what it had.
TEST_F(Screens, ReceiverHistoryWritesOnlyItsEntries) {
    // Keys 0 and 2 are filled and key 1 is not, so the history holds one entry.
    SetStrJkn(u"GpsRcvSnoHist0", u"RS-1");
    SetStrJkn(u"GpsRcvSnoHist2", u"RS-3");
    Open(kProgramRtkBase, kPageReceiver);
    EXPECT_EQ(SendMessage(Item(IDC_SERIAL_HISTORY), CB_GETCOUNT, 0, 0), 1) << "up to the empty key";
    Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(Shown(), kPageAntenna);
    // The connected serial goes in front and RS-1 moves from key 0 to key 1. That makes two
    // entries, so writing stops before key 2 and RS-3 stays.
    EXPECT_EQ(StrSetting(u"GpsRcvSnoHist0"), u"RS-100");
    EXPECT_EQ(StrSetting(u"GpsRcvSnoHist1"), u"RS-1");
    EXPECT_EQ(StrSetting(u"GpsRcvSnoHist2"), u"RS-3");
    frame->DestroyWindow();
}

TEST_F(Screens, ReceiverOfAnUnknownModelLeavesTheListChoosable) {
    // A model the list does not have, so no row matches and the selection is -1.
    rx.model = u"Z-9000";
    Open(kProgramRtkBase, kPageReceiver);
    EXPECT_EQ(ComboSelection(IDC_RCV_TYPE), -1);
    EXPECT_TRUE(Enabled(IDC_RCV_TYPE)) << "a locked empty list would be a dead end";
    EXPECT_FALSE(Enabled(IDC_RCV_SERIAL));
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"エラー|受信機種類を選択してください。"}));
    EXPECT_EQ(GetFocus(), Item(IDC_RCV_TYPE));
    // Row 2 is Velmar 20. The record takes the chosen model, while the serial stays with what the
    // receiver reported.
    Select(IDC_RCV_TYPE, 2);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), kPageAntenna);
    EXPECT_EQ(std::u16string(frame->Building().receiverModel), u"Velmar 20");
    frame->DestroyWindow();
}

TEST_F(Screens, AntennaHeightIsSavedInMillimetresAndOfferedAgain) {
    Open(kProgramRtkBase, kPageAntenna);
    EXPECT_TRUE(Enabled(IDC_ANT_TYPE));
    EXPECT_EQ(ComboSelection(IDC_ANT_TYPE), 0) << "no stored type: the first row";
    // Cleared by hand because the page may open with a height already filled in.
    Set(IDC_ANT_HEIGHT, u"");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"エラー|アンテナ高を入力してください。"}));
    EXPECT_EQ(GetFocus(), Item(IDC_ANT_HEIGHT));
    Select(IDC_ANT_TYPE, 1); // Sirocan, 85
    Set(IDC_ANT_SERIAL, u"AS-7");
    Set(IDC_ANT_HEIGHT, u"2.046");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(Shown(), kPageCoordinates);
    EXPECT_EQ(frame->Building().antennaType, 85);
    // The record keeps metres, the setting whole millimetres: 2.046 becomes 2046. The history
    // keeps the text as typed form, "2.046".
    EXPECT_EQ(frame->Building().antennaHeight, 2.046);
    EXPECT_EQ(std::u16string(frame->Building().antennaSerial), u"AS-7");
    EXPECT_EQ(GetIntJkn(u"BasAntenaHigt"), 2046);
    EXPECT_EQ(GetIntJkn(u"BasAntenaType"), 85);
    EXPECT_EQ(StrSetting(u"GpsAntHgtHist0"), u"2.046");
    EXPECT_EQ(StrSetting(u"GpsAntSnoHist0"), u"AS-7");
    // Showing the page again makes it read back what was saved: height, type and serial must
    // survive the way through millimetres and the type number.
    frame->ShowPage(kPageAntenna);
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_ANT_HEIGHT)), u"2.046");
    EXPECT_EQ(ComboText(IDC_ANT_TYPE), u"Sirocan");
    EXPECT_EQ(text_of(Item(IDC_ANT_SERIAL)), u"AS-7");
    // The link's antenna dialog changed type and height.
    rx.antType = 86;
    // A float does not hold 1.565 exactly. The field shows three decimals, which hides the
    // difference.
    rx.antHeight = 1.565f;
    Notify(31);
    EXPECT_EQ(ComboText(IDC_ANT_TYPE), u"Sirocan Geodetic");
    EXPECT_EQ(text_of(Item(IDC_ANT_HEIGHT)), u"1.565");
    // Opening the guide also passes the antenna on the page to the link, so its dialog and the
    // page agree on type 86.
    Tap(IDC_ANT_GUIDE);
    EXPECT_EQ(rx.dlgAnt, 1);
    EXPECT_EQ(rx.setAnt.back(), 86);
    frame->DestroyWindow();
}

TEST_F(Screens, BuiltInAntennaFixesTypeAndSerial) {
    // Set before Open, as the page asks about a built-in antenna when it is built.
    rx.internal = true;
    rx.antType = 97; // Velmar 50/40 Internal
    Open(kProgramRtkBase, kPageAntenna);
    EXPECT_EQ(ComboText(IDC_ANT_TYPE), u"Velmar 50/40 Internal");
    // A built-in antenna has no serial of its own here; the field shows the receiver's.
    EXPECT_EQ(text_of(Item(IDC_ANT_SERIAL)), u"RS-100");
    EXPECT_FALSE(Enabled(IDC_ANT_TYPE));
    EXPECT_FALSE(Enabled(IDC_ANT_SERIAL));
    EXPECT_FALSE(Enabled(IDC_SERIAL_DROP));
    // The height depends on how the instrument is set up, so it stays open to entry.
    EXPECT_TRUE(Enabled(IDC_ANT_HEIGHT));
    testkit::save_screenshot("refstation_145_antenna");
    // Once the link no longer reports a built-in antenna, the notification unlocks the type again.
    rx.internal = false;
    Notify(1);
    EXPECT_TRUE(Enabled(IDC_ANT_TYPE));
    frame->DestroyWindow();
}

// Shared start of the tests that need a finished record on the coordinates page. ToCoordinates
// uses ASSERT, which returns from the helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE
// to stop the test as well.
class SetupRun : public Screens {
protected:
    // The RTK wizard from its first page to the coordinates page, with point 12 "AB" and an
    // antenna 2.046 m high.
    void ToCoordinates() {
        Open(kProgramRtkBase, kPageCheck);
        Tap(IDC_PAGE_NEXT);
        // Real taps and keystrokes instead of Set, because the number is taken when the focus
        // leaves its field.
        Tap(IDC_POINT_NO);
        testkit::type(u"12");
        Tap(IDC_POINT_NAME); // the number is taken as the user leaves its field
        testkit::type(u"AB");
        Tap(IDC_PAGE_NEXT);
        ASSERT_EQ(frame->Draft().name, u"AB");
        Tap(IDC_PAGE_NEXT);
        Set(IDC_ANT_HEIGHT, u"2.046");
        Tap(IDC_PAGE_NEXT);
        ASSERT_EQ(Shown(), kPageCoordinates);
    }
    // Fields as the receiver's latitude and longitude, the elevation `up` metres above it
    // (geoid correction off: the elevation is the height).
    void TypeReceiverPosition(double up) {
        // Splits the receiver's position with the program's own conversion, so the typed fields
        // match it. 999.0 is what a record holds in place of a geoid height when the correction is
        // off.
        const PageValues v = FillFrom({0, 9}, {records::kPosGnss, rx.lat, rx.lon, rx.h, 999.0}, PageGeoid());
        auto put = [this](int id, double value, int decimals) {
            char text[32];
            std::snprintf(text, sizeof text, "%.*f", decimals, value);
            const std::string narrow(text);
            // Digits, sign and decimal point are ASCII, so widening each char gives the right
            // UTF-16 text.
            Set(id, std::u16string(narrow.begin(), narrow.end()).c_str());
        };
        put(IDC_LAT_DEG, v.lat.degrees, 0);
        put(IDC_LAT_MIN, v.lat.minutes, 0);
        // Five decimals of a second are steps of about 2.8e-9 degrees, so a position typed here
        // comes back within the 1e-8 the transfer test allows.
        put(IDC_LAT_SEC, v.lat.seconds, 5);
        put(IDC_LON_DEG, v.lon.degrees, 0);
        put(IDC_LON_MIN, v.lon.minutes, 0);
        put(IDC_LON_SEC, v.lon.seconds, 5);
        put(IDC_ELEVATION, rx.h + up, 3);
    }
};

TEST_F(SetupRun, SinglePointPositionFillsTheFields) {
    ASSERT_NO_FATAL_FAILURE(ToCoordinates());
    // The input method changes after the page was first shown, so the page is shown again to lay
    // out its fields for latitude and longitude.
    Program().settings.inputMethod = 1;
    frame->ShowPage(kPageCoordinates);
    testkit::pump();
    EXPECT_TRUE(Visible(IDC_LAT_DEG));
    EXPECT_FALSE(Visible(IDC_PLANE_X));
    EXPECT_FALSE(Visible(IDC_ELLIPSOIDAL));
    EXPECT_EQ(text_of(Item(IDC_COORD_LABEL1)), u"緯度");
    EXPECT_EQ(text_of(Item(IDC_PAGE_NEXT)), u"転送");
    EXPECT_FALSE(Enabled(IDC_PAGE_SINGLE)) << "no position yet";
    Notify(12);
    ASSERT_TRUE(Enabled(IDC_PAGE_SINGLE));
    // One queued answer for one question. The confirmation names the antenna height, so the user
    // can still turn back.
    answers = {IDNO};
    Tap(IDC_PAGE_SINGLE);
    EXPECT_EQ(rx.setAnt.back(), 0) << "the record's antenna goes to the link first";
    // The link takes the height as a float, hence a tolerance rather than equality.
    EXPECT_NEAR(rx.antHeight, 2.046f, 1e-6);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              u"確認|アンテナ高：2.046m\n\n受信機より単独測位位置座標を取得します。\n\nよろしいですか？");
    EXPECT_EQ(text_of(Item(IDC_LAT_DEG)), u"") << "answered no: nothing taken";
    answers = {IDYES};
    Tap(IDC_PAGE_SINGLE);
    // 36.103° = 36°06'10.8"; 140.087° = 140°05'13.2".
    EXPECT_EQ(text_of(Item(IDC_LAT_DEG)), u"36");
    EXPECT_EQ(text_of(Item(IDC_LAT_MIN)), u"06");
    EXPECT_EQ(text_of(Item(IDC_LAT_SEC)), u"10.80000");
    EXPECT_EQ(text_of(Item(IDC_LON_DEG)), u"140");
    EXPECT_EQ(text_of(Item(IDC_LON_MIN)), u"05");
    EXPECT_EQ(text_of(Item(IDC_LON_SEC)), u"13.20000");
    EXPECT_EQ(text_of(Item(IDC_ELEVATION)), u"13.500") << "50 m less the geoid height";
    // The ellipsoidal height is shown just as the receiver gave it, beside the elevation derived
    // from it.
    EXPECT_EQ(text_of(Item(IDC_ELLIPSOIDAL)), u"50.000");
    testkit::save_screenshot("refstation_146_coordinates");
    // The position is withdrawn, and the button goes with it.
    Notify(11);
    EXPECT_FALSE(Enabled(IDC_PAGE_SINGLE));
    frame->DestroyWindow();
}

TEST_F(SetupRun, TransferChecksDistanceAndRegistersOnConfirmation) {
    ASSERT_NO_FATAL_FAILURE(ToCoordinates());
    Program().settings.inputMethod = 1;
    frame->ShowPage(kPageCoordinates);
    testkit::pump();
    // Correct coordinates, 10 m above the receiver, so the refusals that follow can come only from
    // the missing position.
    TypeReceiverPosition(10.0);
    // No position since the page opened: GpsCommGetPos3 would answer zeros or an old position.
    Tap(IDC_PAGE_NEXT);
    // A position that came and went counts as none: the second transfer must be refused with the
    // same message as the first.
    Notify(12);
    Notify(11);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(rx.sent, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], boxes[1]);
    // What a typed base lacks: the receiver's own position to check it against.
    EXPECT_EQ(boxes[0], u"エラー|受信機の現在位置が得られず、\n設定された座標を確認できません。\n"
                        u"測位できてから、\nもう一度転送してください。");

    Notify(12);
    // Latitude and longitude equal the receiver's, so the whole distance is the height difference:
    // 250.1 m is past the 250 m limit, and 249.9 m further down is within it.
    TypeReceiverPosition(250.1);
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(rx.sent, 0);
    EXPECT_EQ(boxes.back(), u"エラー|設定された座標は、単独測位座標とかけ離れた値が設定されています。");
    // Sixty seconds would be the next minute. The entry check comes before the distance check, so
    // the message is about the latitude and the focus goes to the field at fault.
    Set(IDC_LAT_SEC, u"60.00000");
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(boxes.back(), u"エラー|緯度を入力してください。") << "seconds below 60";
    EXPECT_EQ(GetFocus(), Item(IDC_LAT_SEC));

    // Typed anew in full, which also replaces the seconds spoiled above.
    TypeReceiverPosition(249.9);
    Tap(IDC_PAGE_NEXT);
    ASSERT_EQ(rx.sent, 1);
    EXPECT_NEAR(rx.baseLat, rx.lat, 1e-8);
    EXPECT_NEAR(rx.baseLon, rx.lon, 1e-8);
    // With geoid correction off, the elevation goes out as the height: 50.0 + 249.9 = 299.9.
    EXPECT_NEAR(rx.baseH, rx.h + 249.9, 1e-6);
    EXPECT_EQ(BaseCount(), 0) << "nothing registered before the receiver confirms";

    // The point left the coordinate list meanwhile, and the first write fails.
    ASSERT_EQ(JZaDelete(JZaSearchNo(12)), 0);
    // The first file operation of whatever kind reports a full disk, so the registration fails
    // although the receiver has confirmed.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    Notify(201);
    file_ops::reset();
    EXPECT_EQ(BaseCount(), 0);
    EXPECT_EQ(Shown(), kPageCoordinates) << "kept to retry";
    const size_t before = boxes.size();
    // The retry is a complete transfer: the base goes to the receiver a second time, and
    // registration waits for its own confirmation.
    Tap(IDC_PAGE_NEXT);
    EXPECT_EQ(rx.sent, 2);
    Notify(201);
    EXPECT_EQ(boxes.size(), before) << "an RTK base shows no message of its own";
    ASSERT_EQ(BaseCount(), 1);
    records::BaseStationRec back;
    // ReadBase fills the record and returns the number of the part it lies in, which JDbPart0inf
    // needs below to find the entry's name.
    const int32_t part = ReadBase(0, &back);
    EXPECT_EQ(back.number, 12);
    // The record keeps the position as typed, in latitude and longitude, with the height in c and
    // 999.0 as its geoid height.
    EXPECT_EQ(back.kind, records::kPosDatum);
    EXPECT_EQ(back.geoid, 999.0);
    EXPECT_NEAR(back.c, rx.h + 249.9, 1e-9);
    EXPECT_EQ(back.antennaHeight, 2.046);
    EXPECT_EQ(std::u16string(back.receiverModel), u"Velmar 20");
    WCHAR name[260] = {}, title[260] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
    // The entry is named by point number, colon and point name, padded with spaces.
    EXPECT_EQ(std::u16string(name), u"12:AB       ");
    EXPECT_EQ(program, 341);
    // Point 12 was deleted before the confirmation, so finding it here shows that registering
    // wrote it back.
    const int point = JZaSearchNo(12);
    ASSERT_GE(point, 0) << "the point is back with its coordinates";
    double elevation = 0;
    // The looser tolerance of a millimetre allows for how the coordinate list keeps its values.
    ASSERT_EQ(JZaGetZ(point, &elevation), 0);
    EXPECT_NEAR(elevation, rx.h + 249.9, 1e-3);
    EXPECT_FALSE(IsWindowVisible(Frame())) << "the program ends";
}

// Runs the frame through DoModal rather than Open, to cover the end of the wizard as well:
// finishing has to close the dialog by itself, or this test would never return.
TEST_F(Screens, VrsFinishRegistersAtOnceWithoutGeoidHeight) {
    const double z = 45.678;
    AddPoint(7, u"BM", 1200.5, -300.25, &z);
    StartProgram(kProgramVrsBase, u"VRS基準局設置", 0);
    SetIntJkn(u"DisplayMode", 0);
    RebuildBaseList();
    // No receiver during the whole run, so no step of a VRS base may wait for one.
    rx.connected = 0;
    BaseFrame modal;
    // Queued before DoModal, and run inside its loop. The frame belongs to this test and not to
    // the fixture, so controls are looked up from the handle given here.
    testkit::on_next_modal([&](HWND d) {
        tap(find_control(d, IDC_PAGE_NEXT));
        SetWindowText(find_control(d, IDC_POINT_NO), u"7");
        tap(find_control(d, IDC_PAGE_NEXT));
        EXPECT_TRUE(IsWindowEnabled(find_control(d, IDC_PAGE_NEXT))) << "完了 needs no receiver";
        EXPECT_EQ(text_of(find_control(d, IDC_COORD_LABEL1)), u"Ｘ");
        // An emptied Y must stop the finish and take the focus. Putting the value back lets the
        // next tap through.
        SetWindowText(find_control(d, IDC_PLANE_Y), u"");
        tap(find_control(d, IDC_PAGE_NEXT));
        EXPECT_EQ(GetFocus(), find_control(d, IDC_PLANE_Y));
        SetWindowText(find_control(d, IDC_PLANE_Y), u"-300.250");
        tap(find_control(d, IDC_PAGE_NEXT));
        testkit::pump();
    });
    // A finished registration closes the frame with IDCANCEL, so the return value does not tell it
    // from a cancelled run. The boxes and the base count do.
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    // Exactly two messages: the refused Y, then the notice that a VRS base gives on registering,
    // where an RTK base gives none.
    EXPECT_EQ(boxes,
              (std::vector<std::u16string>{
                  u"エラー|Ｙ座標を入力してください。",
                  u"登録完了|登録を完了しました。\n[OK]ボタンを押して、移動局の観測に移って下さい。"}));
    ASSERT_EQ(BaseCount(), 1);
    records::BaseStationRec back;
    ASSERT_NE(ReadBase(0, &back), 0);
    EXPECT_EQ(back.number, 7);
    EXPECT_EQ(back.kind, records::kPosPlane);
    EXPECT_EQ(back.geoid, 999.0) << "geoid correction off";
    // The receiver and antenna pages were never shown, so their part of the record stays empty.
    EXPECT_EQ(back.receiverModel[0], 0);
    EXPECT_EQ(back.antennaHeight, 0.0);
}

} // namespace
} // namespace olza::refstation::test
