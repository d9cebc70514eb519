// The IP method by angle and distance, the one-sided method and the element method: what their
// screens add to the start and element input patterns.

#include "programs/routecalc/ipang_screens.h"
#include "programs/routecalc/kata_screens.h"
#include "programs/routecalc/tests/screen_fixture.h"
#include "programs/routecalc/yoso_screen.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"
#include "platform/user/controls/combobox.h"

namespace olza::routecalc {
namespace {

// Opens the start and element screens of three calculation methods on the fixture's route, enters
// data as a user would and compares both the screen and the stored records with what is expected.
// Run builds the given screen type on that shared route, so a test can read the records back after
// the screen is gone. Message boxes and follow-up screens are answered by handlers queued before
// the tap that raises them, in the order in which they appear. Choose and Chosen work the
// drop-down list that selects the element kind.
class MethodScreens : public ScreenTest {
protected:
    template <typename Screen>
    int Run(std::function<void(HWND)> script) {
        Screen screen(route);
        next_screen(std::move(script));
        return static_cast<int>(screen.DoModal());
    }
    // Chooses an item of a drop-down list as the stylus does.
    static void Choose(HWND s, int id, int index) {
        HWND combo = item(s, id);
        // CB_SETCURSEL changes the selection without notifying the parent, so CBN_SELCHANGE is
        // sent by hand. Without it the screen would not switch its fields to the new kind.
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessage(s, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        testkit::pump();
    }
    static int Chosen(HWND s, int id) {
        return static_cast<int>(SendMessage(item(s, id), CB_GETCURSEL, 0, 0));
    }
};

// --- IP method by angle and distance ---

TEST_F(MethodScreens, AngleStartNeedsCoordinatesOfBpOnlyAndBoundsItsDistance) {
    // The route starts with method 0 and pitch 20. The last check of the test shows that
    // registering the start data is what sets the method.
    NewRoute(0, 20);
    AddPoint(1, 0, 0);
    Run<IpAngStartDialog>([&](HWND s) {
        EXPECT_EQ(Text(s, IDC_TITLE), u"IP法設置(角度・距離)");
        Enter(s, IDC_BP_NO, u"1");
        // Registration stops at the first missing entry, so filling one field at a time walks
        // through the checks in order: direction first, then distance.
        Box box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"方向角(BP→1点目IP)を入力してください。");
        // Angles are typed as degrees, then minutes and seconds after the point: 30.1525 is
        // 30°15'25".
        Enter(s, IDC_DIRECTION, u"30.1525");
        box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"距離(BP→1点目IP)を入力してください。");
        Enter(s, IDC_DISTANCE, u"10000");
        EXPECT_EQ(Text(s, IDC_DISTANCE), u"") << "10000 is beyond the field";
        Enter(s, IDC_DISTANCE, u"9999.9999");
        EXPECT_EQ(Text(s, IDC_DISTANCE), u"9999.9999");
        Enter(s, IDC_EP_NO, u"77"); // no coordinates: EP is computed
        Enter(s, IDC_FIRST_STAKE, u"1001");
        save_screenshot("routecalc_ipang_start");
        // A complete start opens the element screen from within the next tap, so its script has to
        // be waiting already.
        next_screen([](HWND elem) { tap(item(elem, IDC_CMD2)); });
        Tap(s, IDC_CMD6);
    });
    records::RouteStartAng start{};
    ASSERT_EQ(route.GetStartAng(&start), 0);
    EXPECT_EQ(start.epNo, 77);
    // The angle is stored in the notation it was typed in. Converted to decimal degrees, 30°15'25"
    // would be about 30.2569.
    EXPECT_DOUBLE_EQ(start.bpDirection, 30.1525);
    EXPECT_DOUBLE_EQ(start.bpDistance, 9999.9999);
    EXPECT_EQ(route.GetHeader().method, records::kMethodIpAng);
}

TEST_F(MethodScreens, AngleIpsStoreIaAsEnteredAndAnEmptyIaStopsTheCalculation) {
    NewRoute(records::kMethodIpAng);
    AddPoint(1, 0, 0);
    Run<IpAngElemDialog>([&](HWND s) {
        // A null handle means that this screen has no such control at all, not that it is
        // disabled.
        EXPECT_FALSE(item(s, IDC_POINT_BUTTON)) << "the IP's coordinates are computed";
        Enter(s, IDC_POINT_NO, u"10");
        Enter(s, IDC_RADIUS, u"150");
        Box box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"IAを入力してください。");
        EXPECT_EQ(GetFocus(), item(s, IDC_IA));
        Enter(s, IDC_IA, u"45.3020");
        box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"距離を入力してください。");
        // The distance to the next IP takes five digits before the point, while the start screen's
        // distance already refuses 10000.
        Enter(s, IDC_NEXT_DIST, u"99999.9999");
        EXPECT_EQ(Text(s, IDC_NEXT_DIST), u"99999.9999");
        save_screenshot("routecalc_ipang_elem");
        Tap(s, IDC_CMD6);
        // The counter reads position/stored count. After the first registration one IP is stored
        // and the screen has moved on to the empty position 2.
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[2/1]");
        // A distance without IA is pending; its registration stops, and nothing is calculated.
        Enter(s, IDC_POINT_NO, u"11");
        Enter(s, IDC_NEXT_DIST, u"50");
        Box question, stop;
        // Two boxes come out of one tap, so both answers are queued in order: the question is
        // accepted, then the registration it starts stops on the missing IA.
        answer_box(IDC_TMB_OC_OK, &question);
        answer_box(IDC_TMB_OK, &stop);
        Tap(s, IDC_CMD4);
        EXPECT_EQ(question.text, u"表示中のIPデータを登録してから、計算を開始します。よろしいですか？");
        EXPECT_EQ(stop.text, u"IAを入力してください。");
    });
    IpRecord ip{};
    ASSERT_EQ(route.ReadIpAng(0, &ip), 0);
    EXPECT_DOUBLE_EQ(ip.ia, 45.3020);
    EXPECT_DOUBLE_EQ(ip.nextDistance, 99999.9999);
    EXPECT_EQ(ip.radius, 150);
    // One IP and no main points: the pending second IP was not stored, and the calculation did not
    // run.
    EXPECT_EQ(route.IpCount(), 1);
    EXPECT_EQ(route.MainPointCount(), 0);
}

// --- One-sided method ---

TEST_F(MethodScreens, OneSidedStartTakesHundredthsOfSeconds) {
    NewRoute(0, 20);
    AddPoint(1, 0, 0);
    Run<KataStartDialog>([&](HWND s) {
        Enter(s, IDC_BP_NO, u"1");
        Box box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"方向角(BP→1点目)を入力してください。");
        // Two more decimals than in the angle and distance method: 30.152535 is 30°15'25.35", and
        // the field keeps it in full.
        Enter(s, IDC_DIRECTION, u"30.152535");
        EXPECT_EQ(Text(s, IDC_DIRECTION), u"30.152535");
        save_screenshot("routecalc_kata_start");
        next_screen([](HWND elem) { tap(item(elem, IDC_CMD5)); });
        Tap(s, IDC_CMD6);
    });
    records::RouteStartKata start{};
    ASSERT_EQ(route.GetStartKata(&start), 0);
    EXPECT_DOUBLE_EQ(start.bpDirection, 30.152535);
}

// The angle fields round what is typed by the angle rounding setting, at each of its methods:
// cut off, half up, two down three up, round up.
TEST_F(MethodScreens, AngleFieldsRoundByEachAngleRoundingMethod) {
    struct Case {
        int method;
        const char16_t *whole, *hundredths; // 45°30'30.4" at 4 decimals; 30.152534" at 6
    };
    // The first input is 30.4 seconds rounded to whole seconds: methods 0 and 1 give 30, methods 2
    // and 3 give 31 because 4 is above the "two down" limit. The second is 25.345 seconds rounded
    // to hundredths: cutting gives 25.34, and the other three give 25.35.
    const Case cases[] = {{0, u"45.3030", u"30.152534"},
                          {1, u"45.3030", u"30.152535"},
                          {2, u"45.3031", u"30.152535"},
                          {3, u"45.3031", u"30.152535"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "AngHoho " << c.method);
        // The setting is written before either screen is built, so both screens of this pass work
        // under the same rounding method.
        SetIntJkn(u"AngHoho", c.method);
        NewRoute(0, 20);
        std::u16string direction, hundredths;
        Run<IpAngStartDialog>([&](HWND s) {
            Enter(s, IDC_DIRECTION, u"45.30304");
            // The text is read right after the entry with no button pressed, so the rounding
            // belongs to the field and not to the registration.
            direction = Text(s, IDC_DIRECTION);
            Tap(s, IDC_CMD1);
        });
        EXPECT_EQ(direction, c.whole);
        Run<KataStartDialog>([&](HWND s) {
            Enter(s, IDC_DIRECTION, u"30.1525345");
            hundredths = Text(s, IDC_DIRECTION);
            Tap(s, IDC_CMD1);
        });
        EXPECT_EQ(hundredths, c.hundredths);
    }
}

TEST_F(MethodScreens, OneSidedLayoutsFollowTheKindAndKeepTheValues) {
    NewRoute(records::kMethodKata);
    // A straight uses the middle field alone, an arc adds the first, and a clothoid uses all
    // three. The middle field is enabled for each kind and only changes its meaning, which is why
    // its label is in the table.
    struct Case {
        int kind;
        bool v1, v3;
        std::u16string label2;
    } cases[] = {{0, false, false, u"直線長"}, {1, true, false, u"円弧長"}, {2, true, true, u"ﾊﾟﾗﾒｰﾀ(A)"}};
    Run<KataElemDialog>([&](HWND s) {
        EXPECT_EQ(Chosen(s, IDC_KIND), 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            Choose(s, IDC_KIND, c.kind);
            EXPECT_EQ(Enabled(s, IDC_VALUE1), c.v1);
            EXPECT_TRUE(Enabled(s, IDC_VALUE2));
            EXPECT_EQ(Enabled(s, IDC_VALUE3), c.v3);
            EXPECT_EQ(Enabled(s, IDC_LABEL1), c.v1);
            EXPECT_EQ(Text(s, IDC_LABEL2), c.label2);
        }
        EXPECT_EQ(Text(s, IDC_LABEL1), u"開始半径");
        // The loop ended on kind 2, so all three fields are open here. Radii may be negative, as
        // the first and third values show.
        Enter(s, IDC_VALUE1, u"-300");
        Enter(s, IDC_VALUE2, u"120");
        Enter(s, IDC_VALUE3, u"-99999.9999");
        save_screenshot("routecalc_kata_elem_clothoid");
        Enter(s, IDC_POINT_NO, u"5");
        Tap(s, IDC_CMD6); // a clothoid
        // The next position keeps the kind with its fields enabled and empty.
        EXPECT_EQ(Chosen(s, IDC_KIND), 2);
        EXPECT_TRUE(Enabled(s, IDC_VALUE3));
        EXPECT_EQ(Text(s, IDC_VALUE1), u"");
        // Point 5 was registered without being added to the point store first, and the next
        // position proposes the number after it, 6.
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"6");
        // Switched to a straight: the values stay on screen and are stored as 0.
        Enter(s, IDC_VALUE1, u"200");
        Enter(s, IDC_VALUE2, u"120");
        Enter(s, IDC_VALUE3, u"300");
        Choose(s, IDC_KIND, 0);
        EXPECT_EQ(Text(s, IDC_VALUE1), u"200.0000");
        EXPECT_EQ(Text(s, IDC_VALUE3), u"300.0000");
        Tap(s, IDC_CMD6);
        // Shown again, a stored element asks only the plain question; a changed kind asks to register.
        Tap(s, IDC_CMD5);
        // Two registrations left the screen at position 3, so one step back shows the second of
        // two stored elements.
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[2/2]");
        // The question is cancelled so that the screen stays open for the second one.
        Box plain = TapForBox(s, IDC_CMD4, IDC_TMB_OC_CANCEL);
        EXPECT_EQ(plain.text, u"計算を開始します。よろしいですか？");
        // This change of kind is not registered. The record read back below still has kind 0.
        Choose(s, IDC_KIND, 1);
        Box first = TapForBox(s, IDC_CMD4, IDC_TMB_OC_CANCEL);
        EXPECT_EQ(first.text, u"表示中の主要点データを登録してから、計算を開始します。よろしいですか？");
    });
    KataElement a{}, b{};
    ASSERT_EQ(route.ReadKata(0, &a), 0);
    ASSERT_EQ(route.ReadKata(1, &b), 0);
    EXPECT_EQ(a.kind, 2);
    EXPECT_EQ(a.radius1, -300);
    EXPECT_EQ(a.lengthOrA, 120);
    EXPECT_EQ(a.radius2, -99999.9999);
    EXPECT_EQ(b.kind, 0);
    // The 200 and 300 were still on screen when the straight was registered, but a straight uses
    // the length alone, so both radii are written as 0.
    EXPECT_EQ(b.radius1, 0);
    EXPECT_EQ(b.lengthOrA, 120);
    EXPECT_EQ(b.radius2, 0);
}

// --- Element method ---

TEST_F(MethodScreens, ElementScreenConvertsStationsBothWays) {
    NewRoute(0, 20);
    AddPoint(1, 0, 0);
    AddPoint(2, 0, 100);
    Run<YosoElemDialog>([&](HWND s) {
        // The button's text names the mode now in use, and tapping it switches to the other mode.
        // The screen opens in added distance.
        EXPECT_EQ(Text(s, IDC_DIST_MODE), u"追加距離");
        EXPECT_TRUE(Visible(s, IDC_START_ADD));
        EXPECT_FALSE(Visible(s, IDC_STATION_NO));
        // Empty stays empty both ways.
        Tap(s, IDC_DIST_MODE);
        EXPECT_EQ(Text(s, IDC_DIST_MODE), u"ｽﾃｰｼｮﾝ");
        EXPECT_TRUE(Visible(s, IDC_PLUS));
        EXPECT_FALSE(Visible(s, IDC_START_ADD));
        EXPECT_EQ(Text(s, IDC_STATION_NO), u"");
        EXPECT_EQ(Text(s, IDC_PLUS), u"");
        Tap(s, IDC_DIST_MODE);
        EXPECT_EQ(Text(s, IDC_START_ADD), u"");
        // With pitch 20 the added distance splits into whole stations and a remainder: 245.5 = 12
        // × 20 + 5.5.
        Enter(s, IDC_START_ADD, u"245.5");
        Tap(s, IDC_DIST_MODE);
        EXPECT_EQ(Text(s, IDC_STATION_NO), u"12");
        EXPECT_EQ(Text(s, IDC_PLUS), u"5.5000");
        // The remainder stays below the pitch.
        Enter(s, IDC_PLUS, u"19.9999");
        EXPECT_EQ(Text(s, IDC_PLUS), u"19.9999");
        // An entry equal to the pitch is not taken, and the field shows 19.9999 as before. A
        // remainder of 20 would be station 13 with nothing over.
        Enter(s, IDC_PLUS, u"20");
        EXPECT_EQ(Text(s, IDC_PLUS), u"19.9999");
        // A station without remainder counts it as 0.
        Enter(s, IDC_PLUS, u"");
        Enter(s, IDC_POINT_NO, u"1");
        Tap(s, IDC_CMD6);
        save_screenshot("routecalc_yoso_elem_station");
        // Registering moved the screen to an empty position, so the conversion has nothing to
        // convert. The next tap restores station mode before stepping back to the stored point.
        Tap(s, IDC_DIST_MODE);
        EXPECT_EQ(Text(s, IDC_START_ADD), u"");
        Tap(s, IDC_DIST_MODE);
        Tap(s, IDC_CMD5);
        EXPECT_EQ(Text(s, IDC_STATION_NO), u"12") << "moving keeps the station mode";
        EXPECT_EQ(Text(s, IDC_PLUS), u"0.0000");
        Tap(s, IDC_DIST_MODE);
        EXPECT_EQ(Text(s, IDC_START_ADD), u"240.0000");
        // "追距計算" of the first point is 0.
        Tap(s, IDC_CALC_ADD);
        EXPECT_EQ(Text(s, IDC_START_ADD), u"0.0000");
    });
    MainPoint mp{};
    ASSERT_EQ(route.ReadMainPoint(0, &mp), 0);
    // The record holds 12 × 20 + 0 = 240. The 0 filled in by IDC_CALC_ADD afterwards was not
    // registered, so it stayed on the screen alone.
    EXPECT_EQ(mp.addDist, 240);
    EXPECT_EQ(route.GetHeader().method, records::kMethodElem);
}

// The station and its remainder at the smallest and the largest pitch: the remainder stays below
// the pitch and the added distance converts both ways.
TEST_F(MethodScreens, ElementStationsAtTheSmallestAndLargestPitch) {
    struct Case {
        int pitch;
        const char16_t *added, *station, *plus, *plusMax, *plusOver;
    };
    // At pitch 1, 245.5 is station 245 plus 0.5. At pitch 100, 12345.6789 is station 123 plus
    // 45.6789. With four decimals, the largest remainder is the pitch less 0.0001.
    const Case cases[] = {{1, u"245.5", u"245", u"0.5000", u"0.9999", u"1"},
                          {100, u"12345.6789", u"123", u"45.6789", u"99.9999", u"100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        NewRoute(0, c.pitch);
        Run<YosoElemDialog>([&](HWND s) {
            Enter(s, IDC_START_ADD, c.added);
            Tap(s, IDC_DIST_MODE);
            EXPECT_EQ(Text(s, IDC_STATION_NO), c.station);
            EXPECT_EQ(Text(s, IDC_PLUS), c.plus);
            Tap(s, IDC_DIST_MODE);
            // The expected text is the starting distance written with four decimals, so 245.5 must
            // come back as 245.5000 after going through station and remainder.
            EXPECT_EQ(Text(s, IDC_START_ADD), format(u"%.4f", std::stod(to_utf8(c.added))));
            Tap(s, IDC_DIST_MODE);
            Enter(s, IDC_PLUS, c.plusMax);
            EXPECT_EQ(Text(s, IDC_PLUS), c.plusMax);
            Enter(s, IDC_PLUS, c.plusOver);
            EXPECT_EQ(Text(s, IDC_PLUS), c.plusMax);
            Tap(s, IDC_CMD2);
        });
    }
}

TEST_F(MethodScreens, ElementKindsStoreOnlyTheValuesTheyUse) {
    NewRoute(0, 20);
    AddPoint(1, 0, 0);
    AddPoint(2, 0, 100);
    AddPoint(3, 0, 200);
    // Point 4 has a name but no coordinates. The element method needs them beforehand, so its
    // registration is refused.
    JZaAppendNoName(4, u"NOXY");
    Run<YosoElemDialog>([&](HWND s) {
        Enter(s, IDC_POINT_NO, u"4");
        Box box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"主要点座標が未登録です。");
        Enter(s, IDC_POINT_NO, u"1");
        // The checks run in a fixed order: coordinates of the point, added distance, then the
        // radius that the chosen kind needs.
        box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"追加距離を入力してください。");
        Enter(s, IDC_START_ADD, u"0");
        Choose(s, IDC_KIND, 1);
        EXPECT_TRUE(Enabled(s, IDC_VALUE1));
        EXPECT_FALSE(Enabled(s, IDC_VALUE2));
        EXPECT_FALSE(Enabled(s, IDC_VALUE3));
        box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"半径を入力してください。");
        Enter(s, IDC_VALUE1, u"-250");
        Tap(s, IDC_CMD6);
        Enter(s, IDC_POINT_NO, u"2");
        Enter(s, IDC_START_ADD, u"100");
        // Kind 3 takes no radius, so with the first field disabled the registration goes through
        // without asking for one.
        Choose(s, IDC_KIND, 3);
        EXPECT_FALSE(Enabled(s, IDC_VALUE1));
        Tap(s, IDC_CMD6);
        // "挿入" empties the number only.
        Tap(s, IDC_CMD5);
        const std::u16string name = Text(s, IDC_POINT_NAME);
        // IDC_CMD1 switches what the buttons do: before it, IDC_CMD5 steps back, and after it the
        // same button is "挿入". It is tapped again further down so that IDC_CMD6 registers.
        Tap(s, IDC_CMD1);
        Tap(s, IDC_CMD5);
        EXPECT_EQ(Text(s, IDC_POINT_NO), u"");
        EXPECT_EQ(Text(s, IDC_POINT_NAME), name);
        EXPECT_EQ(Text(s, IDC_START_ADD), u"");
        // The inserted element starts as a straight, not with the kind 3 of the element shown
        // before it.
        EXPECT_EQ(Chosen(s, IDC_KIND), 0);
        Tap(s, IDC_CMD1);
        box = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(box.text, u"主要点を指示してください。");
    });
    MainPoint arc{}, last{};
    ASSERT_EQ(route.ReadMainPoint(0, &arc), 0);
    ASSERT_EQ(route.ReadMainPoint(1, &last), 0);
    EXPECT_EQ(arc.kind, 1);
    EXPECT_EQ(arc.startRadius, -250);
    EXPECT_EQ(arc.paramA, 0);
    EXPECT_EQ(arc.endRadius, 0);
    EXPECT_EQ(last.kind, 3);
    EXPECT_EQ(last.startRadius + last.paramA + last.endRadius, 0);
    EXPECT_EQ(last.addDist, 100);
}

TEST_F(MethodScreens, ElementListFillsAtFiveHundredAndCalculationOnlyShowsTheFigure) {
    NewRoute(0, 20);
    AddPoint(1, 0, 0);
    // Fills the list to one below its maximum of 500, straight through the route and not by 499
    // passes of the screen. The same point number is used for each entry, as the list accepts
    // repeats.
    for (int i = 0; i < 499; ++i) {
        MainPoint mp{};
        mp.pointNo = 1;
        mp.addDist = i;
        ASSERT_EQ(route.PutMainPoint(i, mp), 0);
    }
    Run<YosoElemDialog>([&](HWND s) {
        // The search screen's "new" button jumps to the position after the last stored point, here
        // 500 with 499 stored.
        next_screen([](HWND search) { tap(item(search, IDC_SEARCH_NEW)); });
        Tap(s, IDC_CMD3);
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[500/499]");
        Enter(s, IDC_POINT_NO, u"1");
        Enter(s, IDC_START_ADD, u"600");
        const Box filled = TapForBox(s, IDC_CMD6);
        EXPECT_EQ(filled.text, u"最大主要点数まで登録しました。");
        EXPECT_EQ(Text(s, IDC_COUNTER), u"[501/500]");
        Tap(s, IDC_CMD5);
        Tap(s, IDC_CMD1);
        // After stepping back to a stored point and switching the buttons, IDC_CMD5 would insert.
        // It is disabled because the list is full.
        EXPECT_FALSE(Enabled(s, IDC_CMD5));
        Tap(s, IDC_CMD1);
        std::u16string figure;
        // Accepting the question leads to a second modal window, so the handler that reads its
        // title is queued behind the answer.
        answer_box(IDC_TMB_OC_OK);
        next_screen([&](HWND w) { figure = text_of(w); });
        Tap(s, IDC_CMD4);
        EXPECT_EQ(figure, u"確認図");
    });
    // The main points are this method's input, so the calculation adds none and the count stays at
    // 500.
    EXPECT_EQ(route.MainPointCount(), 500);
}

} // namespace
} // namespace olza::routecalc
