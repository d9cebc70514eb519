// The stake selection (131) and the stake by number (130): the station moves with their search,
// the group buttons cycling, the labels, the start checks, and the turning screen reached with
// the program state set as the measuring screen will need it.

#include "programs/alignstake/tests/screen_fixture.h"

#include "programs/alignstake/select_screen.h"

namespace olza::align {
namespace {

using formkit::screen_test::next_screen;

class SelectScreenTest : public AlignScreenTest {
protected:
    void SetUp() override {
        AlignScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Loaded());
    }
    static std::u16string Label(HWND s) { return text_of(item(s, IDC_ASEL_LABEL)); }
    static std::vector<int> Sel() {
        auto* screen = dynamic_cast<SelectScreen*>(AlignProgramOf().screen.get());
        if (screen == nullptr)
            return {};
        const AlignSelection& s = screen->Selection();
        return {s.station, s.group, s.index};
    }
    static bool Enabled(HWND s, int id) { return IsWindowEnabled(item(s, id)) != FALSE; }
};

// Enter in the focused field as the main program's loop hands keys on (the screen turns it into
// a move to the next field).
void PressEnter(HWND) {
    formkit::screen_test::press_in_focus(VK_RETURN);
}

std::u16string Named(const char16_t* kind, int no, const char16_t* tail = u"") {
    return kind + format(u"(%5ld:", static_cast<long>(no)) + stake::StakePointNameText(no) + u")" + tail;
}

TEST_F(SelectScreenTest, OpensOnTheFirstUndoneAndCyclesTheGroups) {
    HWND s = Open(IDD_ALIGN_SELECT);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(text_of(item(s, IDC_ALIGN_TITLE)), u"線形測設");
    EXPECT_EQ(Sel(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Label(s), Named(u"主要点", 10));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_DONE)), u"");
    EXPECT_EQ(text_of(item(s, IDC_ASEL_ADD)), u"0.0000");
    EXPECT_FALSE(Enabled(s, IDC_ASEL_PREV));
    EXPECT_TRUE(Enabled(s, IDC_ASEL_NEXT));
    EXPECT_FALSE(text_of(item(s, IDC_ASEL_ANGLE)).empty());
    EXPECT_NE(text_of(item(s, IDC_ASEL_DISTANCE)).find(u"22.36"), std::u16string::npos) << "√(20² + 10²)";
    EXPECT_EQ(instrument->Calls("SetBackSight"), (std::vector<std::string>{"SetBackSight -1"}));
    // 左幅杭 pressed again and again goes round the station's left stakes.
    const std::u16string left1 = Named(u"左幅杭", 11, u"\n幅[1/2]: 5.0000m");
    const std::u16string left2 = Named(u"左幅杭", 12, u"\n幅[2/2]: 10.0000m");
    for (const std::u16string& expected : {left1, left2, left1}) {
        tap(item(s, IDC_ASEL_LEFT));
        EXPECT_EQ(Label(s), expected);
    }
    save_screenshot("alignstake_select_left");
    tap(item(s, IDC_ASEL_RIGHT));
    EXPECT_EQ(Label(s), Named(u"右幅杭", 13, u"\n幅[1/1]: 5.0000m"));
    tap(item(s, IDC_ASEL_CENTRE));
    EXPECT_EQ(Sel(), (std::vector<int>{0, 0, 0}));
}

TEST_F(SelectScreenTest, StationMovesSearchTheirFirstUndone) {
    HWND s = Open(IDD_ALIGN_SELECT);
    tap(item(s, IDC_ASEL_NEXT));
    EXPECT_EQ(Sel(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_ADD)), u"20.0000");
    EXPECT_FALSE(Enabled(s, IDC_ASEL_LEFT)) << "no left stake";
    tap(item(s, IDC_ASEL_RIGHT));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_DONE)), u"測設済");
    // No centre point; the right stake without a point comes before the left stake.
    tap(item(s, IDC_ASEL_NEXT));
    EXPECT_EQ(Sel(), (std::vector<int>{2, 2, 0}));
    EXPECT_FALSE(Enabled(s, IDC_ASEL_CENTRE));
    EXPECT_EQ(Label(s), u"右幅杭(座標未登録)\n幅[1/1]: 5.0000m");
    EXPECT_EQ(text_of(item(s, IDC_ASEL_ANGLE)), u"");
    EXPECT_EQ(text_of(item(s, IDC_ASEL_DISTANCE)), u"");
    save_screenshot("alignstake_select_no_point");
    Box box;
    answer_box(IDC_TMB_OK, &box);
    tap(item(s, IDC_ASEL_START));
    EXPECT_EQ(box.text, u"測設点座標が未登録です。");
    EXPECT_EQ(box.caption, u"エラー");
    EXPECT_EQ(Screen(), s);
    // All done: its centre entry, shown done; the last station has no →.
    tap(item(s, IDC_ASEL_NEXT));
    EXPECT_EQ(Sel(), (std::vector<int>{3, 0, 0}));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_DONE)), u"測設済");
    EXPECT_FALSE(Enabled(s, IDC_ASEL_NEXT));
    tap(item(s, IDC_ASEL_PREV));
    EXPECT_EQ(Sel(), (std::vector<int>{2, 2, 0}));
}

TEST_F(SelectScreenTest, PositionsEnteredAndTheMode) {
    HWND s = Open(IDD_ALIGN_SELECT);
    // 40 m lies halfway between stations 1 and 3 (20 and 60 m; station 2 begins with a width
    // stake, whose 5 m counts as its position): the earlier. Leaving without Enter does nothing.
    enter_text(item(s, IDC_ASEL_ADD), u"40");
    EXPECT_EQ(Sel()[0], 0);
    formkit::screen_test::focus(item(s, IDC_ASEL_ADD));
    formkit::screen_test::type_into(item(s, IDC_ASEL_ADD), u"40");
    PressEnter(s);
    EXPECT_EQ(Sel(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_ADD)), u"20.0000");
    // Station mode: station and plus of the centre point (pitch 20).
    tap(item(s, IDC_ASEL_MODE));
    EXPECT_EQ(text_of(item(s, IDC_ASEL_MODE)), u"ｽﾃｰｼｮﾝ");
    EXPECT_FALSE(IsWindowVisible(item(s, IDC_ASEL_ADD)));
    EXPECT_TRUE(IsWindowVisible(item(s, IDC_ASEL_PLUS)));
    // 3 + 0 is 60 m: station 3.
    enter_text(item(s, IDC_ASEL_STATION), u"3");
    formkit::screen_test::focus(item(s, IDC_ASEL_PLUS));
    formkit::screen_test::type_into(item(s, IDC_ASEL_PLUS), u"0");
    PressEnter(s);
    EXPECT_EQ(Sel()[0], 3);
    EXPECT_EQ(text_of(item(s, IDC_ASEL_STATION)), u"3");
    save_screenshot("alignstake_select_station");
    // The mode lives on in the program when the screen closes.
    tap(item(s, IDC_ASEL_BACK));
    EXPECT_EQ(AlignProgramOf().positionMode, kShowStation);
    AlignSwitchScreen(IDD_ALIGN_SELECT);
    EXPECT_EQ(text_of(item(Screen(), IDC_ASEL_MODE)), u"ｽﾃｰｼｮﾝ");
}

TEST_F(SelectScreenTest, StartChecksThenTheTurningScreen) {
    instrument->Set("face", 1);
    HWND s = Open(IDD_ALIGN_SELECT);
    EXPECT_EQ(instrument->Calls("ReverseVAngle").size(), 1u) << "face 2 turned over";
    instrument->Set("face", 0);
    // Farther than the backsight: asks; Cancel starts nothing.
    AlignProgramOf().backsight = 13; // 18 m away
    Box box;
    answer_box(IDC_TMB_OC_CANCEL, &box);
    tap(item(s, IDC_ASEL_START));
    EXPECT_EQ(box.text, u"後視距離より長いデータです。測設を開始しますか？");
    EXPECT_EQ(box.caption, u"警告");
    EXPECT_EQ(Screen(), s);
    AlignProgramOf().backsight = 2;
    AlignProgramOf().instrument = 10;
    answer_box(IDC_TMB_OK, &box);
    tap(item(s, IDC_ASEL_START));
    EXPECT_EQ(box.text, u"器械点と同一点です。");
    EXPECT_EQ(box.caption, u"入力エラー");
    AlignProgramOf().instrument = 1;
    tap(item(s, IDC_ASEL_LEFT));
    tap(item(s, IDC_ASEL_LEFT));
    tap(item(s, IDC_ASEL_START));
    HWND turn = Screen();
    ASSERT_NE(turn, s);
    EXPECT_NE(find_control(turn, IDC_TURN_ROTATE), nullptr);
    EXPECT_EQ(text_of(item(turn, IDC_TURN_TITLE)), u"線形測設");
    EXPECT_EQ(AlignProgramOf().stakePoint, 12);
    EXPECT_EQ(AlignRouteOf().routeFlag, 1);
    EXPECT_EQ(AlignRouteOf().current.group, kLeftGroup);
    EXPECT_EQ(AlignRouteOf().current.index, 1);
    EXPECT_EQ(instrument->Calls("SetBackSight").back(), "SetBackSight 0");
    ASSERT_FALSE(instrument->Calls("SetRotateAngle").empty());
    EXPECT_NE(instrument->Calls("SetRotateAngle").back().find(" -1"), std::string::npos) << "plan only";
    save_screenshot("alignstake_turn");
    // 中止 goes straight back, with the selection kept.
    tap(item(turn, IDC_TURN_ABORT));
    s = Screen();
    ASSERT_NE(find_control(s, IDC_ASEL_START), nullptr);
    EXPECT_EQ(Sel(), (std::vector<int>{0, 1, 1}));
    tap(item(s, IDC_ASEL_END));
    EXPECT_TRUE(Ended());
}

TEST_F(SelectScreenTest, StakeByNumber) {
    AlignProgramOf().lastPoint = 6;
    HWND s = Open(IDD_ALIGN_SELECT);
    tap(item(s, IDC_ASEL_NEXT));
    std::u16string angle, distance;
    bool startOn = true;
    next_screen([&](HWND d) {
        EXPECT_EQ(text_of(d), u"測設No指示");
        EXPECT_EQ(text_of(item(d, IDC_ANUM_NO)), u"6") << "the last point offered";
        EXPECT_TRUE(IsWindowEnabled(item(d, IDC_ANUM_START)));
        enter_text(item(d, IDC_ANUM_NO), u"7"); // not in the list
        startOn = IsWindowEnabled(item(d, IDC_ANUM_START)) != FALSE;
        enter_text(item(d, IDC_ANUM_NO), u"41");
        angle = text_of(item(d, IDC_ANUM_ANGLE));
        distance = text_of(item(d, IDC_ANUM_DISTANCE));
        save_screenshot("alignstake_number");
        tap(item(d, IDC_ANUM_START));
    });
    tap(item(s, IDC_ASEL_BY_NUMBER));
    pump();
    EXPECT_FALSE(startOn) << "no position: no start";
    EXPECT_FALSE(angle.empty());
    EXPECT_NE(distance.find(u"74.33"), std::u16string::npos) << "√(25² + 70²)";
    EXPECT_NE(find_control(Screen(), IDC_TURN_ROTATE), nullptr);
    EXPECT_EQ(AlignProgramOf().stakePoint, 41);
    EXPECT_EQ(AlignProgramOf().lastPoint, 41);
    EXPECT_EQ(AlignRouteOf().routeFlag, 0);
    EXPECT_EQ(AlignRouteOf().current.station, 1) << "the selection of 131 kept";
}

} // namespace
} // namespace olza::align
