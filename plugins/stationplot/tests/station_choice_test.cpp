// Choosing the station and backsight (map picks, empty-map picks, the list, the area border),
// turning the instrument towards a picked point, and the host's events that show and hide the
// plug-in's windows.

#include "plugins/stationplot/tests/plugin_fixture.h"

namespace olza::stationplot::testing {
namespace {

class StationChoiceTest : public PluginTest {};

TEST_F(StationChoiceTest, EmptyMapPicksCreateStationAndBacksightPoints) {
    int32_t id = 0;
    for (int32_t no : {101, 102}) {
        ASSERT_EQ(MapdbPnt_GetId(no, &id), 0);
        ASSERT_EQ(MapdbPnt_Del(id), 0);
    }
    JknPutSnap(0); // every tap a coordinate pick
    Command(ID_TABLE_TS_STATION);
    ASSERT_TRUE(Visible(Window(u"器械点を指示してください。")));
    TapMap(0.0, 0.0);
    TapMap(50.0, 0.0);
    ASSERT_TRUE(Visible(Panel()));
    MapPntRec s{}, b{};
    ASSERT_TRUE(Point(32000, &s));
    ASSERT_TRUE(Point(32001, &b));
    EXPECT_EQ(std::u16string(s.name), u"器械点");
    EXPECT_EQ(std::u16string(b.name), u"後視点");
    EXPECT_EQ(s.mark, 81);
    EXPECT_EQ(s.colour, 32);
    EXPECT_EQ(s.zKnown, 0);
    EXPECT_NEAR(b.x - s.x, 50.0, 1.0);
}

TEST_F(StationChoiceTest, TheStationPickedAgainAsBacksightIsIgnored) {
    JknPutSnap(1);
    Command(ID_TABLE_TS_STATION);
    TapMap(0.0, 0.0);
    ASSERT_TRUE(Visible(Window(u"後視点を指示してください。")));
    TapMap(0.0, 0.0);
    EXPECT_TRUE(Visible(Window(u"後視点を指示してください。")));
    EXPECT_FALSE(Visible(Panel()));
}

TEST_F(StationChoiceTest, TheAreaBorderBelongsToTheArea) {
    // Corner (0, -10), 20 m along Y, 100 m along X: 102 lies on the upper border.
    JknPutKansokuArea(1, 0, 0, 0.0, -10.0, 20, 100);
    JknPutSnap(1);
    Command(ID_TABLE_TS_STATION);
    TapMap(0.0, 0.0);
    TapMap(100.0, 0.0); // 102 on the border: no question
    ASSERT_TRUE(Visible(Panel()));
    CancelPanel();

    PutPoint(103, 100.001, 0.0);
    Command(ID_TABLE_TS_STATION);
    TapMap(0.0, 0.0);
    Box seen;
    answer_box(IDC_TMB_YN_NO, &seen);
    // 103, 1 mm beyond, alone under the tap once 102 is gone.
    int32_t id = 0;
    ASSERT_EQ(MapdbPnt_GetId(102, &id), 0);
    ASSERT_EQ(MapdbPnt_Del(id), 0);
    TapMap(100.001, 0.0);
    EXPECT_EQ(seen.text, u"観測領域を超えたデータです。データを利用しますか？");
    EXPECT_TRUE(Visible(Window(u"後視点を指示してください。")));
}

TEST_F(StationChoiceTest, TheListReselectsTheLastChoice) {
    JknPutSnap(1);
    Command(ID_TABLE_TS_STATION);
    HWND pick = Window(u"器械点を指示してください。");
    ASSERT_NE(pick, nullptr);
    std::vector<std::u16string> seen;
    testkit::on_next_modal([&](HWND list) {
        HWND view = GetDlgItem(list, IDC_SP_FROM_LIST);
        ASSERT_EQ(formkit::screen_test::row_count(view), 2);
        seen.push_back(formkit::screen_test::cell(view, 1, 0));
        seen.push_back(formkit::screen_test::cell(view, 1, 2));
        seen.push_back(formkit::screen_test::cell(view, 0, 4));
        // Shown maximised, the list spans the screen down to the status bar (80 of 640 pixels).
        const formkit::screen_test::ScreenShare share = formkit::screen_test::screen_share(view);
        EXPECT_GT(share.right, 0.95);
        EXPECT_GT(share.bottom, 0.8);
        EXPECT_LE(share.bottom, 560.0 / 640);
        testkit::save_screenshot("stationplot_point_list");
        ListView_SetItemState(view, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PostMessage(list, WM_COMMAND, IDOK, 0);
        pump();
    });
    tap(GetDlgItem(pick, IDC_SP_FROM_LIST));
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"  102", u"100.0000", u"10.0000"}));
    EXPECT_TRUE(Visible(Window(u"後視点を指示してください。")));

    int selected = -1;
    testkit::on_next_modal([&](HWND list) {
        selected = static_cast<int>(SendMessage(GetDlgItem(list, IDC_SP_FROM_LIST), LVM_GETNEXTITEM,
                                                static_cast<WPARAM>(-1), LVNI_SELECTED));
        PostMessage(list, WM_COMMAND, IDCANCEL, 0);
        pump();
    });
    tap(GetDlgItem(pick, IDC_SP_FROM_LIST));
    EXPECT_EQ(selected, 1);
}

TEST_F(StationChoiceTest, TurningAddsTheOrientationAndTakesTheStationItselfAsAzimuthZero) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    // The backsight read at 10 degrees: a point due east turns to 100 degrees, rounded to 5".
    Set("angle1", 36000);
    Set("angle3", 324000);
    Event(41);
    Set("mode11", 1);
    PutPoint(104, 0.0, 30.0);
    PostMessage(Panel(), WM_COMMAND, ID_SP_TURN, 0);
    pump();
    HWND turn = Window(u"旋回方向点を指示");
    ASSERT_TRUE(Visible(turn));
    EXPECT_FALSE(Visible(Panel()));
    Instrument().Mark();
    TapMap(0.0, 30.0);
    EXPECT_EQ(Instrument().Calls("RotateAngle"), std::vector<std::string>{"RotateAngle 360000 -1"});
    // The station gives no direction: azimuth 0, the backsight reading alone.
    TapMap(0.0, 0.0);
    EXPECT_EQ(Instrument().Calls("RotateAngle"),
              (std::vector<std::string>{"RotateAngle 360000 -1", "RotateAngle 36000 -1"}));
    // Turning done: the panel comes back.
    Event(12);
    EXPECT_FALSE(Visible(turn));
    EXPECT_TRUE(Visible(Panel()));
    // Event 12 with the prompt hidden does nothing.
    Event(12);
    EXPECT_TRUE(Visible(Panel()));
}

bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Where the map point lies on the screen.
POINT OnScreen(double x, double y) {
    geopane::WindowState& map = geopane::window_state();
    int32_t px = 0, py = 0;
    map.view->world_to_screen(x, y, px, py);
    POINT at{px, py};
    ClientToScreen(map.wnd->m_hWnd, &at);
    return at;
}

// On a fresh site ﾋﾟｯｸ takes no tap on empty map: the prompt says how a new point is placed. The
// backsight picked near the top of the map, where the panel opens, is brought into sight.
TEST_F(StationChoiceTest, ThePromptTellsHowToPlaceANewPointAndThePanelLeavesTheBacksightInSight) {
    JknPutSnap(1);
    Command(ID_TABLE_TS_STATION);
    HWND pick = Window(u"器械点を指示してください。");
    ASSERT_TRUE(Visible(pick));
    HWND hint = GetDlgItem(pick, IDC_SP_PICK_HINT);
    ASSERT_TRUE(Visible(hint));
    EXPECT_EQ(text_of(hint), u"新しい点は、ﾋﾟｯｸをﾌﾘｰに切り替えて地図をタップしてください。");
    TapMap(0.0, 0.0);
    ASSERT_TRUE(Visible(Window(u"後視点を指示してください。")));

    // The map moved so that 102 (100 m north) lies just below the prompt, where the panel opens,
    // then tapped where it is.
    RECT prompt{}, map{};
    GetWindowRect(Window(u"後視点を指示してください。"), &prompt);
    GetWindowRect(geopane::window_state().wnd->m_hWnd, &map);
    double down = 0;
    ASSERT_EQ(MapWin_GetDblLen((map.top + map.bottom) / 2 - (prompt.bottom + 10), &down), 0);
    MapWin_Pan(100.0 - down, 0.0);
    pump();
    const POINT before = OnScreen(100.0, 0.0);
    ASSERT_GT(before.y, prompt.bottom);
    testkit::advance(1000);
    testkit::tap_at(before.x, before.y);
    pump();
    ASSERT_TRUE(Visible(Panel()));
    RECT panel{};
    GetWindowRect(Panel(), &panel);
    ASSERT_TRUE(Inside(panel, before)) << "the panel opens over where 102 was picked";

    const POINT after = OnScreen(100.0, 0.0);
    EXPECT_FALSE(Inside(panel, after)) << after.x << ' ' << after.y;
    EXPECT_TRUE(Inside(map, after)) << after.x << ' ' << after.y;
}

TEST_F(StationChoiceTest, TheTsButtonTogglesThePanelAndReshowShowsOnlyVisibleWindows) {
    ASSERT_NO_FATAL_FAILURE(SetUpStation());
    Set("angle1", 0);
    Set("angle3", 324000);
    Event(41);
    HWND tab = nullptr;
    // The host's TS button (on once the backsight is stored) twice: there and back.
    tap(find_control(Main(), IDC_TABLE_TS));
    EXPECT_FALSE(Visible(Panel()));
    tab = Window(u"1点目");
    ASSERT_TRUE(Visible(tab));
    RECT r{};
    GetWindowRect(tab, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    tap(find_control(Main(), IDC_TABLE_TS));
    EXPECT_TRUE(Visible(Panel()));
    EXPECT_FALSE(Visible(tab));
}

// The instrument's pass-through port follows its link kind: opened at the start (kind 1 as port
// 1, kind 2 as port 3, any other kind not at all), opened again when the instrument reports that
// it is connected, and closed when the plug-in ends.
TEST_F(StationChoiceTest, ThePassThroughPortFollowsTheLinkKind) {
    // The port calls since the mark.
    const auto ports = [this] {
        std::vector<std::string> calls;
        for (const std::string& call : Instrument().Since())
            if (call.rfind("ComInit", 0) == 0)
                calls.push_back(call);
        Instrument().Mark();
        return calls;
    };
    struct Case {
        int kind;
        std::vector<std::string> opened;
    };
    const Case cases[] = {{1, {"ComInit 1"}}, {2, {"ComInit 3"}}, {0, {}}, {5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Set("status0", c.kind);
        Instrument().Mark();
        Command(ID_TABLE_TS_STATION);
        ASSERT_TRUE(Visible(Window(u"器械点を指示してください。")));
        EXPECT_EQ(ports(), c.opened);
        // Connected: the port is opened again by the same rule.
        Event(1);
        EXPECT_EQ(ports(), c.opened);
        // Ended from its own window: the port is closed.
        PostMessage(Window(u"器械点を指示してください。"), WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(PumpUntil([] { return !Visible(Window(u"器械点を指示してください。")); }));
        EXPECT_EQ(ports(), std::vector<std::string>{"ComInit 0"});
    }
}

} // namespace
} // namespace olza::stationplot::testing
