// The observation screen headless with the stand-in link: its two button pages and displays, the
// checks of a record request, storing an observation (record, coordinate list, next number),
// the check types with their point list, UNDO, a refused write, the initialisation-check pair
// and the distance warning.

#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/obs_rules.h"
#include "programs/kinobs/obs_screen.h"
#include "programs/kinobs/overview_dialog.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/tests/screens_fixture.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/tests/world_geoid.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/device/sound.h"
#include "platform/files/file_ops.h"
#include "platform/user/cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>
#include <utility>

namespace olza::kinobs {
namespace {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

class ObsScreenTest : public test::Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        SetStrJkn(u"RovAntenaType", u"85");
        SetStrJkn(u"RovAntenaHigt", u"1565");
        SetIntJkn(u"NoMov", 1);
        SetIntJkn(u"ZhyHoho", 1);
        rx.pos.latitude = rx.lat;
        rx.pos.longitude = rx.lon;
        rx.pos.height = rx.h;
        rx.pos.satellites = 9;
        rx.pos.first_epoch.wHour = 9;
        rx.pos.first_epoch.wMinute = 30;
        rx.pos.first_epoch.wSecond = 15;
        rx.pos.last_epoch = rx.pos.first_epoch;
    }
    // From the menu through the antenna and base-point pages to the observation screen.
    // The link reports a base position this far north of the receiver.
    void LinkBaseNorth(double metres) {
        double x = 0, y = 0, e = 0, h = 0;
        gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x, &y, &e);
        gc_PlaneToGnss(0, 9, x + metres, y, rx.h, &rx.baseLat, &rx.baseLon, &h);
        rx.baseH = rx.h;
        rx.haveBase = true;
    }
    // The page button pressed even where a child screen covers it.
    static void PressPageButton(HWND frame) {
        HWND button = find_control(frame, IDC_OBS_PAGE);
        SendMessage(GetParent(button), WM_COMMAND, MAKEWPARAM(IDC_OBS_PAGE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(button));
    }
    static std::u16string Text(HWND frame, int id) { return text_of(find_control(frame, id)); }
    static bool Shown(HWND frame, int id) { return IsWindowVisible(find_control(frame, id)) != FALSE; }
    // The face of an indicator button, inside its white frame and clear of its text.
    static COLORREF Face(HWND frame, int id) {
        HWND button = find_control(frame, id);
        HDC dc = GetDC(button);
        const COLORREF colour = GetPixel(dc, 2, 2);
        ReleaseDC(button, dc);
        return colour;
    }
    // How far the ink of a button's label on its face spreads, and how wide its text is in the
    // font the button was given: equal when the label is drawn in that font.
    static std::pair<int, int> InkAndFontWidth(HWND frame, int id) {
        HWND button = find_control(frame, id);
        RECT r{};
        GetClientRect(button, &r);
        HDC dc = GetDC(button);
        const COLORREF face = GetPixel(dc, 2, 2);
        int left = r.right, right = -1;
        for (int y = 1; y < r.bottom - 1; ++y)
            for (int x = 1; x < r.right - 1; ++x)
                if (GetPixel(dc, x, y) != face) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessage(button, WM_GETFONT, 0, 0));
        const HGDIOBJ old = SelectObject(dc, font);
        const std::u16string text = text_of(button);
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(button, dc);
        return {right - left + 1, size.cx};
    }
    static ObsScreen* Screen(HWND frame) {
        return static_cast<ObsScreen*>(CWnd::FromHandle(GetParent(find_control(frame, IDC_OBS_TYPE))));
    }
    // The point typed and the record button pressed; the boxes it raised.
    std::vector<std::u16string> Request(HWND frame, const char16_t* number) {
        if (number)
            SetWindowText(find_control(frame, IDC_OBS_NO), number);
        boxes.clear();
        Notify(frame, 322);
        return boxes;
    }
    static int Beeps(int number, int flag) {
        int n = 0;
        for (const SoundEvent& e : sound_log())
            n += e.kind == SoundEvent::Kind::NumberedBeep && e.number == number && e.flag == flag;
        return n;
    }
};

TEST_F(ObsScreenTest, PagesAndDisplays) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        EXPECT_EQ(Text(frame, IDC_PAGE_TITLE), u"RTK観測");
        EXPECT_EQ(Text(frame, IDC_OBS_BASE), u"1：近い基準点");
        EXPECT_EQ(Text(frame, IDC_OBS_LABEL1), u"Ｘ");
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1_LABEL), u"基準局点間距離");
        EXPECT_EQ(Text(frame, IDC_OBS_DIST2_LABEL), u"前点からの距離");
        EXPECT_EQ(Text(frame, IDC_OBS_X), u"") << "nothing before the first position";
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1), u"");
        const char16_t* const page1[] = {u"P2→", u"終了", u"登録条件", u"一覧", u"確認図", u"測点誘導"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Text(frame, IDC_OBS_PAGE + i), page1[i]);
        ASSERT_EQ(SendMessage(find_control(frame, IDC_OBS_TYPE), CB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(ComboText(frame, IDC_OBS_TYPE, 3), u"再測1");

        // A position without a base position from the link: the base distance is 0.
        Notify(frame, 12);
        double x = 0, y = 0, e = 0;
        gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x, &y, &e);
        EXPECT_EQ(Text(frame, IDC_OBS_X), gnsscommon::FormatFixed(x, 3));
        EXPECT_EQ(Text(frame, IDC_OBS_HEIGHT), gnsscommon::FormatFixed(e, 3));
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1), u"0.000");
        EXPECT_EQ(Text(frame, IDC_OBS_DIST2), u"0.000");
        LinkBaseNorth(120);
        Notify(frame, 12);
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1).substr(0, 5), u"120.0");
        testkit::save_screenshot("kinobs_obs_page1");

        // Latitude and longitude.
        tap(find_control(frame, IDC_OBS_DISPLAY));
        EXPECT_EQ(Text(frame, IDC_OBS_LABEL1), u"緯度");
        EXPECT_TRUE(Shown(frame, IDC_OBS_LAT));
        EXPECT_FALSE(Shown(frame, IDC_OBS_X));
        tap(find_control(frame, IDC_OBS_DISPLAY));

        tap(find_control(frame, IDC_OBS_PAGE));
        const char16_t* const page2[] = {u"P1→", u"再初期化", u"", u"", u"", u"測線設定"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Text(frame, IDC_OBS_PAGE + i), page2[i]) << i;
        testkit::save_screenshot("kinobs_obs_page2");
        // Re-initialise: the receiver restarts with the question.
        tap(find_control(frame, IDC_OBS_B1));
        EXPECT_EQ(rx.restarts, std::vector<int>{1});
        // "移動" is empty on RTK: nothing happens; back to page 1 and end.
        tap(find_control(frame, IDC_OBS_B4));
        EXPECT_NE(find_control(frame, IDC_OBS_TYPE), nullptr);
        tap(find_control(frame, IDC_OBS_PAGE));
        EXPECT_EQ(Screen(frame)->ButtonPage(), 1);
        tap(find_control(frame, IDC_OBS_B1));
        EXPECT_NE(find_control(frame, IDC_MENU_START), nullptr) << "back at the menu";
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// With geoid correction the height under "標高" is the elevation and under "楕円体高" the receiver's
// ellipsoidal height: ">" shows the height of its new label at once, not at the next position.
TEST_F(ObsScreenTest, TheDisplaySwitchShowsTheHeightOfItsLabelAtOnce) {
    if (!gnsscommon::test::InstallWorldGeoid(root() / "Disk" / "olzadata"))
        GTEST_SKIP() << "GSIGEO2011 grid not found beside the checkout (../shared/data/geoid)";
    Settings().datum = 0;
    ASSERT_EQ(SetGeoidCorrection(1), 1);
    gc_Init(); // as the program starts with the correction on
    AddRtkBase(1, 120.0, 0.0);
    double n = 0;
    ASSERT_EQ(gc_GeoidHeight(rx.lat, rx.lon, 0, nullptr, &n), 0);
    ASSERT_GT(n, 30.0) << "the grid's geoid height where the receiver stands";
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        EXPECT_EQ(Text(frame, IDC_OBS_LABEL3), u"標高");
        EXPECT_EQ(Text(frame, IDC_OBS_HEIGHT), gnsscommon::FormatFixed(rx.h - n, 3));
        tap(find_control(frame, IDC_OBS_DISPLAY));
        EXPECT_EQ(Text(frame, IDC_OBS_LABEL3), u"楕円体高");
        EXPECT_EQ(Text(frame, IDC_OBS_HEIGHT), u"50.000") << "the receiver's 50 m above the ellipsoid";
        tap(find_control(frame, IDC_OBS_DISPLAY));
        EXPECT_EQ(Text(frame, IDC_OBS_LABEL3), u"標高");
        EXPECT_EQ(Text(frame, IDC_OBS_HEIGHT), gnsscommon::FormatFixed(rx.h - n, 3));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
    gc_Fini();
}

// The attribute typed with a point goes into its record and into the history ("%4d", newest
// first), and the field empties; "▼" offers the history, a choice fills the field; 0 empties it.
TEST_F(ObsScreenTest, AttributesGoWithThePointAndIntoTheirHistory) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        HWND attribute = find_control(frame, IDC_OBS_ATTR);
        tap(attribute);
        testkit::type(u"12");
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        Notify(frame, 321);
        records::RtkObsRec stored;
        ASSERT_EQ(Work().GetObservation(0, &stored), 0);
        EXPECT_EQ(stored.attribute, 12);
        EXPECT_EQ(text_of(attribute), u"");
        WCHAR text[64] = {};
        GetStrJkn(u"ZokuseiHist0", text);
        EXPECT_EQ(std::u16string(text), u"  12");

        // "▼" opens the history, left by a tap beside it: the field stays as it was, to be typed in.
        HWND history = find_control(frame, IDC_OBS_ATTR_HISTORY);
        tap(find_control(frame, IDC_OBS_ATTR_DROP));
        EXPECT_TRUE(SendMessage(history, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_EQ(SendMessage(history, CB_GETCURSEL, 0, 0), CB_ERR) << "nothing chosen for an empty field";
        testkit::save_screenshot("kinobs_obs_attr_dropped");
        tap(find_control(frame, IDC_OBS_LABEL1));
        EXPECT_FALSE(SendMessage(history, CB_GETDROPPEDSTATE, 0, 0));
        testkit::save_screenshot("kinobs_obs_attr_closed");
        tap(attribute);
        testkit::type(u"7");
        EXPECT_EQ(text_of(attribute), u"7");
        // Opened again, its first entry tapped: its number in the field.
        tap(find_control(frame, IDC_OBS_ATTR_DROP));
        RECT field{};
        GetWindowRect(history, &field);
        const auto row = static_cast<int>(SendMessage(history, CB_GETITEMHEIGHT, 0, 0));
        testkit::tap_at(field.left + 10, field.bottom + row / 2 + 1);
        EXPECT_EQ(text_of(attribute), u"12");
        testkit::save_screenshot("kinobs_obs_attr_chosen");
        tap(find_control(frame, IDC_OBS_ATTR_DROP));
        EXPECT_EQ(SendMessage(history, CB_GETCURSEL, 0, 0), 0) << "the entry of the field's number";
        tap(find_control(frame, IDC_OBS_LABEL1));
        // 0 is no attribute: the field empties as it is left.
        tap(attribute);
        testkit::press(VK_END);
        testkit::press(VK_BACK);
        testkit::press(VK_BACK);
        testkit::type(u"0");
        tap(find_control(frame, IDC_OBS_NO));
        EXPECT_EQ(text_of(attribute), u"");
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(ObsScreenTest, RecordingChecksTypesUndoAndARefusedWrite) {
    AddRtkBase(1, 120.0, 0.0);
    ASSERT_GE(JZaAppendNoName(1002, u"杭"), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        // The refusals before anything starts.
        EXPECT_EQ(Request(frame, u"1"), std::vector<std::u16string>{u"入力エラー|基準局と同一Noです。"});
        EXPECT_EQ(Request(frame, u""),
                  std::vector<std::u16string>{u"入力エラー|観測点Noを入力してください。"});
        EXPECT_EQ(rx.recOn, 0);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        EXPECT_EQ(rx.recOn, 1);
        sound_log_clear();
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 1);
        records::RtkObsRec stored;
        ASSERT_EQ(Work().GetObservation(0, &stored), 0);
        EXPECT_EQ(stored.point, 1001);
        EXPECT_EQ(stored.kind, 0);
        EXPECT_EQ(stored.start, 93015);
        EXPECT_EQ(stored.antennaHeight, 1.565);
        EXPECT_EQ(stored.inPointList, 1);
        EXPECT_EQ(Beeps(0, 1), 1);
        // The coordinate list holds the point rounded to the millimetre; the next number moves on
        // and shows its listed name.
        const PlanePoint p = StoredPlanePoint({0, 9}, false, rx.lat, rx.lon, rx.h, 1);
        std::u16string name;
        double x = 0, y = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(1001, &name, &x, &y), 0);
        EXPECT_DOUBLE_EQ(x, p.x);
        EXPECT_DOUBLE_EQ(y, p.y);
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002");
        EXPECT_EQ(Text(frame, IDC_OBS_NAME), u"杭");
        EXPECT_TRUE(Screen(frame)->UndoEnabled());
        // A point observed already is refused.
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{u"入力エラー|観測済みです。"});

        // A refused write: the message, nothing stored, the number kept; then it goes in.
        EXPECT_EQ(Request(frame, u"1002"), std::vector<std::u16string>{});
        boxes.clear();
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        Notify(frame, 321);
        file_ops::reset();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(
            boxes[0],
            u"書き込みエラー|データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください");
        EXPECT_EQ(Work().ObservationCount(), 1);
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002");
        Notify(frame, 321);
        EXPECT_EQ(Work().ObservationCount(), 2);
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1003");

        // 検測: the point list, and 座標登録 hidden.
        Select(frame, IDC_OBS_TYPE, 1);
        EXPECT_FALSE(Shown(frame, IDC_OBS_NO));
        EXPECT_TRUE(Shown(frame, IDC_OBS_POINTS));
        EXPECT_FALSE(Shown(frame, IDC_OBS_SAVE_POINTS));
        EXPECT_FALSE(Screen(frame)->UndoEnabled());
        ASSERT_EQ(SendMessage(find_control(frame, IDC_OBS_POINTS), CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(ComboText(frame, IDC_OBS_POINTS, 0), u"　  1001 : ");
        EXPECT_EQ(ComboText(frame, IDC_OBS_POINTS, 1), u"　  1002 : 杭");
        testkit::save_screenshot("kinobs_obs_point_list");
        EXPECT_EQ(Request(frame, nullptr), std::vector<std::u16string>{});
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 3);
        ASSERT_EQ(Work().GetObservation(2, &stored), 0);
        EXPECT_EQ(stored.kind, 1);
        EXPECT_EQ(stored.point, 1001);
        EXPECT_EQ(stored.inPointList, 0);
        EXPECT_EQ(ComboText(frame, IDC_OBS_POINTS, 0), u"○  1001 : ");
        EXPECT_EQ(text_of(find_control(frame, IDC_OBS_POINTS)), u"　  1002 : 杭") << "the next selected";
        testkit::save_screenshot("kinobs_obs_point_list_done");
        // A done item is refused; a 321 for it stores nothing.
        Select(frame, IDC_OBS_POINTS, 0);
        EXPECT_EQ(Request(frame, nullptr), std::vector<std::u16string>{u"エラー|観測済みです。"});
        const int offs = rx.recOff;
        Notify(frame, 321);
        EXPECT_EQ(Work().ObservationCount(), 3);
        EXPECT_EQ(rx.recOff, offs + 1);

        // UNDO of the check takes its mark away; the first point stays in the coordinate list.
        answers = {IDYES};
        tap(find_control(frame, IDC_OBS_UNDO));
        EXPECT_EQ(Work().ObservationCount(), 2);
        EXPECT_EQ(ComboText(frame, IDC_OBS_POINTS, 0), u"　  1001 : ");
        EXPECT_FALSE(Screen(frame)->UndoEnabled());
        EXPECT_EQ(gnsscommon::PointHasXY(1001), 1);

        // Back to 観測: the edits again.
        Select(frame, IDC_OBS_TYPE, 0);
        EXPECT_TRUE(Shown(frame, IDC_OBS_NO));
        EXPECT_TRUE(Shown(frame, IDC_OBS_SAVE_POINTS));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// An UNDO the store refuses is said; the point stays observed, in the diagram and undoable.
TEST_F(ObsScreenTest, ARefusedUndoIsSaidAndKeepsThePoint) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 1);
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002");
        boxes.clear();
        answers = {IDYES, IDOK};
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        tap(find_control(frame, IDC_OBS_UNDO));
        file_ops::reset();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1], u"削除エラー|データを削除できませんでした。\n本機のメモリ残量を確認してください");
        EXPECT_EQ(Work().ObservationCount(), 1);
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002") << "the next number stays";
        EXPECT_TRUE(Screen(frame)->UndoEnabled());
        // Once the store takes it, the same UNDO goes through.
        answers = {IDYES};
        tap(find_control(frame, IDC_OBS_UNDO));
        EXPECT_EQ(Work().ObservationCount(), 0);
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1001");
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// With the overwrite check on, a point observed under a held number: いいえ keeps the point and
// the screen says it was not stored; the observation itself is kept.
TEST_F(ObsScreenTest, ADeclinedOverwriteOfTheObservedPointIsSaid) {
    AddRtkBase(1, 120.0, 0.0);
    ASSERT_EQ(gnsscommon::PutPointXYZ(1005, u"KEEP", 11.0, 12.0, 13.0), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        ExpectDeclinedOverwriteSaid(frame, IDC_OBS_NO, 1005);
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(ObsScreenTest, ANewDayOpensANewRunForTheNextPoint) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        RecordAcrossMidnight(frame, IDC_OBS_NO);
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(ObsScreenTest, LeavingObservationNeedsAStoredPoint) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        boxes.clear();
        Select(frame, IDC_OBS_TYPE, 2);
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"エラー|登録点がありません。"});
        EXPECT_EQ(SendMessage(find_control(frame, IDC_OBS_TYPE), CB_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(Shown(frame, IDC_OBS_NO));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// The two check settings the recording reads, at their other value: with "KakusaFlg" a check
// observation is first shown against the point's earlier ones, and stored only on OK; with
// "InitMsgFlg" a change of type asks whether to re-initialise, and Yes restarts the rover.
TEST_F(ObsScreenTest, DifferencesBeforeACheckAndTheQuestionOnATypeChange) {
    AddRtkBase(1, 120.0, 0.0);
    PutAppInt(kCheckProgram, u"KakusaFlg", 1);
    PutAppInt(kCheckProgram, u"InitMsgFlg", 1);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        Notify(frame, 321); // a new point is not compared: no screen waits for an answer
        ASSERT_EQ(Work().ObservationCount(), 1);

        answers = {IDYES};
        boxes.clear();
        Select(frame, IDC_OBS_TYPE, 1); // 検測
        EXPECT_EQ(boxes, std::vector<std::u16string>{
                             u"確認|観測ﾀｲﾌﾟの変更が行なわれました。\n\n再初期化を行いますか？"});
        EXPECT_EQ(rx.restarts.size(), 1u);
        for (const int answer : {IDCANCEL, IDOK}) {
            std::u16string title;
            testkit::on_next_modal([&](HWND dialog) {
                title = text_of(dialog);
                SendMessage(dialog, WM_COMMAND, answer, 0);
            });
            EXPECT_EQ(Request(frame, nullptr), std::vector<std::u16string>{});
            Notify(frame, 321);
            EXPECT_EQ(title, u"較差") << answer;
            EXPECT_EQ(Work().ObservationCount(), answer == IDOK ? 2 : 1) << answer;
        }
        records::RtkObsRec stored;
        ASSERT_EQ(Work().GetObservation(1, &stored), 0);
        EXPECT_EQ(stored.kind, 1);
        // No keeps the rover going.
        answers = {IDNO};
        Select(frame, IDC_OBS_TYPE, 0);
        EXPECT_EQ(rx.restarts.size(), 1u);
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
    PutAppInt(kCheckProgram, u"KakusaFlg", 0);
    PutAppInt(kCheckProgram, u"InitMsgFlg", 0);
}

// Whether the wait cursor showed when the point field was given a text (the point found).
bool g_wait_while_written = false;
WNDPROC g_number_proc = nullptr;
LRESULT CALLBACK number_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SETTEXT)
        g_wait_while_written = cursor_is_wait();
    return CallWindowProc(g_number_proc, hwnd, message, wparam, lparam);
}

// 検索 finds a stored point up to 2 m from the receiver, off the axes, and nothing beyond; the
// search and the point it puts in the field run under the wait cursor, which goes with them.
TEST_F(ObsScreenTest, SearchFindsAPointWithinTwoMetres) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 1);
        ASSERT_EQ(Text(frame, IDC_OBS_NO), u"1002");
        double x = 0, y = 0, e = 0, h = 0;
        ASSERT_EQ(gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x, &y, &e), 0);
        const double lat = rx.lat, lon = rx.lon;
        for (const auto& [metres, found] : {std::pair{1.9, true}, std::pair{2.1, false}}) {
            // The receiver moved this far to the north-east.
            const double d = metres / std::sqrt(2.0);
            ASSERT_EQ(gc_PlaneToGnss(0, 9, x + d, y + d, rx.h, &rx.lat, &rx.lon, &h), 0);
            SetWindowText(find_control(frame, IDC_OBS_NO), u"1002");
            boxes.clear();
            answers = {IDYES};
            g_wait_while_written = false;
            g_number_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
                find_control(frame, IDC_OBS_NO), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(number_proc)));
            tap(find_control(frame, IDC_OBS_SEARCH));
            SetWindowLongPtr(find_control(frame, IDC_OBS_NO), GWLP_WNDPROC,
                             reinterpret_cast<LONG_PTR>(g_number_proc));
            EXPECT_EQ(g_wait_while_written, found) << metres << " m";
            EXPECT_FALSE(cursor_is_wait());
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes[0], u"確認|現在の測位値より点を検索します。\n\nよろしいですか？");
            if (found) {
                EXPECT_EQ(boxes.size(), 1u) << metres << " m";
                EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1001") << metres << " m";
            } else {
                EXPECT_EQ(boxes.back(), u"確認|現在位置から半径２ｍ以内に観測点は存在しませんでした。");
                EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002");
            }
        }
        rx.lat = lat;
        rx.lon = lon;
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(ObsScreenTest, InitialisationCheckPairAndDistanceWarning) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        Settings().check.initCheck = 1;
        Settings().check.distWarn = 1;
        Settings().check.distLimit = 500;
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        EXPECT_TRUE(Shown(frame, IDC_OBS_CHECK_STEP));
        EXPECT_EQ(Text(frame, IDC_OBS_CHECK_STEP), u"1/2");

        // The base 600 m away: the warning on the first position and then on every fifth.
        LinkBaseNorth(600);
        sound_log_clear();
        std::vector<int> warned;
        for (int i = 1; i <= 11; ++i) {
            const int before = Beeps(7, 1);
            Notify(frame, 12);
            if (Beeps(7, 1) > before)
                warned.push_back(i);
        }
        EXPECT_EQ(warned, (std::vector<int>{1, 6, 11}));
        rx.haveBase = false;

        // The first of the pair: armed by a fix, only stored and beeped, the receiver restarts.
        Notify(frame, 301);
        EXPECT_TRUE(IsWindowEnabled(find_control(frame, IDC_OBS_CHECK_STOP)));
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        testkit::on_next_modal([](HWND dialog) {
            EXPECT_EQ(text_of(dialog), u"初期化チェック(１回目)");
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        sound_log_clear();
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 1);
        records::RtkObsRec stored;
        ASSERT_EQ(Work().GetObservation(0, &stored), 0);
        EXPECT_EQ(stored.checkStage, 1);
        EXPECT_EQ(Beeps(0, 1), 1);
        EXPECT_EQ(rx.restarts, std::vector<int>{0});
        EXPECT_EQ(gnsscommon::PointHasXY(1001), 0) << "no coordinate-list point for the first";
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1001") << "no next number";
        EXPECT_FALSE(Screen(frame)->UndoEnabled());
        EXPECT_EQ(Text(frame, IDC_OBS_CHECK_STEP), u"2/2");

        // Cancel on the second stores nothing; OK stores it fully and hides the check.
        Notify(frame, 301);
        Request(frame, nullptr);
        testkit::on_next_modal([](HWND dialog) {
            EXPECT_EQ(text_of(dialog), u"初期化１回目との較差");
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        Notify(frame, 321);
        EXPECT_EQ(Work().ObservationCount(), 1);
        testkit::on_next_modal([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDOK, 0); });
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 2);
        ASSERT_EQ(Work().GetObservation(1, &stored), 0);
        EXPECT_EQ(stored.checkStage, 2);
        EXPECT_EQ(stored.secondOfPair, 1);
        EXPECT_EQ(stored.count, 2) << "the fixes since the screen opened";
        EXPECT_EQ(gnsscommon::PointHasXY(1001), 1);
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002");
        EXPECT_FALSE(Screen(frame)->UndoEnabled()) << "no UNDO after a pair";
        EXPECT_FALSE(Shown(frame, IDC_OBS_CHECK_STOP));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(ObsScreenTest, QuasiSimultaneousBaselines) {
    AddRtkBase(1, 120.0, 0.0, 999.0, kVrsBaseProgram);
    ASSERT_GE(JZaAppendNoName(1002, u"杭"), 0);
    Run(kProgramVrs, [&](HWND frame) {
        Select(frame, IDC_MENU_METHOD, 1);
        Select(frame, IDC_MENU_BASE, 1);
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        EXPECT_TRUE(Shown(frame, IDC_OBS_START_END));
        EXPECT_EQ(Text(frame, IDC_OBS_START_END), u"始点観測");
        EXPECT_EQ(Face(frame, IDC_OBS_START_END), RGB(0, 255, 255)) << "the start point on cyan";
        // In the bold font of the position and the base, as its label says it.
        const auto [ink, width] = InkAndFontWidth(frame, IDC_OBS_START_END);
        EXPECT_NEAR(ink, width, 2);
        EXPECT_FALSE(Shown(frame, IDC_OBS_ATTR));
        EXPECT_EQ(ComboText(frame, IDC_OBS_TYPE, 0), u"往路(→)");
        EXPECT_EQ(ComboText(frame, IDC_OBS_TYPE, 3), u"再測1(→)");
        // No baseline yet: the return run is refused.
        boxes.clear();
        Select(frame, IDC_OBS_TYPE, 1);
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"エラー|登録基線がありません。"});

        // The outbound baseline 1001 → 1002: the start moves the number on, the end does not.
        Notify(frame, 12);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        Notify(frame, 321);
        records::RtkObsRec stored;
        ASSERT_EQ(Work().GetObservation(0, &stored), 0);
        EXPECT_EQ(stored.baselineStart, 1);
        EXPECT_EQ(Text(frame, IDC_OBS_START_END), u"終点観測");
        EXPECT_EQ(Face(frame, IDC_OBS_START_END), RGB(255, 0, 255)) << "the end point on magenta";
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002");
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{u"入力エラー|始点と同一点Noです。"});
        EXPECT_EQ(Request(frame, u"1002"), std::vector<std::u16string>{});
        Notify(frame, 321);
        ASSERT_EQ(Work().GetObservation(1, &stored), 0);
        EXPECT_EQ(stored.baselineStart, 0);
        EXPECT_EQ(stored.point, 1002);
        EXPECT_EQ(Work().Lines().OutboundCount(), 1);
        EXPECT_EQ(Text(frame, IDC_OBS_START_END), u"始点観測");
        EXPECT_EQ(Face(frame, IDC_OBS_START_END), RGB(0, 255, 255));
        EXPECT_EQ(Text(frame, IDC_OBS_NO), u"1002") << "the end starts the next baseline";

        // The return run goes from the end back to the start.
        Select(frame, IDC_OBS_TYPE, 1);
        ASSERT_EQ(SendMessage(find_control(frame, IDC_OBS_POINTS), CB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(ComboText(frame, IDC_OBS_POINTS, 0), u"　 1002:杭→ 1001: ");
        testkit::save_screenshot("kinobs_obs_baselines");
        EXPECT_EQ(Request(frame, nullptr), std::vector<std::u16string>{});
        Notify(frame, 321);
        ASSERT_EQ(Work().GetObservation(2, &stored), 0);
        EXPECT_EQ(stored.point, 1002);
        EXPECT_EQ(stored.kind, 1);
        EXPECT_EQ(Request(frame, nullptr), std::vector<std::u16string>{});
        Notify(frame, 321);
        ASSERT_EQ(Work().GetObservation(3, &stored), 0);
        EXPECT_EQ(stored.point, 1001);
        EXPECT_EQ(ComboText(frame, IDC_OBS_POINTS, 0), u"○ 1002:杭→ 1001: ");
        EXPECT_EQ(Request(frame, nullptr), std::vector<std::u16string>{u"エラー|観測済み基線です。"});

        // UNDO of the end point: back to "終点観測" and the baseline open again.
        answers = {IDYES};
        tap(find_control(frame, IDC_OBS_UNDO));
        EXPECT_EQ(Work().ObservationCount(), 3);
        EXPECT_EQ(Text(frame, IDC_OBS_START_END), u"終点観測");
        EXPECT_EQ(Face(frame, IDC_OBS_START_END), RGB(255, 0, 255));
        EXPECT_EQ(ComboText(frame, IDC_OBS_POINTS, 0), u"　 1002:杭→ 1001: ");
        EXPECT_TRUE(Work().Lines().Pending());
        // The toggle itself, tapped: back to the start point.
        tap(find_control(frame, IDC_OBS_START_END));
        EXPECT_EQ(Text(frame, IDC_OBS_START_END), u"始点観測");
        EXPECT_EQ(Face(frame, IDC_OBS_START_END), RGB(0, 255, 255));
        testkit::save_screenshot("kinobs_obs_start_point");
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// Remeasuring a baseline with the last remeasurement offered opens the next one in the
// baseline form.
TEST_F(ObsScreenTest, ABaselineRemeasureOpensTheNextInItsOwnForm) {
    AddRtkBase(1, 120.0, 0.0, 999.0, kVrsBaseProgram);
    Run(kProgramVrs, [&](HWND frame) {
        Select(frame, IDC_MENU_METHOD, 1);
        Select(frame, IDC_MENU_BASE, 1);
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        EXPECT_EQ(Request(frame, u"1001"), std::vector<std::u16string>{});
        Notify(frame, 321);
        EXPECT_EQ(Request(frame, u"1002"), std::vector<std::u16string>{});
        Notify(frame, 321);
        ASSERT_EQ(Work().Lines().OutboundCount(), 1);

        Select(frame, IDC_OBS_TYPE, 3);
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(Request(frame, nullptr), std::vector<std::u16string>{});
            Notify(frame, 321);
        }
        ASSERT_EQ(Work().ObservationCount(), 4);
        ASSERT_EQ(SendMessage(find_control(frame, IDC_OBS_TYPE), CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(ComboText(frame, IDC_OBS_TYPE, 4), u"再測2(→)");
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// "移動" on the second button page is offered by the first correction provider, whatever the
// kind of its service.
TEST_F(ObsScreenTest, MovingTheReferencePointFollowsTheProvider) {
    struct Case {
        int provider, service;
        const char16_t* text;
    };
    for (const Case& c : {Case{0, 0, u"移動"}, Case{1, 0, u""}, Case{0, 1, u"移動"}, Case{1, 1, u""}}) {
        SCOPED_TRACE(testing::Message() << "provider " << c.provider << ", service " << c.service);
        Run(kProgramVrs, [&](HWND frame) {
            SetVrsServer(c.provider);
            SetVrsService(c.service);
            ASSERT_EQ(GetVrsServer(), c.provider);
            ASSERT_EQ(GetVrsService(), c.service);
            Select(frame, IDC_MENU_BASE, 0);
            tap(find_control(frame, IDC_MENU_START));
            tap(find_control(frame, IDC_PAGE_NEXT));
            ASSERT_NE(find_control(frame, IDC_OBS_TYPE), nullptr);
            tap(find_control(frame, IDC_OBS_PAGE));
            EXPECT_EQ(Text(frame, IDC_OBS_B4), c.text);
            tap(find_control(frame, IDC_OBS_PAGE));
            tap(find_control(frame, IDC_OBS_B1));
            tap(find_control(frame, IDC_PAGE_END));
        });
    }
}

// The call buttons of the menu and of the observation screen's second page by every kind of
// correction link: a phone dials, a caster connects (the call flag follows), the radios have none;
// without the receiver only the caster can be reached.
TEST_F(ObsScreenTest, CallButtonsFollowTheCorrectionLinkKind) {
    AddRtkBase(1, 120.0, 0.0);
    int dialups = 0, dialcuts = 0;
    std::vector<int> ntrip;
    Link().dialup = [&] { return ++dialups, 0; };
    Link().dialcut = [&] { return ++dialcuts, 0; };
    Link().ntripConnect = [&](HWND, int connect) {
        ntrip.push_back(connect);
        return 0;
    };
    struct Case {
        int kind;
        const char16_t *book, *call, *hang;
    };
    for (const Case& c : {Case{0, u"", u"", u""}, Case{1, u"電話帳", u"通話接続", u"通話切断"},
                          Case{2, u"", u"", u""}, Case{3, u"", u"通話接続", u"通話切断"}}) {
        SCOPED_TRACE(testing::Message() << "link kind " << c.kind);
        SetGpsRadio(0, c.kind);
        ASSERT_EQ(GetGpsRadio(0), c.kind);
        dialups = dialcuts = 0;
        ntrip.clear();
        rx.connected = 1;
        const bool phone = c.kind == 1, caster = c.kind == 3;
        // What one press of connect and one of hang-up did, from the menu or the screen.
        const auto expectCalls = [&](int times) {
            EXPECT_EQ(dialups, phone ? times : 0);
            EXPECT_EQ(dialcuts, phone ? times : 0);
            std::vector<int> expected;
            for (int i = 0; caster && i < times; ++i)
                expected.insert(expected.end(), {1, 0});
            EXPECT_EQ(ntrip, expected);
        };
        Run(kProgramRtk, [&](HWND frame) {
            EXPECT_EQ(Text(frame, IDC_MENU_PHONE_BOOK), c.book);
            EXPECT_EQ(Text(frame, IDC_MENU_CONNECT), c.call);
            EXPECT_EQ(Text(frame, IDC_MENU_DISCONNECT), c.hang);
            tap(find_control(frame, IDC_MENU_CONNECT));
            EXPECT_EQ(Work().job.connected, caster ? 1 : 0);
            tap(find_control(frame, IDC_MENU_DISCONNECT));
            EXPECT_EQ(Work().job.connected, 0);
            expectCalls(1);
            // Without the receiver the menu's call buttons wait, but for a caster.
            rx.connected = 0;
            Notify(frame, 1);
            EXPECT_EQ(IsWindowEnabled(find_control(frame, IDC_MENU_CONNECT)) != FALSE, caster);
            rx.connected = 1;
            Notify(frame, 2);
            EXPECT_EQ(IsWindowEnabled(find_control(frame, IDC_MENU_CONNECT)) != FALSE, phone || caster);

            ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
            tap(find_control(frame, IDC_OBS_PAGE));
            EXPECT_EQ(Text(frame, IDC_OBS_B2), phone || caster ? u"通話接続" : u"");
            EXPECT_EQ(Text(frame, IDC_OBS_B3), phone || caster ? u"通話切断" : u"");
            tap(find_control(frame, IDC_OBS_B2));
            EXPECT_EQ(Work().job.connected, caster ? 1 : 0);
            tap(find_control(frame, IDC_OBS_B3));
            EXPECT_EQ(Work().job.connected, 0);
            expectCalls(2);
            rx.connected = 0;
            Notify(frame, 1);
            EXPECT_EQ(IsWindowEnabled(find_control(frame, IDC_OBS_B2)) != FALSE, caster);
            EXPECT_EQ(IsWindowEnabled(find_control(frame, IDC_OBS_B3)) != FALSE, caster);
            rx.connected = 1;
            Notify(frame, 2);
            tap(find_control(frame, IDC_OBS_PAGE));
            tap(find_control(frame, IDC_OBS_B1));
            tap(find_control(frame, IDC_PAGE_END));
        });
    }
}

TEST_F(ObsScreenTest, VirtualReferencePointBasePartFirst) {
    Run(kProgramVrs, [&](HWND frame) {
        Select(frame, IDC_MENU_BASE, 0); // the point the network computes
        tap(find_control(frame, IDC_MENU_START));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_OBS_TYPE), nullptr);
        EXPECT_EQ(Text(frame, IDC_OBS_BASE), u"");
        EXPECT_EQ(Request(frame, u"1"),
                  std::vector<std::u16string>{u"エラー|基準点が確定してないため登録できません。"});
        LinkBaseNorth(30);
        Notify(frame, 12);
        Notify(frame, 301);
        EXPECT_EQ(Screen(frame)->FixCount(), 1);
        double x = 0, y = 0, e = 0;
        gc_GnssToPlane(0, 9, rx.baseLat, rx.baseLon, rx.baseH, &x, &y, &e);
        testkit::on_next_modal([&](HWND dialog) {
            EXPECT_EQ(text_of(dialog), u"仮想基準点");
            EXPECT_EQ(text_of(find_control(dialog, IDC_VRP_X)), gnsscommon::FormatFixed(x, 3));
            // The number typed and left (which looks its name up), then the name.
            SetWindowText(find_control(dialog, IDC_VRP_NO), u"5001");
            SendMessage(find_control(dialog, IDC_VRP_NO), WM_KILLFOCUS, 0, 0);
            SetWindowText(find_control(dialog, IDC_VRP_NAME), u"VRP点");
            testkit::pump();
            testkit::save_screenshot("kinobs_vrp_register");
            // The base part cannot be written: the message, nothing else stored, the screen stays.
            boxes.clear();
            file_ops::inject({FileOp::any, 1, ENOSPC, 0});
            tap(find_control(dialog, IDOK));
            file_ops::reset();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].starts_with(u"書き込みエラー|")) << "the store's message";
            EXPECT_TRUE(IsWindowVisible(dialog));
            EXPECT_LT(JZaSearchNo(5001), 0) << "no coordinate-list point under a base not written";
            EXPECT_EQ(Work().BaseUseCount(), 0);
            EXPECT_EQ(Work().SessionCount(), 0);
            tap(find_control(dialog, IDOK));
        });
        Notify(frame, 311);
        EXPECT_EQ(Text(frame, IDC_OBS_BASE), u"5001：VRP点");
        EXPECT_EQ(Work().CurrentBase(), 5001);
        EXPECT_EQ(Work().BaseUseCount(), 1);
        ASSERT_EQ(Work().SessionCount(), 1);
        records::ObsRunRec run;
        ASSERT_EQ(Work().GetSession(0, &run), 0);
        EXPECT_EQ(run.method, 1);
        EXPECT_EQ(run.baseNumber, 5001);
        records::BaseStationRec base;
        ASSERT_EQ(Work().ReadBase(Work().job.chosenBase, &base), 0);
        EXPECT_EQ(base.kind, records::kPosDatum);
        EXPECT_EQ(base.geoid, 999.0);
        EXPECT_EQ(base.antennaHeight, 0.0);
        std::u16string name;
        double px = 0, py = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(5001, &name, &px, &py), 0) << "座標領域へも登録";
        EXPECT_EQ(px, StoredPlanePoint({0, 9}, false, rx.baseLat, rx.baseLon, rx.baseH, 1).x);
        EXPECT_EQ(AppInt(kProgramVrs, u"NextBNo", 0), 5002);
        EXPECT_EQ(Screen(frame)->FixCount(), 0);

        // A number already a base station is refused; Cancel ends the screen.
        testkit::on_next_modal([&](HWND dialog) {
            EXPECT_EQ(text_of(find_control(dialog, IDC_VRP_NO)), u"5002");
            SetWindowText(find_control(dialog, IDC_VRP_NO), u"5001");
            boxes.clear();
            tap(find_control(dialog, IDOK));
            EXPECT_EQ(boxes,
                      std::vector<std::u16string>{u"エラー|指示された登録No/名称は既に使用されています。"});
            tap(find_control(dialog, IDCANCEL));
        });
        Notify(frame, 311);
        EXPECT_NE(find_control(frame, IDC_MENU_START), nullptr) << "back at the menu";
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// A virtual reference point the work record cannot list (ten base stations used), or whose run
// cannot be stored (500 runs): said, and the screen ends, so that no observation goes under it
// with the previous base's run. With ten bases nothing is registered at all.
TEST_F(ObsScreenTest, AVirtualReferencePointWithoutRoomEndsTheScreen) {
    struct Case {
        int bases, runs;
        const char16_t* box;
        int partsAfter;
    };
    for (const Case& c :
         {Case{10, 0,
               u"エラー|"
               u"指示された基準局データを取り込むことができませんでした。\n新しい作業記録で作業を行ってくださ"
               u"い。",
               0},
          Case{0, 500,
               u"エラー|観測作業の登録数が上限(500)に達しています。\n新しい作業記録で作業を行ってください。",
               1}}) {
        SCOPED_TRACE(testing::Message() << c.bases << " bases, " << c.runs << " runs");
        Run(kProgramVrs, [&](HWND frame) {
            Select(frame, IDC_MENU_BASE, 0);
            tap(find_control(frame, IDC_MENU_START));
            tap(find_control(frame, IDC_PAGE_NEXT));
            ASSERT_NE(find_control(frame, IDC_OBS_TYPE), nullptr);
            for (int i = 0; i < c.bases; ++i) {
                records::BaseUseRec use;
                use.number = 7001 + i;
                ASSERT_EQ(Work().PutBaseUse(use), 0);
            }
            for (int i = 0; i < c.runs; ++i) {
                records::ObsRunRec run;
                run.id = static_cast<int16_t>(Work().NextId());
                run.baseNumber = 7001;
                ASSERT_EQ(Work().AddSession(run), 0);
            }
            const int parts = Work().BaseCount();
            const int uses = Work().BaseUseCount();
            LinkBaseNorth(30);
            Notify(frame, 12);
            testkit::on_next_modal([&](HWND dialog) {
                SetWindowText(find_control(dialog, IDC_VRP_NO), u"5001");
                SendMessage(find_control(dialog, IDC_VRP_NO), WM_KILLFOCUS, 0, 0);
                testkit::pump();
                testkit::save_screenshot(c.bases != 0 ? "kinobs_vrp_ten_bases" : "kinobs_vrp_500_runs");
                boxes.clear();
                tap(find_control(dialog, IDOK));
            });
            Notify(frame, 311);
            testkit::pump();
            testkit::save_screenshot(c.bases != 0 ? "kinobs_vrp_ten_bases_menu" : "kinobs_vrp_500_runs_menu");
            EXPECT_EQ(boxes, std::vector<std::u16string>{c.box});
            EXPECT_NE(find_control(frame, IDC_MENU_START), nullptr) << "back at the menu";
            EXPECT_EQ(Work().BaseCount(), parts + c.partsAfter);
            EXPECT_EQ(Work().BaseUseCount(), c.bases != 0 ? uses : uses + 1);
            EXPECT_EQ(Work().SessionCount(), c.runs) << "no run under the new base";
            if (find_control(frame, IDC_MENU_START) == nullptr)
                tap(find_control(frame, IDC_OBS_B1));
            tap(find_control(frame, IDC_PAGE_END));
        });
    }
}

TEST(ConfirmDiagramRules, AttributeLines) {
    AttributeLine line;
    struct Step {
        int32_t number, attribute;
        bool lineAttribute;
        int32_t joined;
    } steps[] = {
        {1, 0, false, 0},    // no line open
        {2, 10, true, 0},    // a line attribute opens one here
        {3, 0, false, 2},    // continued
        {4, 9999, false, 0}, // neither opens nor closes
        {5, 0, false, 3},    // continued from the last point of the line
        {6, 20, false, 0},   // another attribute closes it
        {7, 0, false, 0},
    };
    for (const Step& s : steps)
        EXPECT_EQ(line.Add(s.number, s.attribute, s.lineAttribute), s.joined) << s.number;
}

TEST_F(ObsScreenTest, DiagramFollowsTheRoverAndHoldsThePoints) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        ConfirmDiagram& d = Screen(frame)->Diagram();
        double v1 = 0, v2 = 0;
        EXPECT_EQ(KakWin_GetPntCrd(1, &v1, &v2), 0) << "the base point";
        // Stored points enter the diagram; UNDO takes them out again.
        Notify(frame, 12);
        Request(frame, u"1001");
        Notify(frame, 321);
        EXPECT_EQ(KakWin_GetPntCrd(1001, &v1, &v2), 0);
        Request(frame, u"1002");
        Notify(frame, 321);
        answers = {IDYES};
        tap(find_control(frame, IDC_OBS_UNDO));
        EXPECT_EQ(KakWin_GetPntCrd(1002, &v1, &v2), -1);

        tap(find_control(frame, IDC_OBS_B4)); // 確認図
        EXPECT_TRUE(IsWindowVisible(d.GetSafeHwnd()));
        EXPECT_EQ(d.Status(), u"確認図");
        PressPageButton(frame);
        EXPECT_EQ(Screen(frame)->ButtonPage(), 1) << "the page buttons wait while the diagram is shown";

        // Walking east a metre a position: the trail never holds more than ten.
        double x = 0, y = 0, e = 0;
        gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x, &y, &e);
        auto walkTo = [&](double north, double east) {
            double h = 0;
            gc_PlaneToGnss(0, 9, x + north, y + east, rx.h, &rx.lat, &rx.lon, &h);
            Notify(frame, 12);
        };
        for (int i = 1; i <= 12; ++i) {
            walkTo(0, i);
            EXPECT_LE(d.TrailCount(), 10) << i;
        }
        EXPECT_EQ(KakWin_VoIdx(9, &v1, &v2), -1) << "a new trail began at the eleventh";
        EXPECT_EQ(KakWin_VoIdx(2, &v1, &v2), 0);
        testkit::pump();
        testkit::save_screenshot("kinobs_obs_diagram");
        // A position outside the view centres it there; one inside keeps it. The view spans a
        // little over ten metres (the figure's smallest span) up the screen and somewhat more
        // across, so 5.5 m west of its centre shows and 6.5 m does not: a view moved a metre east
        // would lose the first.
        int visible = 0;
        walkTo(5000, 0);
        KakWin_ChkCrd(x + 5000, y, &visible);
        EXPECT_EQ(visible, 1);
        KakWin_ChkCrd(x, y + 12, &visible);
        EXPECT_EQ(visible, 0) << "re-centred on the far position";
        KakWin_ChkCrd(x + 5000, y - 5.5, &visible);
        EXPECT_EQ(visible, 1);
        KakWin_ChkCrd(x + 5000, y - 6.5, &visible);
        EXPECT_EQ(visible, 0) << "the view reaches less than 6.5 m from its centre";
        walkTo(5000, 1);
        KakWin_ChkCrd(x + 5000, y - 5.5, &visible);
        EXPECT_EQ(visible, 1) << "not re-centred on a position inside the view";
        // Guidance: the target restyled, the status alternating.
        d.ShowTarget(1001);
        d.UpdatePosition(x, y, 1.5, -2.25, 2.704, u"北西");
        EXPECT_EQ(d.Status(), u"誘導点(1001)まで北西へ2.704m");
        d.UpdatePosition(x, y, 1.5, -2.25, 2.704, u"北西");
        EXPECT_EQ(d.Status(), u"誘導点(1001)までDX=1.500/DY=-2.250");
        d.UpdatePosition(x, y, 1.5, -2.25, 2.704, u"北西");
        EXPECT_EQ(d.Status(), u"誘導点(1001)まで北西へ2.704m");
        testkit::pump();
        testkit::save_screenshot("kinobs_obs_diagram_guidance");
        d.EndTarget();
        d.SetGuidance(0);
        EXPECT_EQ(d.Status(), u"確認図");

        // A pick: the beep, the diagram hidden, idle again.
        d.StartPick(kPickTarget);
        EXPECT_EQ(d.Status(), u"誘導点を指示してください。");
        sound_log_clear();
        SendMessage(d.GetSafeHwnd(), WM_COMMAND, kPickCommand, 1001);
        testkit::pump();
        EXPECT_FALSE(d.Picking());
        EXPECT_FALSE(IsWindowVisible(d.GetSafeHwnd()));
        EXPECT_EQ(Beeps(1, 0), 1);
        // The target went to the guidance screen, shown again.
        HWND guide = Screen(frame)->Guidance().GetSafeHwnd();
        EXPECT_TRUE(IsWindowVisible(guide));
        EXPECT_EQ(text_of(find_control(guide, IDC_GUIDE_NO)), u"1001");
        SendMessage(guide, WM_COMMAND, IDCANCEL, 0);
        testkit::pump();
        EXPECT_FALSE(IsWindowVisible(guide));
        // Closed while shown: hidden, the page buttons work again.
        tap(find_control(frame, IDC_OBS_B4));
        SendMessage(d.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(IsWindowVisible(d.GetSafeHwnd()));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

// The line's points by their own buttons and by a pick on the diagram; the GNSS window waits
// behind every box and the coordinate input the line screen opens.
TEST_F(ObsScreenTest, SurveyLinePointsByTheirButtonsAndByPicks) {
    AddRtkBase(1, 120.0, 0.0);
    ASSERT_GE(gnsscommon::PutPointXYZ(1001, u"始", 11000.0, 22000.0, 0), 0);
    ASSERT_GE(gnsscommon::PutPointXYZ(1002, u"終", 11100.0, 22050.0, 0), 0);
    int paused = 0;
    std::vector<int> pausedAtBox;
    Link().pauseWin = [&](int on) { return paused = on, 0; };
    MessageBoxHook() = [&](HWND, const std::u16string& text, const std::u16string& title, UINT) {
        boxes.push_back(title + u"|" + text);
        pausedAtBox.push_back(paused);
        return IDOK;
    };
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        ObsScreen* screen = Screen(frame);
        HWND lineDialog = screen->LineDialog().GetSafeHwnd();
        ConfirmDiagram& diagram = screen->Diagram();
        tap(find_control(frame, IDC_OBS_PAGE));
        tap(find_control(frame, IDC_OBS_B5)); // 測線設定
        ASSERT_TRUE(IsWindowVisible(lineDialog));

        // 始点 and 終点 without a number say so; with one they open its coordinate input.
        struct Input {
            int button, number;
            const char16_t* missing;
        };
        for (const Input& in :
             {Input{IDC_LINE_START_INPUT, IDC_LINE_START_NO, u"確認|始点No/名称を入力してください。"},
              Input{IDC_LINE_END_INPUT, IDC_LINE_END_NO, u"確認|終点No/名称を入力してください。"}}) {
            boxes.clear();
            pausedAtBox.clear();
            tap(find_control(lineDialog, in.button));
            EXPECT_EQ(boxes, std::vector<std::u16string>{in.missing});
            EXPECT_EQ(pausedAtBox, std::vector<int>{1}) << "the GNSS window waits behind the box";
            EXPECT_EQ(paused, 0) << "and goes on after it";
            SetWindowText(find_control(lineDialog, in.number), u"1001");
            std::u16string title;
            int pausedInInput = -1;
            testkit::on_next_modal([&](HWND input) {
                title = text_of(input);
                pausedInInput = paused;
                SendMessage(input, WM_COMMAND, IDCANCEL, 0);
            });
            tap(find_control(lineDialog, in.button));
            EXPECT_EQ(title, u"座標入力");
            EXPECT_EQ(pausedInInput, 1) << "the GNSS window waits behind the coordinate input";
            EXPECT_EQ(paused, 0);
        }
        SetWindowText(find_control(lineDialog, IDC_LINE_START_NO), u"");
        SetWindowText(find_control(lineDialog, IDC_LINE_END_NO), u"");

        // 確認図 beside each point: the diagram asks for it, a pick fills it, the screen comes back
        // with the line's switch as the surveyor left it.
        CheckDlgButton(lineDialog, IDC_LINE_ON, BST_CHECKED);
        struct Pick {
            int button, number;
            const char16_t* status;
            int picked;
        };
        for (const Pick& p :
             {Pick{IDC_LINE_PICK_START, IDC_LINE_START_NO, u"測線の始点を指示してください。", 1002},
              Pick{IDC_LINE_PICK_END, IDC_LINE_END_NO, u"測線の終点を指示してください。", 1001}}) {
            tap(find_control(lineDialog, p.button));
            testkit::pump();
            EXPECT_FALSE(IsWindowVisible(lineDialog));
            EXPECT_TRUE(IsWindowVisible(diagram.GetSafeHwnd()));
            EXPECT_TRUE(diagram.Picking());
            EXPECT_EQ(diagram.Status(), p.status);
            if (p.picked == 1002)
                testkit::save_screenshot("kinobs_survey_line_pick_start");
            SendMessage(diagram.GetSafeHwnd(), WM_COMMAND, kPickCommand, p.picked);
            testkit::pump();
            EXPECT_TRUE(IsWindowVisible(lineDialog));
            EXPECT_EQ(text_of(find_control(lineDialog, p.number)), format(u"%d", p.picked));
            EXPECT_EQ(IsDlgButtonChecked(lineDialog, IDC_LINE_ON), BST_CHECKED) << "kept over the pick";
        }
        testkit::save_screenshot("kinobs_survey_line_points_picked");
        // The line's direction up the diagram, kept with the line.
        tap(find_control(lineDialog, IDC_LINE_UPWARD));
        boxes.clear();
        tap(find_control(lineDialog, IDOK));
        testkit::pump();
        EXPECT_EQ(boxes, std::vector<std::u16string>{});
        EXPECT_FALSE(IsWindowVisible(lineDialog));
        EXPECT_TRUE(Settings().line.on);
        EXPECT_EQ(Settings().line.start, 1002);
        EXPECT_EQ(Settings().line.end, 1001);
        EXPECT_EQ(Settings().line.upward, 1);

        // A refusal on OK waits the GNSS window too.
        tap(GetDlgItem(screen->GetSafeHwnd(), IDC_OBS_B5));
        SetWindowText(find_control(lineDialog, IDC_LINE_END_NO), u"");
        boxes.clear();
        pausedAtBox.clear();
        tap(find_control(lineDialog, IDOK));
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"入力エラー|終点を入力してください。"});
        EXPECT_EQ(pausedAtBox, std::vector<int>{1});
        EXPECT_EQ(paused, 0);
        tap(find_control(lineDialog, IDCANCEL));
        // The screen's own buttons: its child screens, raised over it, hold ids of the same numbers.
        HWND own = screen->GetSafeHwnd();
        tap(GetDlgItem(own, IDC_OBS_PAGE));
        tap(GetDlgItem(own, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
    Settings().line = SurveyLine{}; // the line lives for a program run; the next test starts another
}

// The angle in degrees between the screen's vertical and the long axis of a window's thin blue
// strokes (the survey line); filled blue marks (the base point, the legend) are left out with
// what lies within 8 pixels of them.
double BlueLineFromVertical(HWND window, int* count) {
    HDC dc = GetDC(window);
    RECT r{};
    GetClientRect(window, &r);
    const int w = r.right, h = r.bottom;
    std::vector<char> blue(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            blue[static_cast<size_t>(y * w + x)] = GetPixel(dc, x, y) == RGB(0, 0, 255);
    ReleaseDC(window, dc);
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && blue[static_cast<size_t>(y * w + x)];
    };
    std::vector<char> nearMark(blue.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) && at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1))
                for (int dy = -8; dy <= 8; ++dy)
                    for (int dx = -8; dx <= 8; ++dx)
                        if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h)
                            nearMark[static_cast<size_t>((y + dy) * w + x + dx)] = 1;
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) && !nearMark[static_cast<size_t>(y * w + x)]) {
                n += 1;
                sx += x;
                sy += y;
                sxx += double(x) * x;
                syy += double(y) * y;
                sxy += double(x) * y;
            }
    *count = static_cast<int>(n);
    if (n < 2)
        return 90;
    const double vx = sxx / n - (sx / n) * (sx / n), vy = syy / n - (sy / n) * (sy / n);
    const double cxy = sxy / n - (sx / n) * (sy / n);
    // The principal axis's angle from the x axis; 90 degrees is vertical.
    const double axis = 0.5 * std::atan2(2 * cxy, vx - vy) * 180 / std::numbers::pi;
    return std::fabs(std::fabs(axis) - 90);
}

// With "上向き" the diagram shows the survey line running up the screen, at any bearing.
TEST_F(ObsScreenTest, TheSurveyLineRunsUpTheDiagramWhenAskedTo) {
    AddRtkBase(1, 120.0, 0.0);
    double x0 = 0, y0 = 0, e0 = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x0, &y0, &e0), 0);
    // 100 m at a bearing of 36.87 degrees, then at 216.87 (the same line the other way).
    ASSERT_GE(gnsscommon::PutPointXYZ(1001, u"始", x0, y0, 0), 0);
    ASSERT_GE(gnsscommon::PutPointXYZ(1002, u"終", x0 + 80, y0 + 60, 0), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        ObsScreen* screen = Screen(frame);
        HWND lineDialog = screen->LineDialog().GetSafeHwnd();
        // The screen's own buttons: its child screens hold ids of the same numbers.
        auto button = [&](int id) { return GetDlgItem(screen->GetSafeHwnd(), id); };
        auto toPage = [&](int page) {
            if (screen->ButtonPage() != page)
                tap(button(IDC_OBS_PAGE));
            ASSERT_EQ(screen->ButtonPage(), page);
        };
        for (const auto& [from, to] : {std::pair{u"1001", u"1002"}, std::pair{u"1002", u"1001"}}) {
            toPage(2);
            tap(button(IDC_OBS_B5)); // 測線設定
            CheckDlgButton(lineDialog, IDC_LINE_ON, BST_CHECKED);
            CheckDlgButton(lineDialog, IDC_LINE_UPWARD, BST_CHECKED);
            SetWindowText(find_control(lineDialog, IDC_LINE_START_NO), from);
            SetWindowText(find_control(lineDialog, IDC_LINE_END_NO), to);
            boxes.clear();
            tap(find_control(lineDialog, IDOK));
            EXPECT_EQ(boxes, std::vector<std::u16string>{});
            ASSERT_TRUE(Settings().line.upward);
            // The diagram shown from page 1, as the surveyor looks at it.
            toPage(1);
            tap(button(IDC_OBS_B4)); // 確認図
            testkit::pump();
            ASSERT_TRUE(IsWindowVisible(screen->Diagram().GetSafeHwnd()));
            int blue = 0;
            const double off = BlueLineFromVertical(KakWin_Wnd(), &blue);
            const std::string name = from[3] == u'1' ? "a" : "b";
            EXPECT_GT(blue, 60) << name;
            EXPECT_LT(off, 2.0) << name;
            testkit::save_screenshot("kinobs_survey_line_upward_" + name);
            SendMessage(screen->Diagram().GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        }
        toPage(1);
        tap(button(IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
    Settings().line = SurveyLine{}; // the line lives for a program run; the next test starts another
}

TEST_F(ObsScreenTest, SurveyLineWidthsAndGuidance) {
    AddRtkBase(1, 120.0, 0.0);
    double x0 = 0, y0 = 0, e0 = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x0, &y0, &e0), 0);
    // A line due north from 1001 to 1002; 1003 is listed without coordinates.
    ASSERT_GE(gnsscommon::PutPointXYZ(1001, u"始", x0, y0, 0), 0);
    ASSERT_GE(gnsscommon::PutPointXYZ(1002, u"終", x0 + 100, y0, 0), 0);
    ASSERT_GE(gnsscommon::PutPointName(1003, u"無"), 0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        ObsScreen* screen = Screen(frame);
        HWND lineDialog = screen->LineDialog().GetSafeHwnd();
        auto walkTo = [&](double north, double east) {
            double h = 0;
            gc_PlaneToGnss(0, 9, x0 + north, y0 + east, rx.h, &rx.lat, &rx.lon, &h);
            Notify(frame, 12);
        };
        auto answered = [&](int id) {
            boxes.clear();
            tap(find_control(lineDialog, id));
            return boxes;
        };
        tap(find_control(frame, IDC_OBS_PAGE));
        tap(find_control(frame, IDC_OBS_B5)); // 測線設定
        ASSERT_TRUE(IsWindowVisible(lineDialog));
        PressPageButton(frame);
        EXPECT_EQ(screen->ButtonPage(), 2) << "the page buttons wait while the line screen is shown";
        CheckDlgButton(lineDialog, IDC_LINE_ON, BST_CHECKED);
        EXPECT_EQ(answered(IDOK), std::vector<std::u16string>{u"入力エラー|始点を入力してください。"});
        SetWindowText(find_control(lineDialog, IDC_LINE_START_NO), u"1001");
        SetWindowText(find_control(lineDialog, IDC_LINE_END_NO), u"1003");
        EXPECT_EQ(answered(IDOK), std::vector<std::u16string>{u"入力エラー|終点座標を入力してください。"});
        // Cancel puts the stored values back.
        tap(find_control(lineDialog, IDCANCEL));
        EXPECT_FALSE(IsWindowVisible(lineDialog));
        EXPECT_EQ(text_of(find_control(lineDialog, IDC_LINE_START_NO)), u"");
        // Switched off, the values are stored without the tests.
        tap(find_control(frame, IDC_OBS_B5));
        SetWindowText(find_control(lineDialog, IDC_LINE_START_NO), u"1001");
        SetWindowText(find_control(lineDialog, IDC_LINE_END_NO), u"1003");
        CheckDlgButton(lineDialog, IDC_LINE_ON, BST_UNCHECKED);
        EXPECT_EQ(answered(IDOK), std::vector<std::u16string>{});
        EXPECT_FALSE(Settings().line.on);
        EXPECT_EQ(Settings().line.end, 1003);
        // On, from 1001 to 1002, 0.1 m each side.
        tap(find_control(frame, IDC_OBS_B5));
        EXPECT_EQ(IsDlgButtonChecked(lineDialog, IDC_LINE_ON), BST_UNCHECKED) << "from the line's state";
        CheckDlgButton(lineDialog, IDC_LINE_ON, BST_CHECKED);
        SetWindowText(find_control(lineDialog, IDC_LINE_END_NO), u"1002");
        SetWindowText(find_control(lineDialog, IDC_LINE_LEFT), u"0.1");
        SetWindowText(find_control(lineDialog, IDC_LINE_RIGHT), u"0.1");
        testkit::pump();
        testkit::save_screenshot("kinobs_survey_line");
        EXPECT_EQ(answered(IDOK), std::vector<std::u16string>{});
        testkit::pump();
        EXPECT_TRUE(Settings().line.on);
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1_LABEL), u"測線からの距離");
        EXPECT_EQ(Text(frame, IDC_OBS_DIST2_LABEL), u"始点からの距離");
        // 0.15 m left of the line: the system beep; 0.05 m: the tracking sound.
        sound_log_clear();
        walkTo(10, -0.15);
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1), u"-0.150");
        EXPECT_EQ(Text(frame, IDC_OBS_DIST2), u"10.000");
        ASSERT_FALSE(sound_log().empty());
        EXPECT_EQ(sound_log().back().kind, SoundEvent::Kind::MessageBeep);
        walkTo(10, -0.05);
        EXPECT_EQ(sound_log().back().kind, SoundEvent::Kind::NumberedBeep);
        EXPECT_EQ(sound_log().back().number, 1);
        EXPECT_EQ(screen->Diagram().Status(), u"測線から-0.050m/始点から10.000m");

        // Guidance asks to switch the line off: No keeps it.
        tap(find_control(frame, IDC_OBS_PAGE));
        HWND guide = screen->Guidance().GetSafeHwnd();
        answers = {IDNO};
        boxes.clear();
        tap(find_control(frame, IDC_OBS_B5));
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"変更確認|測線機能をOFFにします。\nよろしいですか？"});
        EXPECT_FALSE(IsWindowVisible(guide));
        EXPECT_TRUE(Settings().line.on);
        answers = {IDYES};
        tap(find_control(frame, IDC_OBS_B5));
        EXPECT_TRUE(IsWindowVisible(guide));
        EXPECT_FALSE(Settings().line.on);
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1_LABEL), u"基準局点間距離");
        boxes.clear();
        tap(find_control(guide, IDOK));
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"確認|誘導点No/名称を入力してください。"});
        SetWindowText(find_control(guide, IDC_GUIDE_NO), u"1003");
        boxes.clear();
        tap(find_control(guide, IDOK));
        EXPECT_EQ(boxes, std::vector<std::u16string>{u"確認|誘導点の座標を登録してください。"});
        SetWindowText(find_control(guide, IDC_GUIDE_NO), u"1002");
        SendMessage(find_control(guide, IDC_GUIDE_NO), WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(text_of(find_control(guide, IDC_GUIDE_X)), format(u"%.3f", x0 + 100));
        tap(find_control(guide, IDOK));
        testkit::pump();
        EXPECT_EQ(text_of(find_control(guide, IDOK)), u"誘導完了");
        // 3 m south and 4 m east of the target: DX, DY, 5 m to go north-west.
        walkTo(97, 4);
        EXPECT_EQ(Text(frame, IDC_OBS_DIST1), u"-3.000");
        EXPECT_EQ(Text(frame, IDC_OBS_DIST2), u"4.000");
        EXPECT_EQ(text_of(find_control(guide, IDC_GUIDE_REST)), u"5.000m");
        EXPECT_EQ(text_of(find_control(guide, IDC_GUIDE_WORD)), u"北西");
        EXPECT_EQ(screen->Diagram().Status(), u"誘導点(1002)まで北西へ5.000m");
        testkit::pump();
        testkit::save_screenshot("kinobs_guidance");
        walkTo(97, 4);
        EXPECT_EQ(screen->Diagram().Status(), u"誘導点(1002)までDX=-3.000/DY=4.000");
        walkTo(100, 0);
        EXPECT_EQ(text_of(find_control(guide, IDC_GUIDE_REST)), u"0.000m");
        tap(find_control(guide, IDOK));
        testkit::pump();
        EXPECT_EQ(text_of(find_control(guide, IDOK)), u"誘導開始");
        EXPECT_EQ(screen->Diagram().Status(), u"確認図");
        tap(find_control(guide, IDCANCEL));
        EXPECT_FALSE(IsWindowVisible(guide));
        tap(find_control(frame, IDC_OBS_B1));
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(ObsScreenTest, OverviewDrawsBasesPointsAndNotUnregisteredChecks) {
    AddRtkBase(1, 120.0, 0.0);
    double x0 = 0, y0 = 0, e0 = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x0, &y0, &e0), 0);
    auto observedAt = [&](double north) {
        double lat = 0, lon = 0, h = 0; // the position record is packed: no pointers into it
        gc_PlaneToGnss(0, 9, x0 + north, y0, rx.h, &lat, &lon, &h);
        rx.pos.latitude = lat;
        rx.pos.longitude = lon;
    };
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        Notify(frame, 12);
        observedAt(0);
        Request(frame, u"1001");
        Notify(frame, 321);
        // 再測1 registers coordinates; 検測 does not.
        Select(frame, IDC_OBS_TYPE, 3);
        observedAt(10);
        Request(frame, nullptr);
        Notify(frame, 321);
        Select(frame, IDC_OBS_TYPE, 1);
        observedAt(5);
        Request(frame, nullptr);
        Notify(frame, 321);
        ASSERT_EQ(Work().ObservationCount(), 3);
        tap(find_control(frame, IDC_OBS_B1));
        testkit::on_next_modal([&](HWND dialog) {
            // What the dialog's timer runs, run here without waiting for it.
            auto* overview = static_cast<OverviewDialog*>(CWnd::FromHandle(dialog));
            overview->Build();
            double v1 = 0, v2 = 0;
            EXPECT_EQ(KakWin_GetPntCrd(1001, &v1, &v2), 0);
            EXPECT_NEAR(v1, x0 + 10, 1e-6) << "the remeasurement drawn, the check not";
            EXPECT_EQ(KakWin_GetPntCrd(1, &v1, &v2), -1) << "bases not shown";
            EXPECT_FALSE(IsWindowEnabled(find_control(dialog, IDC_OVERVIEW_RADIAL)));
            tap(find_control(dialog, IDC_OVERVIEW_BASES));
            EXPECT_TRUE(IsWindowEnabled(find_control(dialog, IDC_OVERVIEW_RADIAL)));
            tap(find_control(dialog, IDC_OVERVIEW_REDRAW));
            EXPECT_EQ(KakWin_GetPntCrd(1001, &v1, &v2), -1) << "cleared for the new drawing";
            overview->Build();
            EXPECT_EQ(KakWin_GetPntCrd(1, &v1, &v2), 0);
            testkit::pump();
            testkit::save_screenshot("kinobs_overview");
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        tap(find_control(frame, IDC_MENU_OVERVIEW));
        EXPECT_EQ(AppInt(kCheckProgram, u"ZenzuKijunDisp", 0), 1);
        EXPECT_EQ(Work().CurrentBase(), 1);
        tap(find_control(frame, IDC_PAGE_END));
    });
}

TEST_F(ObsScreenTest, TheFiveHundredthObservationEndsTheScreen) {
    AddRtkBase(1, 120.0, 0.0);
    Run(kProgramRtk, [&](HWND frame) {
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        for (int i = 0; i < 499; ++i) {
            records::RtkObsRec r;
            r.id = static_cast<int16_t>(Work().LastId());
            r.point = 2000 + i;
            r.date = gnsscommon::TodayYmd();
            ASSERT_EQ(Work().AddObservation(r), 0);
        }
        Notify(frame, 12);
        Request(frame, u"1001");
        boxes.clear();
        Notify(frame, 321);
        EXPECT_EQ(Work().ObservationCount(), 500);
        EXPECT_EQ(boxes,
                  std::vector<std::u16string>{u"確認|制限登録点数まで登録しました。\n観測を終了します。"});
        ASSERT_NE(find_control(frame, IDC_MENU_START), nullptr) << "back at the menu";
        // Once more to the screen: the next request is refused and ends it.
        ASSERT_NO_FATAL_FAILURE(ToObservation(frame));
        const int offs = rx.recOff;
        EXPECT_EQ(Request(frame, u"1002"),
                  std::vector<std::u16string>{u"エラー|制限登録点数を超えるため登録できません。"});
        EXPECT_EQ(rx.recOff, offs + 1);
        EXPECT_NE(find_control(frame, IDC_MENU_START), nullptr);
        tap(find_control(frame, IDC_PAGE_END));
    });
}

} // namespace
} // namespace olza::kinobs
