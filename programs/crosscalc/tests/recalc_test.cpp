// The batch recalculation as the main program runs it (JAppCalc) on the manual clock: each tick
// one entry, its labels and values shown and its result points rewritten; the stops at a
// missing point, an entry without result, a failed read, a division number out of range and
// "中止". Screenshots are saved.

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/tests/program_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/pointstore/site_paths.h"
#include "platform/core/format.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace olza::crosscalc {
namespace {

using namespace formkit::screen_test;
using testkit::text_of;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct Shown {
    std::u16string method;
    std::u16string labels[4];
    std::u16string values[4];
};

Shown Read(HWND screen) {
    Shown s;
    s.method = text_of(item(screen, IDC_RECALC_METHOD));
    for (int i = 0; i < 4; ++i) {
        s.labels[i] = text_of(item(screen, IDC_RECALC_LABEL1 + i));
        s.values[i] = text_of(item(screen, IDC_RECALC_VALUE1 + i));
    }
    return s;
}

// Still in its modal run (an ended screen stays visible until its loop returns).
bool Open(HWND screen) {
    if (!IsWindow(screen))
        return false;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
    return dialog != nullptr && dialog->ContinueModal();
}

class CrossRecalc : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A at the origin, B 8 m north, the line 5-6 along Y at X = 3, D north-east.
        Point(1, u"A", 0, 0);
        Point(2, u"B", 8, 0);
        Point(4, u"D", 10, 20);
        Point(5, u"L1", 3, -10);
        Point(6, u"L2", 3, 10);
        ASSERT_NO_FATAL_FAILURE(Load());
    }
    // Runs JAppCalc on the work record; `tick` runs after each 5 ms of the clock (its number
    // from 1) while the screen is open. The screens seen are kept.
    // `opened` runs once the screen is open, before the first tick.
    int Calc(int part, const std::function<void(HWND, int)>& tick = {},
             const std::function<void()>& opened = {}) {
        shown.clear();
        next_screen([&](HWND screen) {
            title = text_of(screen);
            partLine = text_of(item(screen, IDC_RECALC_PART));
            methodAtOpening = text_of(item(screen, IDC_RECALC_METHOD));
            if (opened)
                opened();
            for (int n = 1; n <= 50 && Open(screen); ++n) {
                testkit::advance(5);
                if (!Open(screen))
                    break;
                shown.push_back(Read(screen));
                if (tick)
                    tick(screen, n);
            }
        });
        const int result = m_calc(m_host, kProgramNo, kTitle, part);
        testkit::forget_pending_answers();
        return result;
    }
    static void ExpectAt(int number, double x, double y, const char16_t* name = nullptr) {
        double px = 0, py = 0;
        ASSERT_TRUE(Coordinates(number, &px, &py)) << number;
        EXPECT_NEAR(px, x, 1e-9) << number;
        EXPECT_NEAR(py, y, 1e-9) << number;
        if (name) {
            EXPECT_EQ(Name(number), name) << number;
        }
    }

    std::vector<Shown> shown;
    std::u16string title, partLine, methodAtOpening;
};

TEST_F(CrossRecalc, AWorkRecordWithoutCalculationsEndsAtTheFirstTick) {
    EXPECT_EQ(Calc(WorkRecord(u"EMPTY", {})), 0);
    EXPECT_TRUE(shown.empty());
    // Before any entry names its method the group says what it will show.
    EXPECT_EQ(methodAtOpening, u"計算方法");
}

TEST_F(CrossRecalc, ThreeEntriesShowTheirValuesAndRewriteTheirPoints) {
    Point(101, u"OLD", 1, 1);
    const int part =
        WorkRecord(u"KOUTEN", {TwoCircles(1, 5, 2, 5, 101, u"K1", 102, u"K2"), Division(1, 4, 2, 201, u"N1"),
                               CircleAndLine(1, 5, 5, 6, 301, u"C1", 302, u"C2")});
    const std::u16string zxyz = pointstore::store_file(pointstore::kPointFolder, u"\\ZXYZ.DAT");
    EXPECT_EQ(Calc(part,
                   [&](HWND, int n) {
                       // The run keeps the coordinate list open (the platform refuses to delete
                       // a file that is open).
                       if (n == 2) {
                           EXPECT_FALSE(DeleteFile(zxyz.c_str()));
                       }
                       if (n == 1)
                           testkit::save_screenshot("crosscalc_recalc_two_circles");
                       if (n == 3)
                           testkit::save_screenshot("crosscalc_recalc_circle_line");
                   }),
              0);
    EXPECT_EQ(title, kTitle);
    EXPECT_EQ(partLine, format(u"%3d：%-12s", part, u"KOUTEN"));
    ASSERT_EQ(shown.size(), 3u);
    const std::u16string a = u"    1(A               )";
    EXPECT_EQ(shown[0].method, u"２円交点");
    EXPECT_EQ(shown[0].labels[0], u"中心Ａ：");
    EXPECT_EQ(shown[0].labels[1], u"半径　：");
    EXPECT_EQ(shown[0].labels[2], u"中心Ｂ：");
    EXPECT_EQ(shown[0].values[0], a);
    EXPECT_EQ(shown[0].values[1], u"   5.000 m");
    EXPECT_EQ(shown[0].values[2], u"    2(B               )");
    EXPECT_EQ(shown[1].method, u"線のＮ等分");
    EXPECT_EQ(shown[1].labels[2], u"分割数：");
    EXPECT_EQ(shown[1].labels[3], u"　　　　");
    EXPECT_EQ(shown[1].values[1], u"    4(D               )");
    EXPECT_EQ(shown[1].values[2], u"    2");
    EXPECT_EQ(shown[1].values[3], u" ");
    EXPECT_EQ(shown[2].method, u"円と直線");
    EXPECT_EQ(shown[2].labels[0], u"中心点：");
    EXPECT_EQ(shown[2].values[0], a);
    EXPECT_EQ(shown[2].values[1], u"   5.000 m");
    EXPECT_EQ(shown[2].values[2], u"    5(L1              )");
    EXPECT_EQ(shown[2].values[3], u"    6(L2              )");
    // Radii 5 about points 8 m apart: (4, +-3), the first right of A -> B. The midpoint of A-D.
    // The line X = 3 cuts the circle at Y = +4 first.
    ExpectAt(101, 4, 3, u"K1");
    ExpectAt(102, 4, -3, u"K2");
    ExpectAt(201, 5, 10, u"N1");
    ExpectAt(301, 3, 4, u"C1");
    ExpectAt(302, 3, -4, u"C2");
    EXPECT_TRUE(DeleteFile(zxyz.c_str())) << "the run let go of the coordinate list";
}

TEST_F(CrossRecalc, EmptySlotsWriteNothingAndTouchingCirclesWriteTheFirstSlotOnly) {
    Point(3, u"C", 0, 8);
    Point(402, u"KEEP", 9, 9);
    const int before = JZaGetCnt();
    const int part =
        WorkRecord(u"SLOTS", {FourPoints(1, 2, 3, 4, 0, u""), TwoCircles(1, 4, 2, 4, 401, u"T1", 402, u"T2"),
                              TwoCircles(1, 4, 2, 4, 0, u"", 403, u"T3")});
    EXPECT_EQ(Calc(part), 0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].method, u"４点交点");
    EXPECT_EQ(shown[0].values[3], u"    4(D               )") << "looked up and shown all the same";
    ExpectAt(401, 4, 0, u"T1");
    ExpectAt(402, 9, 9, u"KEEP");
    ExpectAt(403, 4, 0, u"T3");
    EXPECT_EQ(JZaGetCnt(), before + 2);
}

TEST_F(CrossRecalc, DivisionNumbersFollowTheSettingsAndStopOutsideTheRange) {
    struct Case {
        int noMov, noCount, first;
        std::vector<int> numbers; // the points written, in order
        std::vector<std::u16string> names;
        int result;
    };
    // A to D in four: (2.5, 5), (5, 10), (7.5, 15). The names step as the numbers do.
    const Case cases[] = {
        {0, 0, 10, {10, 11, 12}, {u"P10", u"P11", u"P12"}, 0},
        {2, 0, 10, {10, 12, 14}, {u"P10", u"P12", u"P14"}, 0},
        {1, 1, 10, {10, 9, 8}, {u"P10", u"P09", u"P08"}, 0},
        {1, 0, 99998, {99998, 99999}, {u"P10", u"P11"}, -1},
        // Point 2 (B) is overwritten, then -3 stops the series.
        {5, 1, 2, {2}, {u"P10"}, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "NoMov " << k.noMov << " NoCount " << k.noCount << " from " << k.first);
        for (int number : {8, 9, 10, 11, 12, 14, 99998, 99999})
            if (int r = JZaSearchNo(number); r >= 0)
                JZaDelete(r);
        SetIntJkn(u"NoMov", k.noMov);
        SetIntJkn(u"NoCount", k.noCount);
        const int count = JZaGetCnt();
        EXPECT_EQ(Calc(WorkRecord(u"DIV", {Division(1, 4, 4, k.first, u"P10")})), k.result);
        EXPECT_EQ(JZaGetCnt(), count + static_cast<int>(k.numbers.size()) - (k.first == 2 ? 1 : 0));
        for (size_t i = 0; i < k.numbers.size(); ++i)
            ExpectAt(k.numbers[i], 2.5 * static_cast<double>(i + 1), 5.0 * static_cast<double>(i + 1),
                     k.names[i].c_str());
    }
}

TEST_F(CrossRecalc, AMissingPointStopsTheBatchAfterTheEntriesBefore) {
    Point(7, u"NOXY", kNone, kNone);
    const int part =
        WorkRecord(u"STOP", {TwoCircles(1, 5, 2, 5, 101, u"K1", 0, u""),
                             TwoCircles(1, 5, 7, 5, 111, u"X1", 0, u""), Division(1, 4, 2, 201, u"N1")});
    Box seen;
    std::u16string duringBox;
    EXPECT_EQ(Calc(part,
                   [&](HWND screen, int n) {
                       if (n != 1)
                           return;
                       // The second step's box: ticks inside it start no third entry.
                       testkit::on_next_modal([&, screen](HWND box) {
                           seen = {without_line_feeds(text_of(item(box, IDC_TMB_TEXT))), text_of(box), 0};
                           testkit::advance(50);
                           duringBox = text_of(item(screen, IDC_RECALC_METHOD));
                           testkit::save_screenshot("crosscalc_recalc_missing_point");
                           testkit::tap(item(box, IDC_TMB_OK));
                           end_if_open(box);
                       });
                   }),
              -1);
    EXPECT_EQ(seen.text, u"座標が存在しません。");
    EXPECT_EQ(seen.caption, u"座標エラー");
    EXPECT_EQ(duringBox, u"２円交点");
    ExpectAt(101, 4, 3, u"K1");
    EXPECT_LT(JZaSearchNo(111), 0);
    EXPECT_LT(JZaSearchNo(201), 0) << "the third entry never ran";
}

TEST_F(CrossRecalc, AnEntryWithoutResultStopsWithItsMessage) {
    Box seen;
    // Ahead of the first tick, which opens the box.
    EXPECT_EQ(Calc(
                  WorkRecord(u"APART", {TwoCircles(1, 1, 2, 1, 101, u"K1", 0, u"")}), [&](HWND, int) {},
                  [&] { answer_box(IDC_TMB_OK, &seen); }),
              -1);
    EXPECT_EQ(seen.text, u"計算ができません。");
    EXPECT_EQ(seen.caption, u"エラー");
    EXPECT_LT(JZaSearchNo(101), 0);
}

// With the overwrite check on, いいえ for one result keeps that point, name and all, and the
// batch goes on; a result whose write fails stops the batch with the write error.
TEST_F(CrossRecalc, ADeclinedOverwriteGoesOnAndAFailedWriteStops) {
    Point(101, u"KEEP", 9, 9);
    Point(102, u"OLD", 1, 1);
    const int part = WorkRecord(u"ASK", {TwoCircles(1, 5, 2, 5, 101, u"K1", 102, u"K2")});
    SetIntJkn(u"ZhyChk", 1);
    std::vector<std::u16string> asked;
    EXPECT_EQ(Calc(part, {},
                   [&] {
                       for (const int answer : {IDCANCEL, IDOK})
                           testkit::on_next_modal([&asked, answer](HWND question) {
                               asked.push_back(text_of(question));
                               testkit::tap(GetDlgItem(question, answer));
                           });
                   }),
              0);
    SetIntJkn(u"ZhyChk", 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].substr(0, 5), u"上書き確認");
    ExpectAt(101, 9, 9, u"KEEP");
    ExpectAt(102, 4, -3, u"K2");

    Box failed;
    EXPECT_EQ(Calc(part, {},
                   [&] {
                       answer_box(IDC_TMB_OK, &failed);
                       file_ops::inject({FileOp::write, 1, ENOSPC, 0});
                   }),
              -1);
    file_ops::reset();
    EXPECT_EQ(failed.caption, u"書き込みエラー");
}

TEST_F(CrossRecalc, CancelBetweenEntriesAndAFailedReadStopTheBatch) {
    const int part =
        WorkRecord(u"HALT", {TwoCircles(1, 5, 2, 5, 101, u"K1", 0, u""), Division(1, 4, 2, 201, u"N1")});
    EXPECT_EQ(Calc(part,
                   [](HWND screen, int n) {
                       if (n == 1)
                           testkit::tap(item(screen, IDCANCEL));
                   }),
              -1);
    ExpectAt(101, 4, 3);
    EXPECT_LT(JZaSearchNo(201), 0);

    // The second entry's block rewritten with another length behind the loaded list's back.
    EXPECT_EQ(Calc(part,
                   [part](HWND, int n) {
                       if (n != 1)
                           return;
                       JDbNodeLoc root{}, list{};
                       int data = -1;
                       const uint8_t shorter[64] = {2};
                       ASSERT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
                       ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &list), 0);
                       ASSERT_EQ(JDbData0top(list.part, list.node, list.slot, &data), 0);
                       uint8_t first[kRecordSize];
                       ASSERT_EQ(JDbData0get(list.part, list.node, list.slot, &data, kRecordSize, first), 0);
                       ASSERT_EQ(JDbData0put(list.part, list.node, list.slot, &data, 64, shorter), 0);
                   }),
              -1);
    EXPECT_LT(JZaSearchNo(201), 0);
}

} // namespace
} // namespace olza::crosscalc
