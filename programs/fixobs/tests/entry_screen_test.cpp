// The point-by-point observation screen (139) and its search (144) in the loaded program:
// faces stored with 次へ> and the coordinates they give, the preview of typed values, insert
// with 取消, delete, the 900-point limit, the record step with a distance already filled, and a
// face observed again keeping its first time. Screenshots are saved.

#include "programs/fixobs/tests/entry_fixture.h"

#include "libs/pointstore/site_paths.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/files/file_system.h"
#include "platform/kernel/utf.h"
#include "platform/testkit/screen_layout.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace olza::fixobs {
namespace {

using formkit::screen_test::enter_text;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

TEST_F(EntryTest, TwoFacesStoredAndTheCoordinatesTheyGive) {
    ASSERT_NO_FATAL_FAILURE(ToEntry({2, 1, 0}));
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"正側");
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  0]");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON3)), u"一括登録");
    EXPECT_FALSE(IsWindowVisible(Station(IDC_FIX_SLOPE2))) << "one distance";
    Box b = TapNoting(Station(IDC_FIX_BUTTON5));
    EXPECT_EQ(b.text, u"視準点を指示してください。");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_POINT_NO));

    ASSERT_NO_FATAL_FAILURE(TypePoint3());
    EXPECT_EQ(Trim(text_of(Station(IDC_FIX_X))), u"0.000") << to_utf8(Coords());
    EXPECT_EQ(Trim(text_of(Station(IDC_FIX_Y))), u"100.000");
    EXPECT_EQ(Trim(text_of(Station(IDC_FIX_Z))), u"10.200");
    EXPECT_EQ(StoredPoints(), std::vector<int>{}) << "the preview stores nothing";
    save_screenshot("fixobs_entry_left");

    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(StoredPoints(), std::vector<int>{3});
    records::FixPointRecord r = StoredPoint(0);
    EXPECT_EQ(r.kind, records::kFixKindPoint);
    EXPECT_EQ(r.status, records::kFixStatusLeft) << "正 while face right is still due";
    EXPECT_EQ(r.targetHeight, 1.3);
    EXPECT_EQ(r.face[0].observed, 1);
    EXPECT_EQ(r.face[0].hour, 9);
    EXPECT_EQ(r.reference.valid, 1);
    EXPECT_NEAR(r.reference.x, 0.0, 1e-9);
    EXPECT_NEAR(r.reference.y, 100.0, 1e-9);
    EXPECT_NEAR(r.reference.z, 10.2, 1e-9);
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
    EXPECT_FALSE(IsWindowVisible(Station(IDC_FIX_X)));
    EXPECT_FALSE(IsWindowEnabled(Station(IDC_FIX_POINT_NO)));
    EXPECT_EQ(text_of(Station(IDC_FIX_HA)), u"");
    save_screenshot("fixobs_entry_right");

    clock_advance(65'000);
    Type(u"225.0000", u"270.0000", u"100.0000");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"正側");
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  2/  1]");
    EXPECT_EQ(text_of(Station(IDC_FIX_HA)), u"") << "a new point";
    r = StoredPoint(0);
    EXPECT_EQ(r.status, records::kFixStatusComplete) << "済 once both faces are stored";
    EXPECT_EQ(r.face[1].observed, 1);
    EXPECT_EQ(r.face[1].minute, 1);
    EXPECT_EQ(r.meanHorizontal, 45.0);
    EXPECT_NEAR(r.reference.y, 100.0, 1e-9);

    // Back to face right of point 3, observed again: it keeps its first time.
    tap(Station(IDC_FIX_BUTTON4));
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  1]");
    clock_advance(120'000);
    enter_text(Station(IDC_FIX_HA), u"225.0002");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    r = StoredPoint(0);
    EXPECT_EQ(r.face[1].horizontal, 225.0002);
    EXPECT_EQ(r.face[1].minute, 1) << "the first time is kept";
    EXPECT_EQ(StoredPoints(), std::vector<int>{3});

    // <前へ from face left of the first point: the backsight on its face-right page.
    tap(Station(IDC_FIX_BUTTON4));
    tap(Station(IDC_FIX_BUTTON4));
    tap(Station(IDC_FIX_BUTTON4));
    ASSERT_NE(Station(IDC_FIX_BS_CHECK), nullptr) << "the backsight screen";
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
}

// 次へ> whose record the store refuses (a read-only work record): the write-error box, and the
// screen stays on face left as typed, nothing stored, counted or drawn; once the store takes
// it, the same 次へ> stores the face and goes on to face right.
TEST_F(EntryTest, ARecordTheStoreRefusesKeepsTheFaceOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(ToEntry({2, 1, 0}));
    ASSERT_NO_FATAL_FAILURE(TypePoint3());
    const pointstore::PartFiles files = pointstore::part_files(1);
    for (const std::u16string& f : {files.index, files.data})
        ASSERT_TRUE(SetFileAttributes(f.c_str(), FILE_ATTRIBUTE_READONLY));
    const Box refused = TapNoting(Station(IDC_FIX_BUTTON5));
    save_screenshot("fixobs_entry_not_stored");
    for (const std::u16string& f : {files.index, files.data})
        ASSERT_TRUE(SetFileAttributes(f.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_EQ(StoredPoints(), std::vector<int>{});
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"正側") << "still face left";
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  0]");
    EXPECT_TRUE(IsWindowEnabled(Station(IDC_FIX_POINT_NO)));
    EXPECT_NE(text_of(Station(IDC_FIX_HA)), u"") << "the typed values stay";
    double a = 0, b = 0;
    EXPECT_EQ(KakWin_GetPntCrd(3, &a, &b), -1) << "not in the figure";

    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(StoredPoints(), std::vector<int>{3});
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");
    const records::FixPointRecord r = StoredPoint(0);
    EXPECT_EQ(r.status, records::kFixStatusLeft);
    EXPECT_EQ(r.face[0].observed, 1);
    EXPECT_NEAR(r.reference.y, 100.0, 1e-9);
    EXPECT_EQ(KakWin_GetPntCrd(3, &a, &b), 0);
}

// The confirmation figure fills itself one point per 5 ms tick while hidden, shows on 確認図
// under its blue title, hides on ×, takes a stored point and gives up a deleted one.
TEST_F(EntryTest, ConfirmationFigure) {
    ASSERT_NO_FATAL_FAILURE(ToEntry({1, 1, 0}, 2));
    HWND area = Station(IDC_FIX_FIGURE_AREA);
    ASSERT_NE(area, nullptr);
    HWND figure = GetParent(area);
    EXPECT_FALSE(IsWindowVisible(figure));
    double a = 0, b = 0;
    EXPECT_EQ(KakWin_GetPntCrd(1, &a, &b), 0) << "the station";
    EXPECT_EQ(KakWin_GetPntCrd(2, &a, &b), 0) << "the backsight";
    EXPECT_EQ(KakWin_GetPntCrd(1000, &a, &b), -1);
    testkit::advance(5);
    EXPECT_EQ(KakWin_GetPntCrd(1000, &a, &b), 0);
    EXPECT_EQ(KakWin_GetPntCrd(1001, &a, &b), -1);
    testkit::advance(5);
    testkit::advance(5);
    EXPECT_EQ(KakWin_GetPntCrd(1001, &a, &b), 0);

    tap(Station(IDC_FIX_BUTTON2));
    EXPECT_TRUE(IsWindowVisible(figure));
    EXPECT_EQ(text_of(GetDlgItem(figure, IDC_FIX_BUTTON0)), u"確認図");
    save_screenshot("fixobs_figure");
    tap(GetDlgItem(figure, IDCANCEL));
    EXPECT_FALSE(IsWindowVisible(figure));

    // The first point deleted leaves the figure (139's own buttons: the figure has a 1000 too).
    HWND entry = GetParent(figure);
    tap(GetDlgItem(entry, IDC_FIX_BUTTON0));
    TapAnswering(GetDlgItem(entry, IDC_FIX_BUTTON5), IDC_TMB_YN_YES);
    EXPECT_EQ(KakWin_GetPntCrd(1000, &a, &b), -1);
    EXPECT_EQ(KakWin_GetPntCrd(1001, &a, &b), 0);
}

TEST_F(EntryTest, InsertCancelDeleteAndTheMissingInput) {
    ASSERT_NO_FATAL_FAILURE(ToEntry({1, 1, 0}, 2));
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  1/  2]");
    // 次へ> on the stored points: their fields as stored.
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  3/  2]");

    // A new point: nothing to insert before, nothing to delete; missing input named in order.
    tap(Station(IDC_FIX_BUTTON0));
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON4)), u"挿入");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON4)).text, u"新規データの前にデータを挿入できません。");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"新規データは削除できません。");
    tap(Station(IDC_FIX_BUTTON0));
    enter_text(Station(IDC_FIX_TARGET_H), u"1.3");
    enter_text(Station(IDC_FIX_POINT_NO), u"3");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"水平角を入力してください。");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_HA));
    enter_text(Station(IDC_FIX_HA), u"45.0000");
    enter_text(Station(IDC_FIX_VERTICAL), u"90.0000");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"斜距離を入力してください。");
    EXPECT_EQ(GetFocus(), Station(IDC_FIX_SLOPE));

    // Before point 1001: the gap opened, then cancelled: the list as it was.
    tap(Station(IDC_FIX_BUTTON4));
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  2/  2]");
    tap(Station(IDC_FIX_BUTTON0));
    Box b = TapAnswering(Station(IDC_FIX_BUTTON4), IDC_TMB_YN_YES);
    EXPECT_EQ(b.text, u"現在の視準点の前にデータを挿入します。よろしいですか？");
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  2/  3]");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON4)), u"取消");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON0)), u"");
    EXPECT_EQ(text_of(Station(IDC_FIX_HA)), u"");
    save_screenshot("fixobs_entry_inserting");
    tap(Station(IDC_FIX_BUTTON0)); // does nothing while inserting
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON4)), u"取消");
    tap(Station(IDC_FIX_BUTTON4));
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  2/  2]");
    EXPECT_EQ(text_of(Station(IDC_FIX_POINT_NO)), u"1001");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{1000, 1001}));

    // Inserted and stored before 1001.
    tap(Station(IDC_FIX_BUTTON0));
    TapAnswering(Station(IDC_FIX_BUTTON4), IDC_TMB_YN_YES);
    ASSERT_NO_FATAL_FAILURE(TypePoint3());
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{1000, 3, 1001}));
    EXPECT_EQ(text_of(Station(IDC_FIX_POINT_NO)), u"1001");

    // Deleted: the next record moves into its place.
    tap(Station(IDC_FIX_BUTTON4));
    tap(Station(IDC_FIX_BUTTON0));
    save_screenshot("fixobs_entry_page2");
    EXPECT_EQ(TapAnswering(Station(IDC_FIX_BUTTON5), IDC_TMB_YN_NO).caption, u"確認");
    EXPECT_EQ(StoredPoints(), (std::vector<int>{1000, 3, 1001}));
    TapAnswering(Station(IDC_FIX_BUTTON5), IDC_TMB_YN_YES);
    EXPECT_EQ(StoredPoints(), (std::vector<int>{1000, 1001}));
    EXPECT_EQ(text_of(Station(IDC_FIX_POINT_NO)), u"1001");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON0)), u"P2→") << "back on page 1";
}

// The search (144) opens over the observation screen inside the work area: its OK and
// キャンセル lie above the instrument's strip.
TEST_F(EntryTest, NineHundredPointsAndTheSearch) {
    const HWND strip = testkit::show_status_strip_stand_in();
    ASSERT_NO_FATAL_FAILURE(ToEntry({1, 1, 0}, records::kFixMaxPoints));
    tap(Station(IDC_FIX_BUTTON0));
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON4)).text,
              u"制限点数まで登録しているため、データを挿入できません。");
    bool newEnabled = true;
    std::u16string count;
    testkit::on_next_modal([&](HWND d) {
        newEnabled = IsWindowEnabled(GetDlgItem(d, IDC_FIX_SEARCH_NEW)) != FALSE;
        count = text_of(GetDlgItem(d, IDC_FIX_POSITION));
        formkit::screen_test::expect_above(d, strip);
        save_screenshot("fixobs_search");
        testkit::expect_reads_whole(d);
        // The tabs stand right over the list: no empty framed bar between them.
        EXPECT_LE(formkit::screen_test::tab_area_height(GetDlgItem(d, IDC_FIX_SEARCH_TAB)), 0);
        HWND list = GetDlgItem(d, IDC_FIX_SEARCH_LIST);
        ListView_SetItemState(list, 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        tap(GetDlgItem(d, IDOK));
    });
    tap(Station(IDC_FIX_BUTTON3));
    EXPECT_FALSE(newEnabled);
    EXPECT_EQ(count, u"登録点数：900");
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  5/900]");
    EXPECT_EQ(text_of(Station(IDC_FIX_POINT_NO)), u"1004");
    EXPECT_EQ(text_of(Station(IDC_FIX_BUTTON0)), u"P1→") << "the search keeps page 2";
}

TEST_F(EntryTest, RecordStepWithADistanceStoresAtOnce) {
    instrument->Set("dist14", 45 * std::numbers::pi / 180);
    instrument->Set("dist15", std::numbers::pi / 2);
    ASSERT_NO_FATAL_FAILURE(ToEntry({1, 1, 0}));
    enter_text(Station(IDC_FIX_TARGET_H), u"1.3");
    enter_text(Station(IDC_FIX_POINT_NO), u"3");
    enter_text(Station(IDC_FIX_SLOPE), u"100.0000");
    instrument->Mark();
    m_event(41, 0);
    testkit::pump();
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StopDist", "PlaySound 1"}));
    EXPECT_EQ(StoredPoints(), std::vector<int>{3});
    records::FixPointRecord r = StoredPoint(0);
    EXPECT_EQ(r.face[0].horizontal, 45.0);
    EXPECT_EQ(r.face[0].vertical, 90.0);
    EXPECT_EQ(r.face[0].slope1, 100.0);
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  2/  1]");

    // Without a distance it measures first; the distance then records.
    enter_text(Station(IDC_FIX_POINT_NO), u"4");
    instrument->Mark();
    m_event(41, 0);
    testkit::pump();
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"StartDist"}));
    instrument->Set("dist16", 50.0);
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(StoredPoints(), (std::vector<int>{3, 4}));
    EXPECT_EQ(StoredPoint(1).face[0].slope1, 50.0);
}

// With an instrument: face left stored, turned over fully automatically, locked, measured and
// recorded on face right, then turned back for the next point.
TEST_F(EntryTest, FullyAutomaticFaceRight) {
    constexpr double kDeg = std::numbers::pi / 180;
    instrument->Set("status0", 1);
    SetAppJkn(360, u"HangawaMsgFlg", u"0");
    SetAppJkn(360, u"HangawaAutoMode", u"0");
    ASSERT_NO_FATAL_FAILURE(ToEntry({2, 1, 0}));
    ASSERT_NO_FATAL_FAILURE(TypePoint3());
    instrument->Mark();
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(instrument->Since(),
              (std::vector<std::string>{"SetFace2String  全自動観測中！", "ReverseAngle"}));
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"反側");

    instrument->Set("angle3", 700000); // face 2
    instrument->Set("dist14", 225 * kDeg);
    instrument->Set("dist15", 270 * kDeg);
    instrument->Set("dist16", 100.002);
    instrument->Mark();
    m_event(13, 0);
    m_event(34, 0);
    testkit::pump();
    EXPECT_EQ(instrument->Since(), (std::vector<std::string>{"PrismHold 1", "StartDist"}));
    instrument->Mark();
    m_event(22, 0);
    testkit::pump();
    EXPECT_EQ(instrument->Since(),
              (std::vector<std::string>{"StopDist", "PlaySound 1", "ClrFace2String", "ReverseAngle"}));
    EXPECT_EQ(text_of(Station(IDC_FIX_POSITION)), u"[  2/  1]");
    EXPECT_EQ(text_of(Station(IDC_FIX_PAGE)), u"正側");
    const records::FixPointRecord r = StoredPoint(0);
    EXPECT_EQ(r.face[1].observed, 1);
    EXPECT_EQ(r.face[1].horizontal, 225.0);
    EXPECT_EQ(r.face[1].slope1, 100.002);
    EXPECT_EQ(r.meanSlope, 100.001);
}

// The angle fields of 139, 138 and 137 round as the setting AngHoho says when their screen opens,
// not as it said when the library was loaded (四捨五入): with 切り捨て set since, 10°12'34.6"
// typed is stored as 10.1234, not 10.1235, by each screen's own 次へ> or 確定.
TEST_F(EntryTest, AngleFieldsRoundAsTheSettingSaysWhenTheirScreenOpens) {
    SetIntJkn(u"AngHoho", 0);
    ASSERT_NO_FATAL_FAILURE(ToEntry({1, 1, 0}));
    ASSERT_NO_FATAL_FAILURE(TypePoint3());
    enter_text(Station(IDC_FIX_HA), u"10.12346");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    EXPECT_EQ(StoredPoint(0).face[0].horizontal, 10.1234) << "139";

    // <前へ at the next (new) point and at the first: the backsight, stored again.
    tap(Station(IDC_FIX_BUTTON4));
    tap(Station(IDC_FIX_BUTTON4));
    ASSERT_NE(Station(IDC_FIX_BS_CHECK), nullptr) << "the backsight screen did not open";
    enter_text(Station(IDC_FIX_HA), u"10.12346");
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    records::FixPointRecord bs;
    {
        FixState s;
        s.onWriteError = [] {};
        FixLoadWork(s, 1);
        ASSERT_EQ(FixReadBacksight(s, &bs), 0);
    }
    EXPECT_EQ(bs.face[0].horizontal, 10.1234) << "138";

    // Back through the backsight to the station and its benchmark: the vertical angle
    // confirmed, the station stored.
    tap(Station(IDC_FIX_BUTTON4));
    tap(Station(IDC_FIX_BUTTON4));
    ASSERT_NE(Station(IDC_FIX_BM), nullptr) << "the station screen did not open";
    tap(Station(IDC_FIX_BM));
    ASSERT_NE(Benchmark(IDC_FIX_VERTICAL), nullptr) << "the benchmark screen did not open";
    enter_text(Benchmark(IDC_FIX_BM_H), u"10");
    enter_text(Benchmark(IDC_FIX_TARGET_H), u"1.5");
    enter_text(Benchmark(IDC_FIX_VERTICAL), u"100.12346");
    enter_text(Benchmark(IDC_FIX_SLOPE), u"5");
    EXPECT_EQ(TapNoting(Benchmark(IDC_FIX_BUTTON5)).text, u"");
    testkit::pump();
    EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
    records::FixStationRecord st;
    ASSERT_TRUE(StoredStation(1, &st));
    EXPECT_EQ(st.benchmarkVertical, 100.1234) << "137";
}

} // namespace
} // namespace olza::fixobs
