// The picking dialog: prompts by mode and index, "1点戻る", the temporary base lines, picks of
// anything but a map point, the kept first base line, the caption-only point information; and
// the numbering of computed points.

#include "plugins/Plot/tests/plot_fixture.h"

#include "platform/testkit/screen_layout.h"
#include "plugins/Plot/computed_point.h"
#include "plugins/Plot/plugin_state.h"

namespace olza::plot::testing {
namespace {

class PickingTest : public PlotTest {
protected:
    static bool BackEnabled(HWND pick) { return IsWindowEnabled(GetDlgItem(pick, IDC_PLOT_BACK)) != FALSE; }
    static void Back(HWND pick) { Click(pick, IDC_PLOT_BACK); }
};

TEST_F(PickingTest, FourPointPromptsBackAndLines) {
    Launch(kFourPoint);
    HWND pick = Window(u"４点交点");
    ASSERT_TRUE(Visible(pick));
    testkit::save_screenshot("plot_pick_four_point");
    testkit::expect_reads_whole(pick);
    struct Step {
        int tap; // point number tapped, 0 for "1点戻る"
        const char16_t* prompt;
        bool back;
        size_t lines;
        size_t selected;
    };
    const Step steps[] = {
        {0, u"基線１のＡ点を指示", false, 0, 0}, // back at index 0 does nothing
        {1, u"基線１のＢ点を指示", true, 0, 1},  {2, u"基線２のＣ点を指示", true, 1, 2},
        {0, u"基線１のＢ点を指示", true, 0, 1}, // 2 → 1 deletes line A–B
        {2, u"基線２のＣ点を指示", true, 1, 2},  {3, u"基線２のＤ点を指示", true, 1, 3},
        {0, u"基線２のＣ点を指示", true, 1, 2}, // 3 → 2 deletes nothing
        {3, u"基線２のＤ点を指示", true, 1, 3},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        if (s.tap == 0)
            Back(pick);
        else
            TapPoint(s.tap);
        EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), s.prompt);
        EXPECT_EQ(BackEnabled(pick), s.back);
        EXPECT_EQ(Temporaries().size(), s.lines);
        EXPECT_EQ(Selection().size(), s.selected);
    }
    EXPECT_EQ(Selection(), (std::vector<int32_t>{Id(1), Id(2), Id(3)}));
    testkit::save_screenshot("plot_pick_four_point_lines");
    TapPoint(4);
    EXPECT_EQ(Temporaries().size(), 2u);
    EXPECT_FALSE(Visible(pick));
    HWND calc = Window(u"４点交点"); // code 2 from the host: dialog 133 with the mode's title
    ASSERT_TRUE(Visible(calc));
    ASSERT_NE(calc, pick);
    testkit::save_screenshot("plot_intersection_frame");

    // After a stored point (code 1): A, B and their line stay, C is asked for at once.
    ShowWindow(calc, SW_HIDE);
    PostMessage(Main(), WM_COMMAND, kCadEvent, (1 << 16) | 1);
    pump();
    ASSERT_TRUE(Visible(pick));
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線２のＣ点を指示");
    EXPECT_EQ(Selection(), (std::vector<int32_t>{Id(1), Id(2)}));
    EXPECT_EQ(Temporaries().size(), 1u);
    TapPoint(3);
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線２のＤ点を指示");
}

TEST_F(PickingTest, TwoCirclesNeverDrawAndStartAgain) {
    Launch(kTwoCircle);
    HWND pick = Window(u"２円交点");
    ASSERT_TRUE(Visible(pick));
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"円１の中心点を指示");
    TapPoint(1);
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"円２の中心点を指示");
    Back(pick);
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"円１の中心点を指示");
    TapPoint(1);
    TapPoint(2);
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_FALSE(Visible(pick));
    PostMessage(Main(), WM_COMMAND, kCadEvent, (1 << 16) | 1);
    pump();
    ASSERT_TRUE(Visible(pick));
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"円１の中心点を指示");
    EXPECT_TRUE(Selection().empty());
}

TEST_F(PickingTest, MovedPointDrawsTheBaseLineAndAsksTheDirection) {
    Launch(kMovePoint);
    HWND pick = Window(u"移動点");
    ASSERT_TRUE(Visible(pick));
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線のＡ点を指示");
    TapPoint(1);
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線のＢ点を指示");
    Back(pick); // 1 → 0: no line to delete
    TapPoint(1);
    TapPoint(2);
    EXPECT_EQ(Temporaries().size(), 6u); // line A-B, then the fan's four arms and mark
    EXPECT_FALSE(Visible(pick));
    EXPECT_TRUE(Visible(Window(u"方向を指示")));
}

TEST_F(PickingTest, PointInformationShowsOnlyItsTitle) {
    Launch(kPointInfo);
    HWND pick = Window(u"実体点を指示");
    ASSERT_TRUE(Visible(pick));
    RECT client{};
    GetClientRect(pick, &client);
    EXPECT_EQ(client.bottom - client.top, 0);
    EXPECT_FALSE(BackEnabled(pick));
    testkit::save_screenshot("plot_pick_point_info");
    TapPoint(4);
    EXPECT_FALSE(Visible(pick));
    EXPECT_TRUE(Visible(Window(u"座標情報")));
}

TEST_F(PickingTest, PicksOfNothingOrWhileHiddenAreIgnored) {
    Launch(kFourPoint);
    HWND pick = Window(u"４点交点");
    ASSERT_TRUE(Visible(pick));
    TapMap(50.0, 50.0); // empty map
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線１のＡ点を指示");
    EXPECT_TRUE(Selection().empty());
    TapPoint(1);
    ShowWindow(pick, SW_HIDE);
    PostMessage(pick, WM_COMMAND, kCadPick, 0);
    pump();
    ShowWindow(pick, SW_SHOW);
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線１のＢ点を指示");
}

// Numbering of computed points: the next map number, numbers on the map stepped past, the
// settings moved on only within 1..99999, and no number left refused with a box.
class NumberingTest : public PlotTest {};

TEST_F(NumberingTest, ComputedPointsTakeFreeMapNumbers) {
    struct Case {
        const char* what;
        int start;
        const char16_t* name;
        int noCount;
        int stored; // 0: refused
        int next;
        const char16_t* nextName;
    };
    const Case cases[] = {
        {"free number, next one up", 10, u"P10", 0, 10, 11, u"P11"},
        {"numbers on the map stepped past", 2, u"K2", 0, 5, 6, u"K6"},
        {"counting down past the map's points leaves the range", 3, u"", 1, 0, 3, u""},
        {"the last number: stored, settings stay", 99999, u"E", 0, 99999, 99999, u"E"},
        {"the last number again: on the map, none left", 99999, u"E", 0, 0, 99999, u"E"},
    };
    SetIntJkn(u"NoMov", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetIntJkn(u"NoCount", c.noCount);
        if (c.start != 99999 || c.stored != 0)
            JknPutMapNoNm(c.start, c.name);
        const int before = PointCount();
        Box seen;
        if (c.stored == 0)
            answer_box(IDC_TMB_OK, &seen);
        const auto stored = store_computed_point(Main(), ComputedPoint{12.3456, -7.5, 0.0, false});
        pump();
        if (c.stored == 0) {
            EXPECT_FALSE(stored.has_value());
            EXPECT_EQ(PointCount(), before);
            EXPECT_EQ(seen.text, u"自動で付ける点番号に空きがありません。登録開始Noを変更してください。");
        } else {
            ASSERT_TRUE(stored.has_value());
            MapPntRec p{};
            ASSERT_TRUE(Point(c.stored, &p));
            EXPECT_EQ(p.source, 3);
            EXPECT_EQ(p.mark, 81);
            EXPECT_EQ(p.colour, 32);
            EXPECT_EQ(p.zKnown, 0);
            EXPECT_DOUBLE_EQ(p.x, 12.3456);
            EXPECT_EQ(PointCount(), before + 1);
        }
        int number = 0;
        WCHAR name[64]{};
        JknGetMapNoNm(&number, name);
        EXPECT_EQ(number, c.next);
        EXPECT_EQ(std::u16string(name), c.nextName);
    }
    // The points 1..4 of the fixture were never rewritten.
    MapPntRec p{};
    ASSERT_TRUE(Point(2, &p));
    EXPECT_EQ(p.x, 100.0);
    EXPECT_EQ(p.source, 0);
}

} // namespace
} // namespace olza::plot::testing
