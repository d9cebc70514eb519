// The sighting panel driven by the instrument's events: the backsight first, then sightings
// measured once, measured repeatedly, injected and without a distance; records dropped while
// one runs; resuming a held set-up; the height history and the closing message; failed writes.

#include "plugins/stationplot/tests/plugin_fixture.h"

#include "platform/testkit/menu_ui.h"
#include "platform/testkit/screen_layout.h"

#include <cmath>

namespace olza::stationplot::testing {
namespace {

class SightingTest : public PluginTest {};

TEST_F(SightingTest, BacksightThenEverySightingKindIsRecorded) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    HWND panel = Panel();
    EXPECT_EQ(text_of(panel), u"後視点を観測してください。");
    // Over the top of the map, from one edge of the work area to the other.
    testkit::expect_reads_whole(panel);
    EXPECT_EQ(text_of(Field(IDC_SP_ATTRIBUTE)), u"9998");
    EXPECT_FALSE(IsWindowEnabled(Field(IDC_SP_ATTRIBUTE)));
    EXPECT_FALSE(formkit::screen_test::checked(panel, IDC_SP_MEASURE));
    EXPECT_TRUE(IsWindowEnabled(Field(IDC_SP_INSTRUMENT_HEIGHT)));
    for (int id : {IDC_SP_AUX, IDC_SP_ATTRIBUTE_PICK, IDC_SP_SET_UP, IDC_SP_MINIMISE})
        EXPECT_FALSE(IsWindowEnabled(Field(id))) << id;

    // The backsight: kind 0, attribute 9998, no distance, the reading kept.
    Instrument().Mark();
    RecordBacksight(1.5);
    EXPECT_EQ(text_of(panel), u"視準点を観測してください。(1点目)");
    ASSERT_NE(HeiDbChkBs(), 0);
    records::StationRecord held{};
    HeiDbGetBs(&held);
    EXPECT_EQ(held.stationNo, 101);
    EXPECT_EQ(held.backsightNo, 102);
    EXPECT_EQ(held.backsightReadingSecond, 0);
    const std::vector<std::string> calls = Instrument().Since();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PlaySound 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBackSight 0"), calls.end());
    EXPECT_TRUE(formkit::screen_test::checked(panel, IDC_SP_MEASURE));
    EXPECT_EQ(text_of(Field(IDC_SP_DISTANCE)), u"");
    EXPECT_FALSE(IsWindowEnabled(Field(IDC_SP_INSTRUMENT_HEIGHT)));

    SetWindowText(Field(IDC_SP_TARGET_HEIGHT), u"1.500");
    // 41 with an empty distance: one measurement, recorded with items 28 and 29 when it arrives.
    Set("angle1", 324000); // 90 degrees: due east
    Set("angle3", 300000);
    Set("angle28", 324000);
    Set("dist4", 49.0);
    Set("dist29", 50.0);
    Instrument().Mark();
    Event(41);
    EXPECT_EQ(Instrument().Since(), std::vector<std::string>{"StartDist"});
    EXPECT_EQ(LoggedObservations().size(), 1u);
    Event(22);
    EXPECT_EQ(text_of(panel), u"視準点を観測してください。(2点目)");

    // 40 starts a repeating measurement the field follows; 41 then records the shown distance.
    Set("angle1", 648000); // due south
    Set("angle3", 324000);
    Event(40);
    Set("dist4", 20.0);
    Event(22);
    EXPECT_EQ(text_of(Field(IDC_SP_DISTANCE)), u"20.000");
    Set("dist4", 30.0);
    Event(22);
    Event(41);
    EXPECT_EQ(text_of(panel), u"視準点を観測してください。(3点目)");

    // 70: the injected angles and distance.
    Set("angle19", 972000); // due west
    Set("angle20", 324000);
    Set("dist21", 10.0);
    Event(70);

    // "測距" off: flag 0 and 0.0.
    tap(Field(IDC_SP_MEASURE));
    EXPECT_EQ(text_of(Field(IDC_SP_DISTANCE)), u"0.000");
    EXPECT_FALSE(IsWindowEnabled(Field(IDC_SP_DISTANCE)));
    Set("angle1", 162000);
    Event(41);
    EXPECT_EQ(text_of(panel), u"視準点を観測してください。(5点目)");

    const std::vector<records::TableTsObservation> log = LoggedObservations();
    ASSERT_EQ(log.size(), 5u);
    struct Expected {
        int kind;
        int attribute;
        int hasDistance;
        double horizontal, vertical, distance;
    };
    const Expected expected[] = {{0, 9998, 0, 0.0, 90.0, 0.0},
                                 {1, 0, 1, 90.0, 90.0, 50.0},
                                 {1, 0, 1, 180.0, 90.0, 30.0},
                                 {1, 0, 1, 270.0, 90.0, 10.0},
                                 {1, 0, 0, 45.0, 90.0, 0.0}};
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].observationKind, expected[i].kind);
        EXPECT_EQ(log[i].stationNo, 101);
        EXPECT_EQ(log[i].attribute, expected[i].attribute);
        EXPECT_EQ(log[i].hasDistance, expected[i].hasDistance);
        EXPECT_DOUBLE_EQ(log[i].horizontal, expected[i].horizontal);
        EXPECT_DOUBLE_EQ(log[i].vertical, expected[i].vertical);
        EXPECT_DOUBLE_EQ(log[i].slopeDistance, expected[i].distance);
        EXPECT_DOUBLE_EQ(log[i].instrumentHeight, 1.5);
    }
    EXPECT_EQ(log[0].pointNo, 102);
    // The measured points where the geometry puts them (level sights, heights equal).
    MapPntRec p{};
    ASSERT_TRUE(Point(log[1].pointNo, &p));
    EXPECT_NEAR(p.x, 0.0, 1e-6);
    EXPECT_NEAR(p.y, 50.0, 1e-6);
    ASSERT_TRUE(Point(log[2].pointNo, &p));
    EXPECT_NEAR(p.x, -30.0, 1e-6);
    ASSERT_TRUE(Point(log[3].pointNo, &p));
    EXPECT_NEAR(p.y, -10.0, 1e-6);
}

TEST_F(SightingTest, ARecordArrivingWhileOneRunsIsDropped) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    RecordBacksight();
    JknPutKansokuArea(1, 0, 0, 0.0, 0.0, 10, 10); // 10 m square from the station
    SetWindowText(Field(IDC_SP_DISTANCE), u"50.000");
    Set("angle1", 324000);
    Set("angle3", 324000);
    Box seen;
    HWND panel = Panel();
    testkit::on_next_modal([&](HWND box) {
        seen.text = formkit::screen_test::without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT)));
        PostMessage(panel, kRecord, 0, 0); // a second record while the question is open
        pump();
        tap(GetDlgItem(box, IDC_TMB_YN_YES));
        formkit::screen_test::end_if_open(box);
    });
    Event(41);
    EXPECT_EQ(seen.text, u"観測領域を超えたデータです。データを登録しますか？");
    EXPECT_EQ(LoggedObservations().size(), 2u);
    EXPECT_EQ(text_of(panel), u"視準点を観測してください。(2点目)");

    // "いいえ" stores nothing and keeps the count.
    SetWindowText(Field(IDC_SP_DISTANCE), u"50.000");
    answer_box(IDC_TMB_YN_NO);
    Event(41);
    EXPECT_EQ(LoggedObservations().size(), 2u);
    EXPECT_EQ(text_of(panel), u"視準点を観測してください。(2点目)");
}

TEST_F(SightingTest, ResumingAHeldSetUpContinuesItsCount) {
    SetAppJkn(99999, u"Fs0", u"1.600");
    SetAppJkn(99999, u"Fs1", u"2.000");
    SetCmdJkn(u"AngDir", u"0");
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    EXPECT_EQ(SendMessage(Field(IDC_SP_TARGET_HEIGHT), CB_GETCOUNT, 0, 0), 2);
    RecordBacksight(1.25);
    SetWindowText(Field(IDC_SP_TARGET_HEIGHT), u"1.600");
    Set("angle1", 324000);
    for (double d : {10.0, 20.0}) {
        SetWindowText(Field(IDC_SP_DISTANCE), format_height(d).c_str());
        Event(41);
    }
    EXPECT_EQ(text_of(Panel()), u"視準点を観測してください。(3点目)");
    // The panel cancelled: the plug-in closes without a word, the set-up stays held.
    Instrument().Mark();
    CancelPanel();
    EXPECT_NE(HeiDbChkBs(), 0);
    WCHAR text[32]{};
    EXPECT_EQ(GetAppJkn(99999, u"Fs1", text), 0);
    EXPECT_EQ(GetAppJkn(99999, u"Fs2", text), 1); // two items, two keys
    EXPECT_EQ(GetCmdJkn(u"AngDir", text), 0);
    EXPECT_EQ(std::u16string(text), u"0");

    Command(ID_TABLE_TS_SIGHT);
    ASSERT_TRUE(Visible(Panel()));
    EXPECT_EQ(text_of(Panel()), u"視準点を観測してください。(3点目)");
    EXPECT_EQ(text_of(Field(IDC_SP_INSTRUMENT_HEIGHT)), u"1.250");
    EXPECT_EQ(text_of(Field(IDC_SP_TARGET_HEIGHT)), u"1.600");
    EXPECT_FALSE(IsWindowEnabled(Field(IDC_SP_INSTRUMENT_HEIGHT)));
    const std::vector<std::string> calls = Instrument().Since();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBackSight 0"), calls.end());
}

TEST_F(SightingTest, ClosingTheProgramDuringAnObservationSaysSo) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    RecordBacksight();
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    m_exit();
    m_started = false;
    EXPECT_EQ(seen.text, u"TS観測を終了しました。");
    EXPECT_EQ(seen.caption, u"確認");
}

TEST_F(SightingTest, AHeldStationWhosePointLeftTheMapGoesBackToTheStationChoice) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    RecordBacksight();
    CancelPanel();
    int32_t id = 0;
    ASSERT_EQ(MapdbPnt_GetId(102, &id), 0);
    ASSERT_EQ(MapdbPnt_Del(id), 0);
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    Command(ID_TABLE_TS_SIGHT);
    EXPECT_EQ(seen.text, u"器械点または後視点が地図にありません。器械点を指示してください。");
    EXPECT_FALSE(Visible(Panel()));
    EXPECT_TRUE(Visible(Window(u"器械点を指示してください。")));
    EXPECT_EQ(HeiDbChkBs(), 0);
}

TEST_F(SightingTest, AFailedWriteIsToldAndKeepsTheCount) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    RecordBacksight();
    Set("angle1", 324000);
    // No free automatic number: the start number and every number above it taken.
    JknPutSttNoNm(99999, u"");
    PutPoint(99999, 5.0, 5.0);
    SetWindowText(Field(IDC_SP_DISTANCE), u"10.000");
    Box full;
    answer_box(IDC_TMB_OK, &full);
    Event(41);
    EXPECT_EQ(full.caption, u"書き込みエラー");
    EXPECT_NE(full.text.find(u"登録開始No"), std::u16string::npos);
    EXPECT_EQ(text_of(Panel()), u"視準点を観測してください。(1点目)");

    // The safety log closed under it: the write fails.
    JknPutSttNoNm(1, u"");
    VigilancyEnd();
    SetWindowText(Field(IDC_SP_DISTANCE), u"10.000");
    Box failed;
    answer_box(IDC_TMB_OK, &failed);
    Event(41);
    EXPECT_EQ(failed.caption, u"書き込みエラー");
    EXPECT_EQ(failed.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
    EXPECT_EQ(text_of(Panel()), u"視準点を観測してください。(1点目)");
}

// Station and backsight under two numbers at one place: the sighting is recorded but no point can
// be placed, and the surveyor is told so rather than left sighting points that never appear.
TEST_F(SightingTest, ASightingThatCannotBePlacedIsTold) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    int32_t id = 0;
    MapPntRec backsight{};
    ASSERT_EQ(MapdbPnt_GetId(102, &id), 0);
    ASSERT_EQ(MapdbPnt_Get(id, &backsight), 0);
    backsight.x = 0.0;
    backsight.y = 0.0;
    ASSERT_EQ(MapdbPnt_Put(&id, backsight), 0);
    RecordBacksight();
    int32_t points = 0;
    ASSERT_EQ(MapdbPnt_GetCnt(&points), 0);
    Set("angle1", 324000);
    SetWindowText(Field(IDC_SP_DISTANCE), u"10.000");
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    Event(41);
    EXPECT_EQ(seen.caption, u"観測エラー");
    EXPECT_EQ(
        seen.text,
        u"器械点と後視点の座標が同じため、観測点を地図に配置できません。器械点を設置し直してください。");
    int32_t after = 0;
    ASSERT_EQ(MapdbPnt_GetCnt(&after), 0);
    EXPECT_EQ(after, points) << "no point placed";
    EXPECT_EQ(text_of(Panel()), u"視準点を観測してください。(1点目)");
}

// The panel's own taps once the backsight is stored: "補助" opens the auxiliary-line menu with
// the settings' marks, its items flip them and "旋回" hides the panel for the turning prompt; "_"
// minimises it to its caption; "器設" asks and goes back to the choice of station.
TEST_F(SightingTest, TheAuxiliaryMenuAndThePanelButtonsByTap) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    EXPECT_FALSE(IsWindowEnabled(Field(IDC_SP_AUX))) << "nothing to draw before the backsight";
    RecordBacksight();
    ASSERT_TRUE(IsWindowEnabled(Field(IDC_SP_AUX)));
    JknPutKessen(0);
    JknPutHosya(1);
    // Opens the menu; `item` (empty: none) is chosen; the marks and states seen are noted.
    std::vector<UINT> states;
    const auto menu = [&](const std::u16string& item) {
        states.clear();
        testkit::on_next_menu([&states, item](HMENU m) {
            for (UINT id : {ID_SP_CONNECT, ID_SP_RADIAL, ID_SP_DIRECTION, ID_SP_TURN})
                states.push_back(GetMenuState(m, id, MF_BYCOMMAND));
            if (item.empty())
                testkit::close_menu();
            else
                testkit::choose_menu_item(m, item);
        });
        tap(Field(IDC_SP_AUX));
        pump();
    };
    menu(u"結線");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_FALSE(states[0] & MF_CHECKED);
    EXPECT_TRUE(states[1] & MF_CHECKED);
    EXPECT_FALSE(states[3] & MF_GRAYED);
    EXPECT_EQ(JknGetKessen(), 1);
    menu(u"放射線");
    EXPECT_TRUE(states[0] & MF_CHECKED);
    EXPECT_EQ(JknGetHosya(), 0);
    menu(u"");
    EXPECT_FALSE(states[1] & MF_CHECKED);

    menu(u"旋回");
    HWND turn = Window(u"旋回方向点を指示");
    EXPECT_TRUE(Visible(turn));
    EXPECT_FALSE(Visible(Panel()));
    Event(12);
    ASSERT_TRUE(Visible(Panel()));

    tap(Field(IDC_SP_MINIMISE));
    EXPECT_FALSE(Visible(Panel()));
    EXPECT_TRUE(Visible(Window(u"1点目")));
    tap(find_control(Main(), IDC_TABLE_TS));
    ASSERT_TRUE(Visible(Panel()));

    Box asked;
    answer_box(IDC_TMB_OC_OK, &asked);
    tap(Field(IDC_SP_SET_UP));
    pump();
    EXPECT_EQ(asked.text, u"器械点を移動します。よろしいですか？"); // the box text without its line feed
    EXPECT_FALSE(Visible(Panel()));
    EXPECT_TRUE(Visible(Window(u"器械点を指示してください。")));
    EXPECT_EQ(HeiDbChkBs(), 0) << "the held set-up was not forgotten";
}

} // namespace
} // namespace olza::stationplot::testing
