// Intersections through dialog 133 against geometry worked out here: the picked lines crossed,
// shifted to either side, parallel lines and a base line without length refused, two circles with
// either crossing and touching circles, Enter and OK recalculating, and the stored point.

#include "plugins/Plot/tests/plot_fixture.h"

#include "libs/geopane/window/temporaries.h"

#include <cmath>
#include <optional>

namespace olza::plot::testing {
namespace {

constexpr double kMm = 0.0005; // results are rounded to 3 decimals

class IntersectionTest : public PlotTest {
protected:
    // The picking dialog of the launched command filled with these points; dialog 133 then up.
    HWND PickAll(const char16_t* title, std::initializer_list<int> numbers) {
        HWND pick = Window(title);
        EXPECT_TRUE(Visible(pick));
        for (int n : numbers)
            TapPoint(n);
        HWND d = Window(title); // dialog 133 takes the same title
        EXPECT_TRUE(Visible(d));
        EXPECT_NE(d, pick);
        return d;
    }
    // The mark temporaries: point shapes, with where they are.
    static std::vector<geopane::TempElement> Marks() {
        std::vector<geopane::TempElement> out;
        const geopane::TempTable& t = geopane::window_state().wnd->temporaries;
        for (int slot = 0; slot < geopane::kTempSlots; ++slot)
            if (const geopane::TempElement* e = t.get(slot); e != nullptr && e->shape == 0)
                out.push_back(*e);
        return out;
    }
    static std::optional<geopane::TempElement> Mark() {
        const auto marks = Marks();
        if (marks.size() != 1)
            return std::nullopt;
        return marks[0];
    }
    static size_t Figures() { return Temporaries().size() - Marks().size(); }
    // A value confirmed with Enter, or left with a tap on the other field.
    static void Value(HWND d, int id, const char16_t* text, bool enter) {
        if (enter) {
            Enter(d, id, text);
            return;
        }
        SetFocus(GetDlgItem(d, id));
        Key(d, WM_KEYUP, '0');
        SetText(d, id, text);
        SetFocus(GetDlgItem(d, id == IDC_PLOT_VALUE1 ? IDC_PLOT_VALUE2 : IDC_PLOT_VALUE1));
        pump();
    }
    static void Ok(HWND d) {
        PostMessage(d, WM_COMMAND, IDOK, 0);
        pump();
    }
};

// Lines 1 (0, 0) - 4 (100, 100) and 2 (100, 0) - 3 (0, 100) meet at (50, 50); line 1-4 moved by
// d square to itself crosses 2-3 at (50 - k, 50 + k) or (50 + k, 50 - k), k = d / sqrt 2.
TEST_F(IntersectionTest, FourPointOffsetsShiftTheLinesToEitherSide) {
    Launch(kFourPoint);
    HWND d = PickAll(u"４点交点", {1, 4, 2, 3});
    EXPECT_EQ(Text(d, IDC_PLOT_LABEL1), u"基線１離れ");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_PLOT_CROSS1)));
    EXPECT_EQ(Text(d, IDC_PLOT_MESSAGE), u"");
    ASSERT_TRUE(Mark());
    EXPECT_NEAR(Mark()->x, 50.0, kMm);
    EXPECT_NEAR(Mark()->y, 50.0, kMm);
    EXPECT_EQ(Figures(), 2u); // the picked lines only: no shifted line at offset 0
    testkit::save_screenshot("plot_intersection_four_point");

    const double k = 10.0 / std::sqrt(2.0);
    Value(d, IDC_PLOT_VALUE1, u"10", true);
    ASSERT_TRUE(Mark());
    const double sidePlus = Mark()->x < 50.0 ? -1.0 : 1.0;
    EXPECT_NEAR(Mark()->x, 50.0 + sidePlus * k, kMm);
    EXPECT_NEAR(Mark()->y, 50.0 - sidePlus * k, kMm);
    EXPECT_EQ(Figures(), 3u);
    Value(d, IDC_PLOT_VALUE1, u"-10", true);
    ASSERT_TRUE(Mark());
    EXPECT_NEAR(Mark()->x, 50.0 - sidePlus * k, kMm);
    EXPECT_NEAR(Mark()->y, 50.0 + sidePlus * k, kMm);

    // A value left without Enter changes nothing until OK.
    Value(d, IDC_PLOT_VALUE1, u"0", false);
    EXPECT_NEAR(Mark()->x, 50.0 - sidePlus * k, kMm);
    JknPutMapNoNm(7, u"X7");
    SetIntJkn(u"NoMov", 1);
    const int before = PointCount();
    Ok(d);
    MapPntRec p{};
    ASSERT_TRUE(Point(7, &p));
    EXPECT_NEAR(p.x, 50.0, kMm);
    EXPECT_NEAR(p.y, 50.0, kMm);
    EXPECT_EQ(p.source, 3);
    EXPECT_EQ(p.zKnown, 0);
    EXPECT_EQ(std::u16string(p.name), u"X7");
    EXPECT_EQ(PointCount(), before + 1);
    int next = 0;
    WCHAR name[64]{};
    JknGetMapNoNm(&next, name);
    EXPECT_EQ(next, 8);
    // The shifted lines and marks go; line A-B stays for the next C and D.
    EXPECT_FALSE(Visible(d));
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(Temporaries().size(), 1u);
    EXPECT_EQ(Text(Window(u"４点交点"), IDC_PLOT_PROMPT), u"基線２のＣ点を指示");
    // The values carry over to the next intersection.
    TapPoint(2);
    TapPoint(3);
    ASSERT_TRUE(Visible(d));
    EXPECT_EQ(Text(d, IDC_PLOT_VALUE1), u"0.000");
}

TEST_F(IntersectionTest, NoCrossingIsToldAndOkStoresNothing) {
    struct Case {
        const char* what;
        std::initializer_list<int> picks;
        const char16_t* offset1;
    };
    const Case cases[] = {
        {"parallel base lines", {1, 2, 3, 4}, u"0"},
        {"base line 1 without length", {1, 1, 2, 3}, u"0"},
        {"base line 1 without length, shifted", {1, 1, 2, 3}, u"5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch(kFourPoint);
        HWND d = PickAll(u"４点交点", c.picks);
        Value(d, IDC_PLOT_VALUE1, c.offset1, true);
        EXPECT_EQ(Text(d, IDC_PLOT_MESSAGE), u"交点が見つかりません");
        EXPECT_TRUE(Marks().empty());
        const int before = PointCount();
        Ok(d);
        EXPECT_EQ(PointCount(), before);
        EXPECT_TRUE(Visible(d));
        testkit::save_screenshot("plot_intersection_not_found");
        Value(d, IDC_PLOT_VALUE1, u"0", true);
        Cancel(d);
    }
}

// Centres 1 (0, 0) and 2 (100, 0), radii 60 and 80: the circles cross at X = 36, Y = ±48.
TEST_F(IntersectionTest, TwoCirclesGiveBothCrossingsAndTouching) {
    Launch(kTwoCircle);
    HWND d = PickAll(u"２円交点", {1, 2});
    EXPECT_EQ(Text(d, IDC_PLOT_LABEL1), u"円１の半径");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PLOT_CROSS1)));
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_PLOT_CROSS1), static_cast<UINT>(BST_CHECKED));
    // Radii 0: the circles do not meet.
    EXPECT_EQ(Text(d, IDC_PLOT_MESSAGE), u"交点が見つかりません");
    Value(d, IDC_PLOT_VALUE1, u"-60", true); // the absolute value counts
    Value(d, IDC_PLOT_VALUE2, u"80", true);
    EXPECT_EQ(Text(d, IDC_PLOT_MESSAGE), u"");
    EXPECT_EQ(Figures(), 2u);
    ASSERT_TRUE(Mark());
    const double y1 = Mark()->y;
    EXPECT_NEAR(Mark()->x, 36.0, kMm);
    EXPECT_NEAR(std::fabs(y1), 48.0, kMm);
    testkit::save_screenshot("plot_intersection_two_circles");
    // The other crossing: the mark moves, nothing is recalculated.
    CheckRadioButton(d, IDC_PLOT_CROSS1, IDC_PLOT_CROSS2, IDC_PLOT_CROSS2);
    Click(d, IDC_PLOT_CROSS2);
    ASSERT_TRUE(Mark());
    EXPECT_NEAR(Mark()->x, 36.0, kMm);
    EXPECT_NEAR(Mark()->y, -y1, kMm);

    JknPutMapNoNm(20, u"");
    Ok(d);
    MapPntRec p{};
    ASSERT_TRUE(Point(20, &p));
    EXPECT_NEAR(p.x, 36.0, kMm);
    EXPECT_NEAR(p.y, -y1, kMm);
    EXPECT_TRUE(Temporaries().empty());
    HWND pick = Window(u"２円交点");
    ASSERT_TRUE(Visible(pick));
    EXPECT_EQ(Text(pick, IDC_PLOT_PROMPT), u"円１の中心点を指示");

    // Touching circles: both crossings are the same point.
    TapPoint(1);
    TapPoint(2);
    Value(d, IDC_PLOT_VALUE1, u"40", true);
    Value(d, IDC_PLOT_VALUE2, u"60", true);
    ASSERT_TRUE(Mark());
    EXPECT_NEAR(Mark()->x, 40.0, kMm);
    EXPECT_NEAR(Mark()->y, 0.0, kMm);
    CheckRadioButton(d, IDC_PLOT_CROSS1, IDC_PLOT_CROSS2, IDC_PLOT_CROSS1);
    Click(d, IDC_PLOT_CROSS1);
    EXPECT_NEAR(Mark()->x, 40.0, kMm);
    EXPECT_NEAR(Mark()->y, 0.0, kMm);
}

} // namespace
} // namespace olza::plot::testing
