// The six method screens on their own, from the test's resources: how each opens on an empty
// work record, its checks in order with their boxes, Enter and Esc closing nothing, and the
// entry flow (a stored entry recalculated and the next one opened, the last one leaving a new
// calculation with the reset fields, deletion, the 500th append and the refused 501st, a
// refused overwrite), each screen over the work area. Screenshots of all six are saved.

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/method_screens.h"
#include "programs/crosscalc/screen_codes.h"
#include "programs/crosscalc/tests/program_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/button.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace olza::crosscalc {
namespace {

using namespace formkit::screen_test;
using testkit::text_of;

class CrossMethod : public CalcScreenTest {
protected:
    void SetUp() override {
        CalcScreenTest::SetUp();
        Point(9, u"NOXY", NAN, 0);
    }

    // Runs the screen of the method on the work record at entry `index`; its end code.
    int Run(int method, int part, int index, std::function<void(HWND)> script) {
        list.LoadEntries(kProgramNo, kTitle, part);
        list.SetCurEntry(index < 0 ? list.GetEntryCount() : index);
        auto screen = MakeMethodDialog(method, list, settings);
        return with_screen([&] { return static_cast<int>(screen->DoModal()); }, std::move(script));
    }

    // 計算 with the result screen answered by OK; a box that follows it noted and answered.
    static void CalcAndConfirm(HWND s, Box* then = nullptr) {
        next_screen([](HWND result) { SendMessage(result, WM_COMMAND, IDOK, 0); });
        if (then)
            answer_box(IDC_TMB_OK, then);
        testkit::tap(item(s, IDC_M_CALC));
    }

    EntryList list;
};

TEST_F(CrossMethod, EachScreenOpensOnAnEmptyWorkRecordAsANewCalculation) {
    const int part = WorkRecord(u"E", {});
    const char16_t* titles[6] = {u"４点交点",         u"２円交点",   u"垂直移動点",
                                 u"２点２方向の交点", u"線のＮ等分", u"円と直線の交点"};
    for (int method = 1; method <= 6; ++method) {
        SCOPED_TRACE(method);
        EXPECT_EQ(Run(method, part, -1,
                      [&](HWND s) {
                          EXPECT_EQ(text_of(item(s, IDC_M_TITLE)), titles[method - 1]);
                          EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  1/  0]");
                          EXPECT_FALSE(IsWindowEnabled(item(s, IDC_M_DELETE)));
                          if (method != kTwoDirection && method != kDivideLine) {
                              EXPECT_EQ(text_of(item(s, IDC_M_VALUE1)), u"0.000");
                          }
                          if (method == kFourPoint || method == kOffsetPoint) {
                              EXPECT_EQ(IsDlgButtonChecked(s, IDC_M_RADIO1), BST_CHECKED);
                              EXPECT_EQ(IsDlgButtonChecked(s, IDC_M_RADIO3), BST_CHECKED);
                          }
                          // The screen covers the work area above the instrument status bar
                          // (80 of the 640 pixels): 計算 stands in its bottom-right corner.
                          const ScreenShare calc = screen_share(item(s, IDC_M_CALC));
                          EXPECT_GT(calc.right, 0.95);
                          EXPECT_GT(calc.bottom, 0.8);
                          EXPECT_LE(calc.bottom, 560.0 / 640);
                          testkit::save_screenshot("crosscalc_method_" + std::to_string(method));
                          // Enter in a value field and Esc close nothing; <前へ on the first entry goes to
                          // the menu.
                          focus(item(s, method == kDivideLine ? IDC_M_COUNT : IDC_M_VALUE1));
                          testkit::press(VK_RETURN);
                          testkit::press(VK_ESCAPE);
                          EXPECT_TRUE(IsWindowVisible(s));
                          testkit::tap(item(s, IDC_M_PREVIOUS));
                      }),
                  kCodeMenu);
    }
}

TEST_F(CrossMethod, ChecksRunInTheScreensOrder) {
    const int part = WorkRecord(u"C", {});
    struct Case {
        int method;
        std::vector<std::pair<int, const char16_t*>> typed; // field, text
        const char16_t* text;
        const char16_t* caption;
    };
    const Case cases[] = {
        {kTwoCircle, {}, u"中心Ａを指示してください。", u"入力エラー"},
        {kTwoCircle, {{IDC_M_NO_A, u"1"}}, u"円１半径を入力してください。", u"入力エラー"},
        {kTwoCircle,
         {{IDC_M_NO_A, u"9"}, {IDC_M_VALUE1, u"5"}, {IDC_M_NO_B, u"2"}, {IDC_M_VALUE2, u"5"}},
         u"中心Ａ座標が未登録です。",
         u"エラー"},
        {kOffsetPoint,
         {{IDC_M_NO_A, u"1"}, {IDC_M_NO_B, u"2"}},
         u"距離・拡幅を確認してください。",
         u"入力エラー"},
        {kFourPoint,
         {{IDC_M_NO_A, u"1"}, {IDC_M_NO_B, u"2"}, {IDC_M_NO_C, u"3"}},
         u"Ｄ点を指示してください。",
         u"入力エラー"},
        {kDivideLine, {{IDC_M_NO_A, u"1"}, {IDC_M_NO_B, u"2"}}, u"分割数を入力してください。", u"入力エラー"},
        {kCircleLine, {{IDC_M_NO_C, u"1"}}, u"半径を入力してください。", u"入力エラー"},
        {kTwoDirection, {{IDC_M_NO_A, u"1"}, {IDC_M_NO_B, u"9"}}, u"Ｂ点座標が未登録です。", u"エラー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        Box box;
        Run(c.method, part, -1, [&](HWND s) {
            for (const auto& [field, text] : c.typed)
                type_into(item(s, field), text);
            answer_box(IDC_TMB_OK, &box);
            testkit::tap(item(s, IDC_M_CALC));
        });
        EXPECT_EQ(box.text, without_line_feeds(c.text));
        EXPECT_EQ(box.caption, c.caption);
    }
    list.LoadEntries(kProgramNo, kTitle, part);
    EXPECT_EQ(list.GetEntryCount(), 0);
    // Distance 0 with a widening is computed and, confirmed, stored.
    EXPECT_EQ(Run(kOffsetPoint, part, -1,
                  [](HWND s) {
                      type_into(item(s, IDC_M_NO_A), u"1");
                      type_into(item(s, IDC_M_NO_B), u"2");
                      type_into(item(s, IDC_M_VALUE2), u"2");
                      CalcAndConfirm(s);
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  2/  1]");
                      EXPECT_EQ(text_of(item(s, IDC_M_NO_A)), u"1") << "the base line stays";
                      EXPECT_EQ(text_of(item(s, IDC_M_VALUE2)), u"0.000");
                  }),
              kLeftOpen);
}

TEST_F(CrossMethod, ARecalculatedEntryIsOverwrittenAndTheNextOneOpens) {
    const int part = WorkRecord(u"F", {TwoCircles(1, 5, 2, 5, 0, u"", 0, u""), FourPoints(1, 2, 3, 4, 0, u""),
                                       TwoCircles(1, 5, 2, 5, 0, u"", 0, u""), Division(1, 2, 2, 0, u""),
                                       FourPoints(1, 2, 3, 4, 0, u"")});
    // The third: its radius changed, recalculated, confirmed; the fourth (another method) is next.
    EXPECT_EQ(Run(kTwoCircle, part, 2,
                  [](HWND s) {
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  3/  5]");
                      EXPECT_TRUE(IsWindowEnabled(item(s, IDC_M_DELETE)));
                      EXPECT_EQ(text_of(item(s, IDC_M_NO_A)), u"1");
                      type_into(item(s, IDC_M_VALUE1), u"6");
                      CalcAndConfirm(s);
                  }),
              kCodeStoredEntry);
    EXPECT_EQ(list.GetCurEntry(), 3);
    CalcRecord third;
    list.LoadEntries(kProgramNo, kTitle, part);
    ASSERT_EQ(list.ReadEntry(2, &third), 0);
    EXPECT_EQ(third.as<TwoCircleRecord>().radiusA, 6.0);
    // The last one recalculated leaves a new calculation with the reset fields.
    EXPECT_EQ(Run(kFourPoint, part, 4,
                  [](HWND s) {
                      type_into(item(s, IDC_M_VALUE2), u"1");
                      CalcAndConfirm(s);
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  6/  5]");
                      EXPECT_FALSE(IsWindowEnabled(item(s, IDC_M_DELETE)));
                      EXPECT_EQ(text_of(item(s, IDC_M_NO_A)), u"1");
                      EXPECT_EQ(text_of(item(s, IDC_M_NO_C)), u"");
                      EXPECT_EQ(text_of(item(s, IDC_M_VALUE2)), u"0.000");
                      EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_M_NO_C);
                  }),
              kLeftOpen);
    // Deleting the last keeps its values on screen; deleting another opens the one after it.
    EXPECT_EQ(Run(kFourPoint, part, 4,
                  [](HWND s) {
                      answer_box(IDC_TMB_OC_OK);
                      testkit::tap(item(s, IDC_M_DELETE));
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  5/  4]");
                      EXPECT_FALSE(IsWindowEnabled(item(s, IDC_M_DELETE)));
                      EXPECT_EQ(text_of(item(s, IDC_M_NO_D)), u"4");
                  }),
              kLeftOpen);
    EXPECT_EQ(Run(kTwoCircle, part, 0,
                  [](HWND s) {
                      answer_box(IDC_TMB_OC_OK);
                      testkit::tap(item(s, IDC_M_DELETE));
                  }),
              kCodeStoredEntry);
    EXPECT_EQ(list.GetEntryCount(), 3);
    EXPECT_EQ(list.GetCurEntry(), 0);
}

TEST_F(CrossMethod, The500thAppendIsTheLastAndARefusedOverwriteKeepsTheEntry) {
    std::vector<CalcRecord> many(kMaxEntries - 1, TwoCircles(1, 5, 2, 5, 0, u"", 0, u""));
    list.LoadEntries(kProgramNo, kTitle, 0);
    CalcWorkHeader h = list.GetWorkHeader();
    ASSERT_EQ(list.SaveWorkRecord(h), 0);
    for (const CalcRecord& r : many)
        ASSERT_EQ(list.AppendEntry(r), 0);
    const int part = list.GetWorkHeader().part;
    Box full, refused, write;
    EXPECT_EQ(Run(kTwoCircle, part, -1,
                  [&](HWND s) {
                      type_into(item(s, IDC_M_NO_A), u"1");
                      type_into(item(s, IDC_M_VALUE1), u"5");
                      type_into(item(s, IDC_M_NO_B), u"2");
                      type_into(item(s, IDC_M_VALUE2), u"5");
                      CalcAndConfirm(s, &full);
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[500/500]");
                      EXPECT_TRUE(IsWindowEnabled(item(s, IDC_M_DELETE)));
                  }),
              kLeftOpen);
    EXPECT_EQ(full.text, u"最大データ数まで登録しました。");
    EXPECT_EQ(full.caption, u"確認");
    // The last recalculated, the screen stands on a 501st, which is refused before anything.
    EXPECT_EQ(Run(kTwoCircle, part, kMaxEntries - 1,
                  [&](HWND s) {
                      CalcAndConfirm(s);
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[501/500]");
                      type_into(item(s, IDC_M_NO_A), u"1");
                      type_into(item(s, IDC_M_VALUE1), u"5");
                      type_into(item(s, IDC_M_NO_B), u"2");
                      type_into(item(s, IDC_M_VALUE2), u"5");
                      answer_box(IDC_TMB_OK, &refused);
                      testkit::tap(item(s, IDC_M_CALC));
                      testkit::forget_pending_answers();
                  }),
              kLeftOpen);
    EXPECT_EQ(refused.text, u"最大データ数まで登録しました。");
    list.LoadEntries(kProgramNo, kTitle, part);
    EXPECT_EQ(list.GetEntryCount(), kMaxEntries);
    // An overwrite the store refuses: the box, and the screen stays on the entry.
    EXPECT_EQ(Run(kTwoCircle, part, 3,
                  [&](HWND s) {
                      type_into(item(s, IDC_M_VALUE1), u"6");
                      next_screen([](HWND result) {
                          olza::file_ops::inject({olza::FileOp::any, 1, EIO, 0});
                          SendMessage(result, WM_COMMAND, IDOK, 0);
                      });
                      answer_box(IDC_TMB_OK, &write);
                      testkit::tap(item(s, IDC_M_CALC));
                      olza::file_ops::reset();
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  4/500]");
                  }),
              kLeftOpen);
    EXPECT_EQ(write.caption, u"書き込みエラー");
    CalcRecord fourth;
    list.LoadEntries(kProgramNo, kTitle, part);
    ASSERT_EQ(list.ReadEntry(3, &fourth), 0);
    EXPECT_EQ(fourth.as<TwoCircleRecord>().radiusA, 5.0);
}

// A deletion the store refuses is said, and the screen stays on the entry, which is still there
// when the work record is read again.
TEST_F(CrossMethod, ARefusedDeletionIsSaidAndKeepsTheEntry) {
    const int part =
        WorkRecord(u"D", {FourPoints(1, 2, 3, 4, 0, u""), TwoCircles(1, 5, 2, 5, 0, u"", 0, u"")});
    Box write;
    EXPECT_EQ(Run(kFourPoint, part, 0,
                  [&](HWND s) {
                      write = delete_refused_by_store(item(s, IDC_M_DELETE));
                      EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  1/  2]");
                      EXPECT_TRUE(IsWindowEnabled(item(s, IDC_M_DELETE)));
                  }),
              kLeftOpen);
    EXPECT_EQ(write.caption, u"書き込みエラー");
    EXPECT_EQ(list.GetEntryCount(), 2);
    list.LoadEntries(kProgramNo, kTitle, part);
    ASSERT_EQ(list.GetEntryCount(), 2);
    CalcRecord first;
    ASSERT_EQ(list.ReadEntry(0, &first), 0);
    EXPECT_EQ(first.method(), kFourPoint);
}

// A held number typed as the result and stored: with the overwrite check off, as delivered, the
// point is replaced without a question; with it on the store asks, and いいえ keeps the point, the
// screen says it was not stored and no calculation is stored naming it; another number then
// stores the calculation.
TEST_F(CrossMethod, AHeldResultNumberIsReplacedOrAskedByTheOverwriteCheck) {
    for (const int check : {0, 1}) {
        SCOPED_TRACE(check);
        Point(20, u"KEEP", 100.5, -200.25);
        SetIntJkn(u"ZhyChk", check);
        const int part = WorkRecord(check ? u"ON" : u"OFF", {});
        std::u16string question;
        Box told;
        bool openAfterNo = false;
        EXPECT_EQ(Run(kFourPoint, part, -1,
                      [&](HWND s) {
                          type_into(item(s, IDC_M_NO_A), u"1");
                          type_into(item(s, IDC_M_NO_B), u"2");
                          type_into(item(s, IDC_M_NO_C), u"3");
                          type_into(item(s, IDC_M_NO_D), u"4");
                          next_screen([&](HWND result) {
                              type_into(item(result, IDC_RESULT_NO1), u"20");
                              if (check == 0) {
                                  SendMessage(result, WM_COMMAND, IDOK, 0);
                                  return;
                              }
                              testkit::on_next_modal([&](HWND asked) {
                                  question = text_of(asked);
                                  testkit::tap(GetDlgItem(asked, IDCANCEL));
                              });
                              testkit::on_next_modal([&](HWND box) {
                                  told = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                                          text_of(box), 0, screen_layout_problems(box)};
                                  testkit::save_screenshot("crosscalc_result_not_stored");
                                  testkit::tap(GetDlgItem(box, IDC_TMB_OK));
                              });
                              SendMessage(result, WM_COMMAND, IDOK, 0);
                              testkit::pump();
                              openAfterNo = IsWindowVisible(result) != FALSE;
                              double x = 0, y = 0;
                              EXPECT_TRUE(Coordinates(20, &x, &y));
                              EXPECT_EQ(x, 100.5);
                              EXPECT_EQ(y, -200.25);
                              EXPECT_EQ(Name(20), u"KEEP");
                              // Another number registers the result and closes the screen.
                              type_into(item(result, IDC_RESULT_NO1), u"21");
                              type_into(item(result, IDC_RESULT_NAME1), u"NEW");
                              SendMessage(result, WM_COMMAND, IDOK, 0);
                          });
                          testkit::tap(item(s, IDC_M_CALC));
                          EXPECT_EQ(text_of(item(s, IDC_M_COUNTER)), u"[  2/  1]");
                      }),
                  kLeftOpen);
        list.LoadEntries(kProgramNo, kTitle, part);
        ASSERT_EQ(list.GetEntryCount(), 1) << "one calculation stored";
        CalcRecord stored;
        ASSERT_EQ(list.ReadEntry(0, &stored), 0);
        double x = 0, y = 0;
        if (check == 0) {
            EXPECT_EQ(stored.as<FourPointRecord>().resultNo, 20);
            EXPECT_TRUE(Coordinates(20, &x, &y));
            EXPECT_EQ(x, 4.0) << "replaced without a question";
            EXPECT_EQ(y, 0.0);
            EXPECT_EQ(Name(20), u"KEEP");
            continue;
        }
        EXPECT_EQ(question, u"上書き確認(   20:KEEP            )");
        EXPECT_EQ(told.text, u"点番号 20 は登録しませんでした。登録済みの座標はそのままです。");
        EXPECT_EQ(told.caption, u"確認");
        EXPECT_TRUE(told.cut.empty());
        EXPECT_TRUE(openAfterNo) << "the result screen stays for another number";
        EXPECT_EQ(stored.as<FourPointRecord>().resultNo, 21) << "the refused number is in no calculation";
        EXPECT_TRUE(Coordinates(20, &x, &y));
        EXPECT_EQ(x, 100.5);
        EXPECT_TRUE(Coordinates(21, &x, &y));
        EXPECT_EQ(x, 4.0);
        EXPECT_EQ(Name(21), u"NEW");
    }
    SetIntJkn(u"ZhyChk", 0);
}

} // namespace
} // namespace olza::crosscalc
