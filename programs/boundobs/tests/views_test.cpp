// The result, search and figure screens opened on their own over sides stored in the test.

#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/figure_dialog.h"
#include "programs/boundobs/result_dialog.h"
#include "programs/boundobs/search_dialog.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

namespace olza::boundobs {
namespace {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class BoundViews : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        w.onWriteError = [] {};
        w.Load(records::kBoundProgram, u"境界点間観測", 0);
        w.partName = u"BND";
        ASSERT_EQ(w.EnsureRecord(), 0);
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

TEST_F(BoundViews, SearchChoosesBySeqWhateverTheOrder) {
    ASSERT_EQ(w.SaveSide(0, Direct(1, 2, 20.0)), 1);
    records::SideRecord tape;
    tape.method = records::kSideTape;
    tape.pointA = 2;
    tape.pointB = 3;
    ASSERT_EQ(w.SaveSide(1, tape), 2);
    ASSERT_EQ(w.SaveSide(2, Direct(3, 1, 28.28)), 3);
    int index = 1;
    SideSearchDialog search(w, &index);
    const int answer =
        with_screen([&] { return int(search.DoModal()); },
                    [](HWND screen) {
                        HWND list = GetDlgItem(screen, IDC_BOUND_SEARCH_LIST);
                        ASSERT_EQ(row_count(list), 3);
                        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_BOUND_SEARCH_POSITION)), u"  2/  3");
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
                    EXPECT_TRUE(IsWindow(screen));
                });
    EXPECT_EQ(seen.text, u"データを選択してください。");
    EXPECT_EQ(seen.caption, u"選択エラー");
}

TEST_F(BoundViews, FigureDrawsEverySideOnItsFirstTick) {
    ASSERT_EQ(w.SaveSide(0, Direct(1, 2, 20.0)), 1);
    ASSERT_EQ(w.SaveSide(1, Direct(2, 7, 5.0)), 2); // 7 is not listed: drawn at 0, 0
    SideFigureDialog figure(w);
    with_screen([&] { return int(figure.DoModal()); },
                [](HWND screen) {
                    double x = -1, y = -1;
                    EXPECT_EQ(KakWin_GetPntCrd(2, &x, &y), -1) << "nothing before the timer";
                    testkit::advance(60);
                    ASSERT_EQ(KakWin_GetPntCrd(2, &x, &y), 0);
                    EXPECT_EQ(y, 20.0);
                    ASSERT_EQ(KakWin_GetPntCrd(7, &x, &y), 0);
                    EXPECT_EQ(x, 0.0);
                    EXPECT_EQ(y, 0.0);
                    save_screenshot("boundobs_figure");
                    SendMessage(screen, WM_COMMAND, IDCANCEL, 0);
                });
}

} // namespace
} // namespace olza::boundobs
