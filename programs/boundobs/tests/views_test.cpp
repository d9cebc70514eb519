// The result, search and figure screens opened on their own over sides stored in the test.

#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/conditions_screen.h"
#include "programs/boundobs/figure_dialog.h"
#include "programs/boundobs/result_dialog.h"
#include "programs/boundobs/search_dialog.h"

#include "common/records/vertical_zero.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace olza::boundobs {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

// Opens the result, search, figure and conditions dialogs directly, without the program around
// them, over a work record and a small point list built in SetUp. Each test runs a dialog modally
// through with_screen, whose script inspects and operates the controls while the dialog is up; the
// dialog's return value and the shared work object show the outcome. An accepted dialog answers 1
// and a cancelled one 2. Checks that need the controls belong inside the script, since the
// controls are gone when the modal call returns.
class BoundViews : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        // The work object comes from BoundWork::Get() and is not built here, so its callback is
        // set for the test and cleared again in TearDown.
        w.onWriteError = [] {};
        w.Load(records::kBoundProgram, u"境界点間観測", 0);
        w.partName = u"BND";
        ASSERT_EQ(w.EnsureRecord(), 0);
        // The names are out of numeric order on purpose: a plain text sort would put P-10 before
        // P-2, which the search test can then tell apart. Numbers 1-2 and 2-3 are 20 m apart.
        for (auto [no, name, x, y] : {std::tuple{1, u"P-2", 0.0, 0.0}, std::tuple{2, u"P-10", 0.0, 20.0},
                                      std::tuple{3, u"P-3", 20.0, 20.0}}) {
            const int i = JZaAppendNoName(no, name);
            ASSERT_GE(i, 0);
            ASSERT_EQ(JZaPutXY(i, x, y), 0);
        }
    }
    void TearDown() override {
        w.onWriteError = nullptr;
        ScreenTest::TearDown();
    }
    // A level sighting under zenith zero: at 90 degrees the slope distance is also the horizontal
    // one, so d is directly the observed length. Both readings get the same value.
    static records::SideRecord Direct(int a, int b, double d) {
        records::SideRecord s;
        s.method = records::kSideDirect;
        s.pointA = a;
        s.pointB = b;
        s.obs1 = {0.0, 90.0, d, d};
        return s;
    }

    BoundWork& w = BoundWork::Get();
};

TEST_F(BoundViews, ResultShowsTheJudgementAndAnswersOkOrCancel) {
    const Reduction plain{records::BoundConditions{}, false};
    // The coordinates give 20.000 m, so 20.030 m is 30 mm too long, beyond the tolerance of 10 mm,
    // and the verdict is NG. An NG side can still be accepted with OK.
    SideResultDialog shifted(Direct(1, 2, 20.030), plain);
    const int ok = with_screen(
        [&] { return int(shifted.DoModal()); },
        [](HWND screen) {
            EXPECT_EQ(text_of(GetDlgItem(screen, IDC_BOUND_VERDICT)), u"ＮＧ");
            EXPECT_NE(text_of(GetDlgItem(screen, IDC_BOUND_OBSERVED)).find(u"20.030"), std::u16string::npos);
            EXPECT_NE(text_of(GetDlgItem(screen, IDC_BOUND_COMPUTED)).find(u"20.000"), std::u16string::npos);
            EXPECT_NE(text_of(GetDlgItem(screen, IDC_BOUND_DIFFERENCE)).find(u"30"), std::u16string::npos);
            EXPECT_NE(text_of(GetDlgItem(screen, IDC_BOUND_TOLERANCE)).find(u"10"), std::u16string::npos);
            save_screenshot("boundobs_result_ng");
            tap_caption_ok(screen);
        });
    EXPECT_EQ(ok, 1);
    // Point 9 is not in the list, so there is no computed length to compare with and no verdict of
    // good or bad. The dialog still opens and shows the observation.
    SideResultDialog unlisted(Direct(1, 9, 12.345), plain);
    const int cancel =
        with_screen([&] { return int(unlisted.DoModal()); },
                    [](HWND screen) {
                        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_BOUND_VERDICT)), u"座標なし");
                        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_BOUND_COMPUTED)), u"--------");
                        SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
                    });
    EXPECT_EQ(cancel, 2);
}

TEST_F(BoundViews, ResultUnderAnotherVerticalZeroIsRefused) {
    struct Case {
        uint8_t noted;
        bool horizonZero;
        double va;               // of the level sighting
        const char16_t* refusal; // empty: judged
    };
    // The first two cases have a noted setting that contradicts the current one, in both
    // directions. A mixed record is refused although its angle would fit the current setting. The
    // last two are judged: one because the settings agree, the other because without a note there
    // is nothing to compare.
    const Case cases[] = {
        {records::kVerticalZeroZenith, true, 90.0,
         u"観測時の鉛直角設定（天頂０度）が現在の設定（水平０度）と異なります。鉛直角設定を戻してから再計算"
         u"してください。"},
        {records::kVerticalZeroHorizon, false, 0.0,
         u"観測時の鉛直角設定（水平０度）が現在の設定（天頂０度）と異なります。鉛直角設定を戻してから再計算"
         u"してください。"},
        {records::kVerticalZeroMixed, false, 90.0,
         u"鉛直角設定を変えながら観測したデータです。再計算できません。"},
        {records::kVerticalZeroZenith, false, 90.0, u""},
        {records::kVerticalZeroUnnoted, true, 0.0, u""}, // stored before the note: as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.noted) << " under horizon zero " << c.horizonZero);
        records::SideRecord side = Direct(1, 2, 20.0);
        side.verticalZero = c.noted;
        // Each case gives the level sighting in its own setting, 90 under zenith zero and 0 under
        // horizon zero, so the judged cases both come to the full 20 m and the verdict OK.
        side.obs1.va = c.va;
        SideResultDialog result(side, Reduction{records::BoundConditions{}, c.horizonZero});
        if (*c.refusal != 0) {
            Box seen;
            // A refusal shows a message box in place of the dialog's screen, so only the box is
            // answered; the judged cases below go through with_screen.
            answer_box(IDC_TMB_OK, &seen);
            EXPECT_EQ(int(result.DoModal()), 2) << "not accepted: nothing stored";
            testkit::forget_pending_answers();
            EXPECT_EQ(seen.text, c.refusal);
            // An empty verdict shows that no judgement was made, not merely that none was
            // displayed.
            EXPECT_EQ(result.judgement().verdict, u"");
            continue;
        }
        std::u16string verdict;
        EXPECT_EQ(with_screen([&] { return int(result.DoModal()); },
                              [&](HWND screen) {
                                  verdict = text_of(GetDlgItem(screen, IDC_BOUND_VERDICT));
                                  tap_caption_ok(screen);
                              }),
                  1);
        EXPECT_EQ(verdict, u"ＯＫ");
    }
}

TEST_F(BoundViews, SearchChoosesBySeqWhateverTheOrder) {
    // SaveSide takes a position counted from 0 and returns the resulting number of sides, hence 0
    // and 1, 1 and 2, 2 and 3.
    ASSERT_EQ(w.SaveSide(0, Direct(1, 2, 20.0)), 1);
    records::SideRecord tape;
    tape.method = records::kSideTape;
    tape.pointA = 2;
    tape.pointB = 3;
    ASSERT_EQ(w.SaveSide(1, tape), 2);
    ASSERT_EQ(w.SaveSide(2, Direct(3, 1, 28.28)), 3);
    // The index works both ways: it chooses the row selected at opening, here the second, and
    // receives the chosen side on OK. It counts from 0 while the screen counts from 1.
    int index = 1;
    SideSearchDialog search(w, &index);
    const int answer =
        with_screen([&] { return int(search.DoModal()); },
                    [](HWND screen) {
                        HWND list = GetDlgItem(screen, IDC_BOUND_SEARCH_LIST);
                        ASSERT_EQ(row_count(list), 3);
                        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_BOUND_SEARCH_POSITION)), u"  2/  3");
                        // The numbers are padded with spaces to a fixed width, so the comparison
                        // includes the leading blanks.
                        EXPECT_EQ(cell(list, 0, 0), u"  1");
                        EXPECT_EQ(cell(list, 0, 1), u"    1");
                        EXPECT_EQ(cell(list, 0, 2).substr(0, 3), u"P-2");
                        EXPECT_EQ(cell(list, 1, 5), u"テープ　");
                        EXPECT_EQ(cell(list, 2, 5), u"直接観測");
                        // A's names: P-2 before P-10, whatever the padding; Seq twice: descending.
                        tap_header(list, 2);
                        EXPECT_EQ(cell(list, 0, 2).substr(0, 3), u"P-2");
                        EXPECT_EQ(cell(list, 1, 2).substr(0, 3), u"P-3");
                        EXPECT_EQ(cell(list, 2, 2).substr(0, 4), u"P-10");
                        tap_header(list, 0);
                        tap_header(list, 0);
                        EXPECT_EQ(cell(list, 0, 0), u"  3");
                        save_screenshot("boundobs_search");
                        // The top row now holds side 3. The position must read 3 and the returned
                        // index must be 2, the side's place in the record, where the row number
                        // would give 0.
                        tap_row(list, 0);
                        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_BOUND_SEARCH_POSITION)), u"  3/  3");
                        tap_caption_ok(screen);
                    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(index, 2);
}

TEST_F(BoundViews, SearchWithoutASelectionSaysSo) {
    ASSERT_EQ(w.SaveSide(0, Direct(1, 2, 20.0)), 1);
    int index = 5; // no such row: nothing selected
    SideSearchDialog search(w, &index);
    Box seen;
    with_screen([&] { return int(search.DoModal()); },
                [&](HWND screen) {
                    answer_box(IDC_TMB_OK, &seen);
                    tap_caption_ok(screen);
                    // OK with nothing selected must leave the dialog open, so that a row can still
                    // be chosen.
                    EXPECT_TRUE(IsWindow(screen));
                });
    EXPECT_EQ(seen.text, u"データを選択してください。");
    EXPECT_EQ(seen.caption, u"選択エラー");
}

TEST_F(BoundViews, FigureDrawsEverySideOnItsFirstTick) {
    ASSERT_EQ(w.SaveSide(0, Direct(1, 2, 20.0)), 1);
    ASSERT_EQ(w.SaveSide(1, Direct(2, 7, 5.0)), 2); // 7 is not listed: left out, and said so
    SideFigureDialog figure(w);
    Box seen;
    with_screen([&] { return int(figure.DoModal()); },
                [&seen](HWND screen) {
                    double x = -1, y = -1;
                    // Points reach the drawing on a timer tick, so a query directly after opening
                    // has to fail. This makes the successful query further down meaningful.
                    EXPECT_EQ(KakWin_GetPntCrd(2, &x, &y), -1) << "nothing before the timer";
                    // The message about missing coordinates comes up during the tick itself, so
                    // its answer is armed before the clock is advanced.
                    answer_box(IDC_TMB_OK, &seen);
                    testkit::advance(60);
                    ASSERT_EQ(KakWin_GetPntCrd(2, &x, &y), 0);
                    EXPECT_EQ(y, 20.0);
                    // Point 7 has no coordinates. Drawing it anyway would put a false point at the
                    // origin, which is also the place of point 1.
                    EXPECT_EQ(KakWin_GetPntCrd(7, &x, &y), -1) << "not drawn at 0, 0";
                    save_screenshot("boundobs_figure");
                    SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
                });
    EXPECT_EQ(seen.text, u"座標のない点（1点）は確認図に表示していません。");
    EXPECT_EQ(seen.caption, u"確認");
}

// The conditions screen is modeless in the program; here it runs in a modal loop of its own so
// that keys reach its fields as the host's loop hands them over.
class ConditionsScreen : public BoundViews {
protected:
    // Builds the dialog with two callbacks that count acceptances and endings, and runs the script
    // while it is open. Item and Shown work through the window handle stored here, so they are
    // meant for use inside the script.
    void Run(std::function<void()> script) {
        BoundConditionsDialog screen(
            w, [this] { ++accepted; }, [this] { ++ended; });
        with_screen([&] { return int(screen.DoModal()); },
                    [&](HWND s) {
                        m_hwnd = s;
                        script();
                    });
    }
    HWND Item(int id) const { return GetDlgItem(m_hwnd, id); }
    bool Shown(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
    // The tabs marked as the current page.
    std::vector<int> Highlighted() const {
        std::vector<int> marked;
        for (int i = 0; i < 3; ++i) {
            TCITEM t{};
            t.mask = TCIF_STATE;
            // TCM_GETITEM reports only the state bits named in this mask, so without it the
            // highlight would not come back.
            t.dwStateMask = TCIS_HIGHLIGHTED;
            SendMessage(Item(IDC_BOUND_TAB), TCM_GETITEM, WPARAM(i), LPARAM(&t));
            if ((t.dwState & TCIS_HIGHLIGHTED) != 0)
                marked.push_back(i);
        }
        return marked;
    }

    HWND m_hwnd = nullptr;
    int accepted = 0, ended = 0;
};

// Each page, chosen by a tap on its tab, shows its labels, fields and buttons whole: the
// precision page's "許容範囲 S/" keeps its "S/" beside the divisor.
TEST_F(ConditionsScreen, EveryPageReadsWhole) {
    w.Load(records::kBoundProgram, u"境界点間観測", 0);
    Run([&] {
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(page);
            // The tab is tapped in the middle of the rectangle the control reports, so the test
            // follows the layout and uses the same path as a finger would.
            RECT tab{};
            SendMessage(Item(IDC_BOUND_TAB), TCM_GETITEMRECT, WPARAM(page), LPARAM(&tab));
            tap_client(Item(IDC_BOUND_TAB), POINT{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
            EXPECT_EQ(Highlighted(), (std::vector<int>{page}));
            testkit::expect_reads_whole(m_hwnd);
            save_screenshot("boundobs_conditions_page" + std::to_string(page + 1));
        }
        tap(Item(IDC_BOUND_END));
    });
}

TEST_F(ConditionsScreen, EnterMovesOnAcceptChecksInOrderWithTheirPage) {
    // SetUp has already made a work record. Loading number 0 sets the work object back to having
    // none, which is what lets the later check show that the acceptance made one.
    w.Load(records::kBoundProgram, u"境界点間観測", 0);
    Run([&] {
        EXPECT_TRUE(Shown(IDC_BOUND_MEAN_ELEVATION));
        EXPECT_FALSE(Shown(IDC_BOUND_DIVISOR));
        EXPECT_FALSE(Shown(IDC_BOUND_FLAT));
        EXPECT_EQ(text_of(Item(IDC_BOUND_LABEL2)), u"縮尺係数");
        EXPECT_EQ(Highlighted(), (std::vector<int>{0}));
        save_screenshot("boundobs_conditions");
        // Enter in the scale factor: page 1, focus on n.
        type_into(Item(IDC_BOUND_SCALE), u"1.000000");
        testkit::press(VK_RETURN);
        testkit::pump();
        EXPECT_TRUE(Shown(IDC_BOUND_DIVISOR));
        EXPECT_TRUE(Shown(IDC_BOUND_FLAT));
        EXPECT_EQ(GetFocus(), Item(IDC_BOUND_DIVISOR));
        EXPECT_EQ(text_of(Item(IDC_BOUND_LABEL1)), u"許容範囲 S/");
        EXPECT_EQ(Highlighted(), (std::vector<int>{1})) << "only the page's tab is marked";
        // The terrain buttons are presets for the precision page: this one brings the divisor to
        // 1000 and the fixed length to 20.
        tap(Item(IDC_BOUND_HILLY));
        EXPECT_EQ(text_of(Item(IDC_BOUND_DIVISOR)), u"1000");
        EXPECT_EQ(text_of(Item(IDC_BOUND_FIXED)), u"20");

        // Empty fields reported in order, each on its page.
        const struct {
            // Each entry has the field to empty, its message, a second control of the same page
            // that proves the page was switched, and the value that repairs the field.
            int field;
            const char16_t* message;
            int shownWith;
            const char16_t* value;
        } checks[] = {{IDC_BOUND_MEAN_ELEVATION, u"平均標高を入力してください", IDC_BOUND_SCALE, u"0"},
                      {IDC_BOUND_DIVISOR, u"精度を入力してください", IDC_BOUND_FIXED, u"1000"},
                      {IDC_BOUND_CORRECTION, u"定数補正値を入力してください", IDC_BOUND_EXPANSION, u"0"}};
        // All three are emptied before the first attempt, so each message shows which gap the
        // check finds first. The order follows the pages, one field on each.
        for (const auto& c : checks) {
            focus(Item(c.field));
            SetWindowText(Item(c.field), u"");
        }
        for (const auto& c : checks) {
            Box seen;
            answer_box(IDC_TMB_OK, &seen);
            tap(Item(IDC_BOUND_NEXT));
            EXPECT_EQ(seen.text, c.message);
            EXPECT_EQ(seen.caption, u"入力エラー");
            EXPECT_TRUE(Shown(c.shownWith)) << "its page";
            EXPECT_EQ(GetFocus(), Item(c.field));
            type_into(Item(c.field), c.value);
            testkit::press(VK_TAB);
        }
        // Three refused attempts must not have reached the accept callback; the count rises to 1
        // only with the complete set.
        EXPECT_EQ(accepted, 0);
        enter_text(Item(IDC_BOUND_PART_NAME), u"BND");
        tap(Item(IDC_BOUND_NEXT));
        EXPECT_EQ(accepted, 1);
        EXPECT_NE(w.workNo(), 0) << "the first acceptance makes the work record";
        EXPECT_EQ(w.partName, u"BND");
        // The accepted value is found in the work object as a number and in the settings as text
        // with its suffix, so the acceptance writes both.
        EXPECT_EQ(w.conditions().toleranceDivisor, 1000);
        WCHAR text[32] = {};
        ASSERT_EQ(GetAppJkn(records::kBoundProgram, u"Seido", text), 0);
        EXPECT_EQ(std::u16string(text), u"1000f");
        tap(Item(IDC_BOUND_END));
        EXPECT_EQ(ended, 1);
    });
}

TEST_F(ConditionsScreen, DefaultsOnOkOnly) {
    Run([&] {
        enter_text(Item(IDC_BOUND_MEAN_ELEVATION), u"123.456");
        // The question is first declined, which must leave the typed 123.456 alone. A reset done
        // before the answer would show here.
        answer_box(IDC_TMB_OC_CANCEL);
        tap(Item(IDC_BOUND_DEFAULTS));
        EXPECT_EQ(text_of(Item(IDC_BOUND_MEAN_ELEVATION)), u"123.456");
        Box seen;
        answer_box(IDC_TMB_OC_OK, &seen);
        tap(Item(IDC_BOUND_DEFAULTS));
        EXPECT_EQ(seen.text, u"条件を初期化します。よろしいですか？");
        EXPECT_EQ(text_of(Item(IDC_BOUND_MEAN_ELEVATION)), u"0.000");
        // The divisor sits on another page than the elevation, so the reset covers the fields that
        // are not on display as well.
        EXPECT_EQ(text_of(Item(IDC_BOUND_DIVISOR)), u"2000");
    });
}

} // namespace
} // namespace olza::boundobs
