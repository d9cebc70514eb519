// The result screen on its own, from the test's resources: caption, lines and colour marks of
// each method (touching circles and an offset alone among them), the marker styles taken from
// the settings and given back, the registration on OK (named results, none, division series
// by the numbering settings and their limit, name input). Screenshots are saved.

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/marker_styles.h"
#include "programs/crosscalc/recalc_view.h"
#include "programs/crosscalc/result_dialog.h"
#include "programs/crosscalc/result_layout.h"
#include "programs/crosscalc/tests/program_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/full_screen_layout.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/listbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace olza::crosscalc {
namespace {

using namespace formkit::screen_test;
using testkit::text_of;

// A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is red.
constexpr COLORREF kGreen = 0x00FF00, kRed = 0x0000FF;
// The light green background of every screen: RGB(230, 255, 230).
constexpr COLORREF kScreenBackground = 0xE6FFE6;

// The result numbers and names keep the layout's defaults, which leaves them for the screen to
// fill in.
CalcRecord Offset(int a, int b, int forward, double distance, int left, double width) {
    OffsetPointRecord m;
    m.noA = a;
    m.noB = b;
    m.forward = static_cast<int16_t>(forward);
    m.distance = distance;
    m.left = static_cast<int16_t>(left);
    m.width = width;
    return CalcRecord::from(m);
}

CalcRecord Directions(int a, double dirA, int b, double dirB) {
    TwoDirectionRecord m;
    m.noA = a;
    m.dirA = dirA;
    m.noB = b;
    m.dirB = dirB;
    return CalcRecord::from(m);
}

// The colour the screen paints at the middle of a (hidden) control's place.
COLORREF MiddleOf(HWND screen, int id) {
    // Waiting paint messages have to be handled first, or GetPixel would read the picture from
    // before the drawing. A hidden control still has a rectangle, given in screen coordinates, so
    // its middle is converted to the client area before the pixel is read.
    testkit::pump();
    RECT r{};
    GetWindowRect(GetDlgItem(screen, id), &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(screen, &p);
    HDC dc = GetDC(screen);
    const COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(screen, dc);
    return c;
}

bool Shown(HWND screen, int id) {
    // IsWindowVisible also needs every parent to be visible, so this is meaningful only while the
    // screen itself is shown.
    return IsWindowVisible(GetDlgItem(screen, id)) != FALSE;
}

// Shared steps of the result tests: compute the outcome of a record as input for the screen, run
// the screen on it with a script, and press OK. The record is passed by reference, so a test reads
// the registered numbers and names from it afterwards.
class CrossResult : public CalcScreenTest {
protected:
    // The record computed from its looked-up input points.
    static Outcome Compute(const CalcRecord& record) {
        // The view tells which of the four input fields are point numbers. Only those are looked
        // up, and each point keeps the index of its field in p, which Recompute receives. The
        // checks are EXPECT and not ASSERT because a fatal assertion cannot be used in a function
        // that returns a value.
        MethodView view;
        EXPECT_TRUE(ViewOf(record, &view));
        XY p[4];
        for (int i = 0; i < 4; ++i) {
            std::u16string name;
            if (view.fields[i].kind == FieldKind::Point) {
                EXPECT_EQ(LookupPoint(view.fields[i].number, &name, &p[i].x, &p[i].y), 0);
            }
        }
        Outcome out;
        EXPECT_EQ(Recompute(ReadRounding(), record, p, &out), 0);
        return out;
    }

    // Runs the screen on the record; its result.
    int Show(CalcRecord& record, std::function<void(HWND)> script) {
        // Computed before the screen is built, from the points as they are stored at that moment,
        // so a test that changes a point must do so before calling Show.
        const Outcome outcome = Compute(record);
        CalcResultDialog screen(nullptr, record, outcome, settings);
        return with_screen([&] { return static_cast<int>(screen.DoModal()); }, std::move(script));
    }

    static void Ok(HWND screen) {
        // SendMessage returns only after the screen has handled the command, so a message box
        // opened by OK would hold the script here. Its answer must be arranged beforehand. The
        // pump then handles what was posted meanwhile.
        SendMessage(screen, WM_COMMAND, IDOK, 0);
        testkit::pump();
    }
};

TEST_F(CrossResult, EachMethodShowsItsCaptionLinesAndMarks) {
    // One screen to check. A null xy1 skips that check, a null label2 means that the whole second
    // line must be hidden, and an empty mark means that the plain background must show in its
    // place.
    struct Case {
        const char* shot;
        CalcRecord record;
        const char16_t* caption;
        const char16_t* label1;
        const char16_t* xy1;
        const char16_t* label2; // nullptr: line 2 hidden
        std::optional<COLORREF> mark1, mark2;
    };
    const Case cases[] = {
        {"crosscalc_result_four_points", FourPoints(1, 2, 3, 4, 0, u""), u"４点交点", u"交点",
         u"X=4.0000 Y=0.0000", nullptr, kRed, std::nullopt},
        {"crosscalc_result_two_circles", TwoCircles(1, 5, 2, 5, 0, u"", 0, u""), u"２円交点", u"交点１",
         u"X=4.0000 Y=3.0000", u"交点２", kGreen, kRed},
        {"crosscalc_result_touching_circles", TwoCircles(1, 4, 2, 4, 0, u"", 0, u""), u"２円交点", u"交点",
         u"X=4.0000 Y=0.0000", nullptr, kGreen, std::nullopt},
        {"crosscalc_result_offset", Offset(1, 2, 1, 3, 1, 2), u"垂直移動点", u"中間点", u"X=3.0000 Y=0.0000",
         u"移動点", kGreen, kRed},
        {"crosscalc_result_offset_only", Offset(1, 2, 1, 0, 1, 2), u"垂直移動点", u"移動点",
         u"X=0.0000 Y=-2.0000", nullptr, kRed, std::nullopt},
        {"crosscalc_result_two_directions", Directions(1, 45, 2, 135), u"２点２方向", u"交点",
         u"X=4.0000 Y=4.0000", nullptr, kRed, std::nullopt},
        {"crosscalc_result_division", Division(1, 2, 4, 0, u""), u"線のＮ等分", u"登録開始", nullptr, nullptr,
         std::nullopt, std::nullopt},
        {"crosscalc_result_circle_line", CircleAndLine(1, 5, 3, 4, 0, u"", 0, u""), u"円と直線", u"交点１",
         u"X=4.0000 Y=3.0000", u"交点２", kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // Show needs a record it may change, and the table is constant.
        CalcRecord record = c.record;
        Show(record, [&](HWND s) {
            EXPECT_EQ(text_of(s), c.caption);
            EXPECT_EQ(text_of(item(s, IDC_RESULT_LABEL1)), c.label1);
            if (c.xy1) {
                EXPECT_EQ(text_of(item(s, IDC_RESULT_XY1)), c.xy1);
            }
            EXPECT_EQ(Shown(s, IDC_RESULT_LABEL2), c.label2 != nullptr);
            EXPECT_EQ(Shown(s, IDC_RESULT_NO2), c.label2 != nullptr);
            EXPECT_EQ(Shown(s, IDC_RESULT_XY2), c.label2 != nullptr);
            if (c.label2) {
                EXPECT_EQ(text_of(item(s, IDC_RESULT_LABEL2)), c.label2);
            }
            // Division points have no marks; their "～" and list cover the places.
            if (record.method() != kDivideLine) {
                const COLORREF background = kScreenBackground;
                // A missing mark is checked as well: the pixel must then have the background
                // colour.
                EXPECT_EQ(MiddleOf(s, IDC_RESULT_MARK1), c.mark1.value_or(background));
                EXPECT_EQ(MiddleOf(s, IDC_RESULT_MARK2), c.mark2.value_or(background));
            }
            testkit::save_screenshot(c.shot);
        });
    }
}

TEST_F(CrossResult, DivisionPointsAreListedUnderTheirStartLine) {
    CalcRecord record = Division(1, 2, 4, 0, u"");
    Show(record, [](HWND s) {
        EXPECT_FALSE(Shown(s, IDC_RESULT_XY1));
        EXPECT_TRUE(Shown(s, IDC_RESULT_MARK1));
        EXPECT_EQ(text_of(item(s, IDC_RESULT_MARK1)), u"～");
        HWND list = item(s, IDC_RESULT_LIST);
        ASSERT_TRUE(IsWindowVisible(list));
        // Four parts have three inner points, at X = 2, 4 and 6; the two ends are not listed.
        // Index 2 is therefore the last one, X=6.
        ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
        WCHAR line[64] = {};
        SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(line));
        EXPECT_EQ(std::u16string(line), u"X=6.0000 Y=0.0000");
    });
}

TEST_F(CrossResult, MarkerStylesComeFromTheSettingsAndGoBack) {
    // Read before the screen opens, because the styles are shared state that the screen replaces
    // while it is open. The copy serves twice: for the element the screen must leave alone, and
    // for the comparison after closing.
    KindStyle before[3];
    for (int i = 0; i < 3; ++i)
        KakWin_GetPntHan(kMarkerKinds[i].kind, before[i].data());
    CalcRecord record = TwoCircles(1, 5, 2, 5, 0, u"", 0, u"");
    EXPECT_EQ(Show(record,
                   [&](HWND s) {
                       // Element 1 is expected to stay as it was; the other five are set by the
                       // screen.
                       const KindStyle expected[3] = {{10, before[0][1], 0xFF0000, 8, 12, 1},
                                                      {8, before[1][1], 0x00FF00, 8, 0, 1},
                                                      {8, before[2][1], 0x0000FF, 8, 0, 1}};
                       for (int i = 0; i < 3; ++i) {
                           KindStyle now{};
                           KakWin_GetPntHan(kMarkerKinds[i].kind, now.data());
                           EXPECT_EQ(now, expected[i]) << i;
                       }
                       Ok(s);
                   }),
              IDOK);
    // The setting holds elements 2 to 5 of a style as decimal text, the colour first: 0xFF0000 is
    // 16711680, 0x00FF00 is 65280 and 0x0000FF is 255. Elements 0 and 1 are not part of it.
    const char16_t* written[3] = {u"16711680 8 12 1", u"65280 8 0 1", u"255 8 0 1"};
    for (int i = 0; i < 3; ++i) {
        WCHAR text[260] = {};
        EXPECT_EQ(GetAppJkn(kProgramNo, kMarkerKinds[i].key, text), 0);
        EXPECT_EQ(std::u16string(text), written[i]);
        KindStyle now{};
        KakWin_GetPntHan(kMarkerKinds[i].kind, now.data());
        EXPECT_EQ(now, before[i]) << "another user sees its old style again";
    }
    // A colour changed while the screen is open is kept for the next time.
    Show(record, [](HWND s) {
        KindStyle green{};
        KakWin_GetPntHan(kGreenKind, green.data());
        // Element 2 is the colour. The change is made in the shared style, not in the settings, so
        // the next Show can only see it if closing with OK wrote it back.
        green[2] = 0x123456;
        KakWin_ChgPntHan(kGreenKind, green.data());
        Ok(s);
    });
    Show(record, [](HWND) {
        KindStyle green{};
        KakWin_GetPntHan(kGreenKind, green.data());
        EXPECT_EQ(green[2], 0x123456);
    });
    // A setting that is not four numbers counts as missing.
    SetAppJkn(kProgramNo, u"RedMrk", u"255 8 zero 1");
    // The third value is not a number, and the result is the complete set of defaults, not a
    // mixture with the values that could be read.
    EXPECT_EQ(ReadMarkerSetting(kMarkerKinds[2]), kMarkerKinds[2].defaults);
}

TEST_F(CrossResult, OkRegistersTheNamedResultsOrNone) {
    CalcRecord record = TwoCircles(1, 5, 2, 5, 0, u"", 0, u"");
    // The first pair belongs to the upper point (4, 3) and the second to (4, -3). ASSERT is used
    // because the rest of the test works on the record that this run filled.
    ASSERT_EQ(Show(record,
                   [](HWND s) {
                       type_into(item(s, IDC_RESULT_NO1), u"101");
                       type_into(item(s, IDC_RESULT_NAME1), u"K1");
                       type_into(item(s, IDC_RESULT_NO2), u"102");
                       type_into(item(s, IDC_RESULT_NAME2), u"K2");
                       Ok(s);
                   }),
              IDOK);
    const auto m = record.as<TwoCircleRecord>();
    EXPECT_EQ(m.resultNo1, 101);
    EXPECT_EQ(std::u16string(m.resultName1), u"K1");
    EXPECT_EQ(m.resultNo2, 102);
    EXPECT_EQ(std::u16string(m.resultName2), u"K2");
    EXPECT_TRUE(At(101, 4, 3));
    EXPECT_TRUE(At(102, 4, -3));
    // Opened again on the stored slots, both pairs show them; emptied, nothing is registered.
    Point(101, u"K1", 0, 0);
    ASSERT_EQ(Show(record,
                   [](HWND s) {
                       EXPECT_EQ(text_of(item(s, IDC_RESULT_NO1)), u"101");
                       EXPECT_EQ(text_of(item(s, IDC_RESULT_NAME2)), u"K2");
                       // Number and name are both emptied in each pair; the record must then hold
                       // 0 for both results.
                       for (int id : {IDC_RESULT_NO1, IDC_RESULT_NAME1, IDC_RESULT_NO2, IDC_RESULT_NAME2})
                           type_into(item(s, id), u"");
                       Ok(s);
                   }),
              IDOK);
    EXPECT_EQ(record.as<TwoCircleRecord>().resultNo1, 0);
    EXPECT_EQ(record.as<TwoCircleRecord>().resultNo2, 0);
    EXPECT_TRUE(At(101, 0, 0)) << "nothing registered";
    // The offset alone goes into the record's second slot.
    CalcRecord offset = Offset(1, 2, 1, 0, 1, 2);
    ASSERT_EQ(Show(offset,
                   [](HWND s) {
                       type_into(item(s, IDC_RESULT_NO1), u"120");
                       Ok(s);
                   }),
              IDOK);
    EXPECT_EQ(offset.as<OffsetPointRecord>().resultNo1, 0);
    EXPECT_EQ(offset.as<OffsetPointRecord>().resultNo2, 120);
    EXPECT_TRUE(At(120, 0, -2));
}

TEST_F(CrossResult, DivisionPointsAreNumberedByTheSettingsWithinTheLimit) {
    // The settings, the first number typed in, and the numbers the four points must get. A noCount
    // of 1 counts downwards.
    struct Case {
        int noMov, noCount, first;
        std::vector<int> numbers; // empty: refused
    };
    // Five parts give four points. From 99998 the series would run past 99999, and from 3
    // downwards it would reach 0, so both are refused as a whole, although their first numbers
    // would fit.
    const Case cases[] = {
        {1, 0, 10, {10, 11, 12, 13}},
        {1, 1, 10, {10, 9, 8, 7}},
        {0, 0, 10, {10, 11, 12, 13}}, // a step of 0 counts as 1
        {1, 0, 99998, {}},
        {1, 1, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        SCOPED_TRACE(c.noCount);
        // Removes what an earlier case registered, so that each case meets free numbers. n runs
        // from 1 to 20 and then takes 99990, after which the loop ends. Numbers 1 to 4 are kept,
        // because the division needs its input points.
        for (int n = 1; n < 100000; n = n < 20 ? n + 1 : n + 99970)
            if (int r = JZaSearchNo(n); r >= 0 && n > 4)
                JZaDelete(r);
        SetIntJkn(u"NoMov", c.noMov);
        SetIntJkn(u"NoCount", c.noCount);
        CalcRecord record = Division(1, 2, 5, 0, u"");
        Box limit;
        const int result = Show(record, [&](HWND s) {
            type_into(item(s, IDC_RESULT_NO1), from_utf8(std::to_string(c.first)));
            type_into(item(s, IDC_RESULT_NAME1), u"P1");
            // Arranged before OK is sent, since the message box opens while that call is still
            // running.
            if (c.numbers.empty())
                answer_box(IDC_TMB_OK, &limit);
            Ok(s);
        });
        if (c.numbers.empty()) {
            // The refusal must not end the screen with IDOK. The checks below it cover the message
            // and the numbers; what follows the continue applies to accepted series only.
            EXPECT_NE(result, IDOK);
            EXPECT_EQ(limit.text, u"点番号が制限を超える為、登録できません。入力を確認してください。");
            EXPECT_EQ(limit.caption, u"入力エラー");
            EXPECT_LT(JZaSearchNo(c.first == 3 ? 2 : 99999), c.first == 3 ? 2 : 0) << "nothing registered";
            continue;
        }
        ASSERT_EQ(result, IDOK);
        // The record stores only the first number. The others follow from it and the numbering
        // settings.
        EXPECT_EQ(record.as<DivideLineRecord>().firstNo, c.first);
        // The line is 8 long, so five parts are 1.6 each. The positions always run from point 1 to
        // point 2; only the numbers change direction.
        const double xs[4] = {1.6, 3.2, 4.8, 6.4};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(At(c.numbers[i], xs[i], 0)) << c.numbers[i];
        EXPECT_EQ(Name(c.numbers[0]), u"P1");
        // The number at the end of the name moves with the point number: P1 is followed by P2 when
        // counting up and by P0 when counting down.
        EXPECT_EQ(Name(c.numbers[1]), c.noCount ? u"P0" : u"P2"); // names count as numbers do
    }
}

TEST_F(CrossResult, InNameInputANameAloneTakesItsPointsNumberOrTheNextFree) {
    SetIntJkn(u"InpHoho", 1);
    // The mode is set both in the stored setting and in the settings object that Show hands to the
    // screen.
    settings.inpHoho = 1;
    // With NAN as its X, the point can match (4, 3) below only if OK has written the computed
    // coordinates to it.
    Point(50, u"KNOWN", NAN, 0);
    // Asked after point 50 exists and before the screen opens, because registering FRESH uses this
    // number up.
    const int next = JZaNewNo();
    CalcRecord record = TwoCircles(1, 5, 2, 5, 0, u"", 0, u"");
    ASSERT_EQ(Show(record,
                   [](HWND s) {
                       type_into(item(s, IDC_RESULT_NAME1), u"KNOWN");
                       type_into(item(s, IDC_RESULT_NAME2), u"FRESH");
                       Ok(s);
                   }),
              IDOK);
    const auto m = record.as<TwoCircleRecord>();
    // No number was typed in. A known name leads to the number of its point, which is then
    // overwritten, and an unknown one gets the free number.
    EXPECT_EQ(m.resultNo1, 50);
    EXPECT_EQ(m.resultNo2, next);
    EXPECT_TRUE(At(50, 4, 3));
    EXPECT_TRUE(At(next, 4, -3));
    EXPECT_EQ(Name(next), u"FRESH");
}

// The result screen is shown maximised: its rows and its figure are spread over the screen above
// the instrument status bar.
TEST(CrossResultLayout, TheResultUsesTheScreen) {
    // GetModuleHandle(nullptr) is the test program itself, so the layout is read from the
    // resources linked into it. No points or settings are needed, hence a plain TEST without the
    // fixture.
    expect_spread_over_the_screen(GetModuleHandle(nullptr), IDD_RESULT);
}

} // namespace
} // namespace olza::crosscalc
