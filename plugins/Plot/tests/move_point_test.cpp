// Moved points: the fan, the direction codes and signs against geometry worked out here, and the
// dialogs' run with the single, radial and continuous methods, the height and the line from B.

#include "plugins/Plot/tests/plot_fixture.h"

#include "plugins/Plot/move_geometry.h"

#include <cmath>
#include <numbers>

namespace olza::plot::testing {
namespace {

constexpr double kTolerance = 0.0005;

TEST(MoveGeometryTest, ArmsAreAQuarterOfTheBaseLineAtLeastTenMetres) {
    struct Case {
        Xy a, b;
        double arm;
    };
    const Case cases[] = {{{0, 0}, {8, 0}, 10.0}, {{0, 0}, {100, 0}, 25.0}, {{10, 10}, {10, 50}, 10.0}};
    for (const Case& c : cases) {
        const auto p = fan(c.a, c.b);
        const double len = std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
        // P0 lies on B → A at the arm's length; each next arm 45° further round B.
        EXPECT_NEAR(p[0].x, c.b.x + (c.a.x - c.b.x) / len * c.arm, kTolerance);
        EXPECT_NEAR(p[0].y, c.b.y + (c.a.y - c.b.y) / len * c.arm, kTolerance);
        for (int k = 0; k < 8; ++k) {
            const Xy& q = p[static_cast<size_t>(k)];
            EXPECT_NEAR(std::hypot(q.x - c.b.x, q.y - c.b.y), c.arm, 2 * kTolerance) << k;
        }
        EXPECT_NEAR(p[4].x, 2 * c.b.x - p[0].x, 2 * kTolerance);
        EXPECT_NEAR(p[4].y, 2 * c.b.y - p[0].y, 2 * kTolerance);
    }
}

TEST(MoveGeometryTest, DirectionBoundsAndSigns) {
    const double pi = std::numbers::pi;
    struct Bound {
        double at;
        int below, from;
    };
    const Bound bounds[] = {{pi / 8, 4, 3},      {3 * pi / 8, 3, 2}, {5 * pi / 8, 2, 1},
                            {7 * pi / 8, 1, 0},  {9 * pi / 8, 0, 7}, {11 * pi / 8, 7, 6},
                            {13 * pi / 8, 6, 5}, {15 * pi / 8, 5, 4}};
    for (const Bound& b : bounds) {
        EXPECT_EQ(direction_code(b.at - 1e-9), b.below) << b.at;
        EXPECT_EQ(direction_code(b.at + 1e-9), b.from) << b.at;
    }
    EXPECT_EQ(direction_code(0.0), 4);
    EXPECT_EQ(direction_code(pi), 0);

    // A (0, 0), B (100, 0): a tap beyond B is 0, on the way back to A 4.
    EXPECT_EQ(tapped_direction({0, 0}, {100, 0}, {125, 0}), 0);
    EXPECT_EQ(tapped_direction({0, 0}, {100, 0}, {80, 0}), 4);

    const int s[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int w[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    for (int code = 0; code < 8; ++code) {
        double ds = 2.0, dw = 3.0;
        apply_signs(code, &ds, &dw);
        EXPECT_EQ(ds, 2.0 * s[code]) << code;
        EXPECT_EQ(dw, 3.0 * w[code]) << code;
    }
}

class MovePointTest : public PlotTest {
protected:
    // The base line picked; the direction dialog up.
    HWND Base(int a, int b) {
        Launch(kMovePoint);
        TapPoint(a);
        TapPoint(b);
        HWND fanDialog = Window(u"方向を指示");
        EXPECT_TRUE(Visible(fanDialog));
        return fanDialog;
    }
    // A tap at X, Y in the direction dialog; the distance dialog then up.
    HWND Direction(double x, double y) {
        TapMap(x, y);
        HWND d = nullptr;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && GetDlgItem(w, IDC_PLOT_DISTANCE) != nullptr)
                d = w;
        EXPECT_NE(d, nullptr);
        return d;
    }
    static void Ok(HWND d) {
        PostMessage(d, WM_COMMAND, IDOK, 0);
        pump();
    }
    static bool Enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != FALSE; }
};

TEST_F(MovePointTest, SingleMethodStoresThePointAndStartsANewBaseLine) {
    SetIntJkn(u"NoMov", 1);
    JknPutMapNoNm(30, u"M30");
    HWND fanDialog = Base(1, 2);
    EXPECT_EQ(Temporaries().size(), 6u); // base line, four arms, the mark at B
    testkit::save_screenshot("plot_move_fan");
    HWND d = Direction(125.0, 0.0); // opposite A
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Visible(fanDialog));
    EXPECT_TRUE(Enabled(d, IDC_PLOT_DISTANCE));
    EXPECT_FALSE(Enabled(d, IDC_PLOT_WIDTH));
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_PLOT_SINGLE), static_cast<UINT>(BST_CHECKED));
    Enter(d, IDC_PLOT_DISTANCE, u"10");
    testkit::save_screenshot("plot_move_point");
    Ok(d);
    MapPntRec p{};
    ASSERT_TRUE(Point(30, &p));
    EXPECT_NEAR(p.x, 110.0, kTolerance);
    EXPECT_NEAR(p.y, 0.0, kTolerance);
    EXPECT_EQ(p.source, 3);
    EXPECT_EQ(p.zKnown, 0);
    HWND pick = Window(u"移動点");
    ASSERT_TRUE(Visible(pick));
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線のＡ点を指示");

    // Cancel in the direction or the distance dialog ends the plug-in.
    TapPoint(1);
    TapPoint(2);
    d = Direction(125.0, 0.0);
    ASSERT_NE(d, nullptr);
    Cancel(d);
    EXPECT_EQ(AnyWindow(u"方向を指示"), nullptr);
    EXPECT_EQ(AnyWindow(u"移動点"), nullptr);
}

TEST_F(MovePointTest, AcrossTheLineTheTappedSideIsThePointsSide) {
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        Base(1, 2);
        HWND d = Direction(100.0, 20.0 * side); // square to the line at B
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(Enabled(d, IDC_PLOT_DISTANCE));
        EXPECT_TRUE(Enabled(d, IDC_PLOT_WIDTH));
        Enter(d, IDC_PLOT_WIDTH, u"30"); // far enough from B for the next pick of B
        JknPutMapNoNm(side > 0 ? 40 : 41, u"");
        Ok(d);
        MapPntRec p{};
        ASSERT_TRUE(Point(side > 0 ? 40 : 41, &p));
        EXPECT_NEAR(p.x, 100.0, kTolerance);
        EXPECT_NEAR(p.y, 30.0 * side, kTolerance);
        Cancel(Window(u"移動点"));
    }
}

TEST_F(MovePointTest, RadialKeepsBAndContinuousMovesOn) {
    SetIntJkn(u"NoMov", 1);
    JknPutMapNoNm(50, u"");
    SetCmdJkn(u"MoveHoho", u"1");
    Base(1, 2);
    HWND d = Direction(125.0, 0.0);
    ASSERT_NE(d, nullptr);
    Enter(d, IDC_PLOT_DISTANCE, u"10");
    Ok(d);
    ASSERT_TRUE(Visible(Window(u"方向を指示"))); // the fan again round the same B
    EXPECT_EQ(Text(d, IDC_PLOT_DISTANCE), u"0.000");
    // The continuous method from here: the next B is the new point, its arm 4 back to the old B.
    CheckRadioButton(d, IDC_PLOT_SINGLE, IDC_PLOT_CONTINUOUS, IDC_PLOT_CONTINUOUS);
    Click(d, IDC_PLOT_CONTINUOUS);
    WCHAR text[260]{};
    GetCmdJkn(u"MoveHoho", text);
    EXPECT_EQ(std::u16string(text), u"2");
    d = Direction(60.0, 0.0); // back towards A: code 4
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Enabled(d, IDC_PLOT_WIDTH));
    Enter(d, IDC_PLOT_DISTANCE, u"30");
    Ok(d);
    MapPntRec p{};
    ASSERT_TRUE(Point(51, &p));
    EXPECT_NEAR(p.x, 70.0, kTolerance);
    // Base line 2 (100, 0) → 51 (70, 0): a tap back towards 2 is code 4, s = -4 from 51.
    ASSERT_TRUE(Visible(Window(u"方向を指示")));
    d = Direction(75.0, 0.0);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(Enabled(d, IDC_PLOT_WIDTH));
    Enter(d, IDC_PLOT_DISTANCE, u"4");
    Ok(d);
    ASSERT_TRUE(Point(52, &p));
    EXPECT_NEAR(p.x, 74.0, kTolerance);
    EXPECT_NEAR(p.y, 0.0, kTolerance);
}

// The method radios and the two check boxes are stored at once when clicked; "比高" also opens or
// closes the height field.
TEST_F(MovePointTest, ClicksStoreTheMethodLineAndHeightAtOnce) {
    SetCmdJkn(u"MoveHoho", u"0");
    SetCmdJkn(u"MoveLine", u"0");
    SetCmdJkn(u"MoveHiko", u"0");
    Base(1, 2);
    HWND d = Direction(125.0, 0.0);
    ASSERT_NE(d, nullptr);
    const auto stored = [](const char16_t* key) {
        WCHAR text[260]{};
        GetCmdJkn(key, text);
        return std::u16string(text);
    };
    EXPECT_FALSE(Enabled(d, IDC_PLOT_HEIGHT));
    CheckDlgButton(d, IDC_PLOT_HEIGHT_ON, BST_CHECKED);
    Click(d, IDC_PLOT_HEIGHT_ON);
    EXPECT_TRUE(Enabled(d, IDC_PLOT_HEIGHT));
    EXPECT_EQ(stored(u"MoveHiko"), u"1");
    CheckDlgButton(d, IDC_PLOT_HEIGHT_ON, BST_UNCHECKED);
    Click(d, IDC_PLOT_HEIGHT_ON);
    EXPECT_FALSE(Enabled(d, IDC_PLOT_HEIGHT));
    EXPECT_EQ(stored(u"MoveHiko"), u"0");
    CheckDlgButton(d, IDC_PLOT_LINE_ON, BST_CHECKED);
    Click(d, IDC_PLOT_LINE_ON);
    EXPECT_EQ(stored(u"MoveLine"), u"1");
    CheckRadioButton(d, IDC_PLOT_SINGLE, IDC_PLOT_CONTINUOUS, IDC_PLOT_RADIAL);
    Click(d, IDC_PLOT_RADIAL);
    EXPECT_EQ(stored(u"MoveHoho"), u"1");
}

TEST_F(MovePointTest, HeightDifferenceAndLineFromB) {
    SetCmdJkn(u"MoveHiko", u"1");
    SetCmdJkn(u"MoveLine", u"1");
    JknPutLayNo(7);
    JknPutColorNo(5);
    struct Case {
        int a, b;
        double z; // B's Z (12.5 for 4) plus 1.25, or 1.25 alone
    };
    const Case cases[] = {{3, 4, 13.75}, {1, 2, 1.25}};
    int number = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        int32_t linesBefore = 0;
        MapdbCdLin_GetCnt(&linesBefore);
        MapPntRec b{};
        ASSERT_TRUE(Point(c.b, &b));
        Base(c.a, c.b);
        HWND d = Direction(b.x + 25.0, b.y);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(Enabled(d, IDC_PLOT_HEIGHT));
        Enter(d, IDC_PLOT_HEIGHT, u"1.25");
        Enter(d, IDC_PLOT_DISTANCE, u"2");
        JknPutMapNoNm(number, u"");
        Ok(d);
        MapPntRec p{};
        ASSERT_TRUE(Point(number, &p));
        EXPECT_EQ(p.zKnown, 1);
        EXPECT_NEAR(p.z, c.z, kTolerance);
        int32_t lines = 0;
        MapdbCdLin_GetCnt(&lines);
        EXPECT_EQ(lines, linesBefore + 1);
        ++number;
        Cancel(Window(u"移動点"));
    }
    MapdbCdLin_Top();
    int32_t id = 0;
    CadLinRec line{};
    ASSERT_EQ(MapdbCdLin_Red(&id, &line), 0);
    EXPECT_EQ(line.layer, 7);
    EXPECT_EQ(line.colour, 5);
    EXPECT_EQ(line.lineType, 1);
    EXPECT_NEAR(line.x1, 100.0, kTolerance); // from B (4)
    EXPECT_NEAR(line.y1, 100.0, kTolerance);
}

TEST_F(MovePointTest, BAtAsPlaceIsAskedAgain) {
    Launch(kMovePoint);
    HWND pick = Window(u"移動点");
    TapPoint(2);
    TapPoint(2); // the same point again
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"基線のＢ点を指示");
    EXPECT_TRUE(Visible(pick));
    EXPECT_TRUE(Temporaries().empty());
    TapPoint(1);
    EXPECT_FALSE(Visible(pick));
    EXPECT_TRUE(Visible(Window(u"方向を指示")));
}

} // namespace
} // namespace olza::plot::testing
