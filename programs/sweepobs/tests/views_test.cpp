// The result list and the recalculation: the nine columns with their placeholders, the counts,
// the station messages and their answers, and every measured point moved with its station.

#include "programs/sweepobs/calc_dialog.h"
#include "programs/sweepobs/result_dialog.h"
#include "programs/sweepobs/tests/screens_fixture.h"

#include "common/program_contract.h"
#include "common/records/vertical_zero.h"
#include "libs/formkit/tdialog.h"
#include "platform/files/file_ops.h"

#include <cerrno>

namespace olza::sweepobs {
namespace {

using Views = FaceScreens;

// Ticks the recalculation's timer until its window goes (the timer runs every 5 ms).
void TickUntilClosed(HWND dialog) {
    for (int tick = 0; tick < 200 && IsWindow(dialog); ++tick)
        testkit::advance(5);
}

TEST_F(Views, ResultListColumnsAndPlaceholders) {
    Point(101, u"FULL", 1, 2, 3);
    Point(103, u"FLAT", 4, 5);
    Point(105, u"BARE", NAN, NAN);
    const int part = StoredWork({Measured(101, 12.3456, 85.0, 10.1234), Measured(102, 0, 0, 0, 2),
                                 Measured(103, 1, 2, 3), Measured(104, 0, 0, 0, 3), Measured(105, 1, 2, 3),
                                 Measured(106, 359.5959, 90, 123.4567)});
    FaceWork w = Stored(part);
    ResultDialog dialog(w);
    std::vector<std::vector<std::u16string>> rows;
    std::u16string measured, unmeasurable, caption;
    RECT box{};
    next_screen([&](HWND d) {
        save_screenshot("sweepobs_results");
        GetWindowRect(d, &box);
        caption = text_of(d);
        HWND list = GetDlgItem(d, IDC_FACE_RESULT_LIST);
        for (int r = 0; r < row_count(list); ++r) {
            rows.emplace_back();
            for (int c = 0; c < 9; ++c)
                rows.back().push_back(cell(list, r, c));
        }
        measured = text_of(GetDlgItem(d, IDC_FACE_MEASURED));
        unmeasurable = text_of(GetDlgItem(d, IDC_FACE_UNMEASURABLE));
        tap(GetDlgItem(d, IDOK));
    });
    dialog.DoModal();
    EXPECT_EQ(caption, u"観測結果");
    // The list covers the work area: no strip of the screen under it at its side.
    const RECT area = ::TDialog::WorkArea();
    EXPECT_EQ(box.left, area.left);
    EXPECT_EQ(box.right, area.right);
    EXPECT_EQ(box.top, area.top);
    EXPECT_EQ(box.bottom, area.bottom);
    using Row = std::vector<std::u16string>;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Row{u"  1", u"101", u"FULL", u"12.3456", u"85.0000", u"10.123", u"1.000", u"2.000",
                            u"3.000"}));
    EXPECT_EQ(rows[1],
              (Row{u"  2", u"103", u"FLAT", u"1.0000", u"2.0000", u"3.000", u"4.000", u"5.000", u"---.---"}));
    EXPECT_EQ(rows[2], (Row{u"  3", u"105", u"BARE", u"1.0000", u"2.0000", u"3.000", u"---.---", u"---.---",
                            u"---.---"}));
    EXPECT_EQ(rows[3], (Row{u"  4", u"106", u"-----", u"359.5959", u"90.0000", u"123.457", u"---.---",
                            u"---.---", u"---.---"}));
    EXPECT_EQ(measured, u"  4点");
    EXPECT_EQ(unmeasurable, u"  1点");
}

TEST_F(Views, StationMessageLines) {
    EXPECT_EQ(StationMessage(1), u"器械点座標が存在しません。\n");
    EXPECT_EQ(StationMessage(2), u"器械点にＺ座標が存在しません。\n");
    EXPECT_EQ(StationMessage(10), u"\n後視点座標が存在しません。"); // starts with the line break
    EXPECT_EQ(StationMessage(12), u"器械点にＺ座標が存在しません。\n後視点座標が存在しません。");
}

TEST_F(Views, RecalculationStationMissingAnswers) {
    Point(1, u"ST", 0, 0); // no Z
    const int part = StoredWork({Measured(101, 0, 90, 10)});
    for (int button : {IDC_TMB_OC_OK, IDC_TMB_OC_CANCEL}) {
        Box seen;
        answer_box(button, &seen);
        // OK goes on with the next record, this one not done; キャンセル stops the batch.
        EXPECT_EQ(m_calc(m_host, 34, u"面計測", part), button == IDC_TMB_OC_OK ? kCalcNotDone : 1);
        EXPECT_EQ(seen.text, u"器械点にＺ座標が存在しません。後視点座標が存在しません。");
        EXPECT_EQ(seen.caption, u"  1：W1          ");
    }
    EXPECT_LT(JZaSearchNo(101), 0); // nothing written
}

// Angles read under another vertical-zero setting than the instrument's now would give other
// coordinates: the record is left as it was. One measured before the note was kept is not held.
TEST_F(Views, RecalculationUnderAnotherVerticalZeroIsRefused) {
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 10, 0);
    FacePointRecord noted = Measured(102, 0, 90, 10);
    noted.verticalZero = records::kVerticalZeroZenith;
    const int part = StoredWork({Measured(101, 0, 90, 10), noted});
    instrument->Set("mode10", 1);
    Box seen;
    answer_box(IDC_TMB_OK, &seen);
    EXPECT_EQ(m_calc(m_host, 34, u"面計測", part), kCalcNotDone);
    EXPECT_EQ(
        seen.text,
        u"観測時の鉛直角設定（天頂０度）が現在の設定（水平０度）と異なります。鉛直角設定を戻してから再計算"
        u"してください。");
    EXPECT_EQ(seen.caption, u"  1：W1          ");
    EXPECT_LT(JZaSearchNo(101), 0); // nothing written
    EXPECT_LT(JZaSearchNo(102), 0);
    instrument->Set("mode10", 0);
    EXPECT_EQ(with_screen([&] { return m_calc(m_host, 34, u"面計測", part); }, TickUntilClosed), 0);
    EXPECT_GE(JZaSearchNo(102), 0);
}

TEST_F(Views, EmptyWorkRecordEndsAtTheFirstTick) {
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 10, 0);
    const int part = StoredWork({});
    EXPECT_EQ(with_screen([&] { return m_calc(m_host, 34, u"面計測", part); }, TickUntilClosed), 0);
}

TEST_F(Views, RecalculationMovesEveryPointWithItsStation) {
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 10, 0);
    Point(104, u"KEEP", 7, 7, 7);
    const int part =
        StoredWork({Measured(101, 0, 90, 10), Measured(102, 90, 80, 20), Measured(103, 0, 0, 0, 2),
                    Measured(104, 45, 90, 5, 3), Measured(0, 30, 90, 5)});
    // The station and backsight shifted by one vector: every measured point moves by it.
    Point(1, u"ST", 100, 200, 50);
    Point(2, u"BS", 110, 200);
    std::u16string caption, part_label;
    EXPECT_EQ(with_screen([&] { return m_calc(m_host, 34, u"面計測", part); },
                          [&](HWND d) {
                              caption = text_of(d);
                              part_label = text_of(GetDlgItem(d, IDC_FACE_CALC_PART));
                              save_screenshot("sweepobs_recalc");
                              TickUntilClosed(d);
                          }),
              0);
    EXPECT_EQ(caption, u"面計測");
    EXPECT_EQ(part_label, u"  1：W1          ");
    const double hd2 = 20 * std::sin(80 * 3.14159265358979 / 180),
                 vd2 = 20 * std::cos(80 * 3.14159265358979 / 180);
    const struct {
        int no;
        double x, y, z;
    } want[] = {{101, 110, 200, 51.5}, {102, 100, 200 + hd2, 51.5 + vd2}};
    for (const auto& p : want) {
        const int i = JZaSearchNo(p.no);
        ASSERT_GE(i, 0) << p.no;
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(JZaGetXY(i, &x, &y), 0);
        ASSERT_EQ(JZaGetZ(i, &z), 0);
        EXPECT_NEAR(x, p.x, 0.0015) << p.no;
        EXPECT_NEAR(y, p.y, 0.0015) << p.no;
        EXPECT_NEAR(z, p.z, 0.0015) << p.no;
    }
    EXPECT_LT(JZaSearchNo(103), 0); // unmeasurable: not written
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(104), &x, &y), 0);
    EXPECT_EQ(x, 7.0); // excluded: left alone
}

// A point whose write fails stops the recalculation with the write error; the points after it
// are not written and the run is not reported done.
TEST_F(Views, AFailedWriteStopsTheRecalculation) {
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 10, 0);
    const int part = StoredWork({Measured(101, 0, 90, 10), Measured(102, 90, 80, 20)});
    Box failed;
    const int result = with_screen([&] { return m_calc(m_host, 34, u"面計測", part); },
                                   [&](HWND d) {
                                       answer_box(IDC_TMB_OK, &failed);
                                       olza::file_ops::inject({olza::FileOp::write, 1, ENOSPC, 0});
                                       TickUntilClosed(d);
                                       olza::file_ops::reset();
                                   });
    EXPECT_NE(result, 0);
    EXPECT_EQ(failed.caption, u"書き込みエラー");
    EXPECT_LT(JZaSearchNo(102), 0) << "stopped at the failed point";
}

TEST_F(Views, RecalculationStepsShowAsterisksForWhatItSkips) {
    Point(1, u"ST", 0, 0, 0);
    Point(2, u"BS", 10, 0);
    Point(102, u"GONE", 1, 1, 1);
    const int part = StoredWork({Measured(101, 0, 90, 10), Measured(102, 0, 0, 0, 2), Measured(0, 0, 90, 5),
                                 Measured(104, 0, 0, 0, 3)});
    FaceWork w = Stored(part);
    CalcDialog calc(w);
    ASSERT_TRUE(calc.Create(IDD_FACE_CALC, nullptr));
    HWND d = calc.GetSafeHwnd();
    const auto Shown = [d] {
        std::u16string all;
        for (int id :
             {IDC_FACE_CALC_NO, IDC_FACE_CALC_NAME, IDC_FACE_CALC_X, IDC_FACE_CALC_Y, IDC_FACE_CALC_Z})
            all += text_of(GetDlgItem(d, id)) + u"|";
        return all;
    };
    calc.CalcNextPoint();
    EXPECT_EQ(Shown(), u"  101||       10.000|        0.000|        1.500|");
    calc.CalcNextPoint();
    EXPECT_EQ(Shown(), u"  102|GONE|*************|*************|*************|");
    calc.CalcNextPoint();
    EXPECT_EQ(Shown(), u"*****||*************|*************|*************|");
    calc.CalcNextPoint();
    EXPECT_EQ(Shown(), u"  104||*************|*************|*************|");
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(JZaSearchNo(102), &x, &y), 0);
    EXPECT_EQ(x, 1.0); // unmeasurable: not written over
    calc.DestroyWindow();
}

} // namespace
} // namespace olza::sweepobs
