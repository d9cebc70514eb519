// The intersection program's recalculation as the main program runs it from its work-record
// tab (the shell in this process, on the manual clock): an input point moved, every work
// record ticked, the result points follow; a work record whose input point lost its
// coordinates stops the run there, and the work record after it is not calculated.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/tests/stored_calcs.h"

#include "shell/resource.h"
#include "shell/tests/shell_fixture.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace olza::crosscalc {
namespace {

using namespace formkit::screen_test;

void PutPoint(int number, const char16_t* name, double x, double y, bool coordinates = true) {
    int record = JZaSearchNo(number);
    if (record >= 0)
        JZaDelete(record);
    record = JZaAppendNoName(number, name);
    ASSERT_GE(record, 0);
    if (coordinates) {
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }
}

bool At(int number, double x, double y) {
    const int record = JZaSearchNo(number);
    double px = 0, py = 0;
    return record >= 0 && JZaHasXY(record) == 0 && JZaGetXY(record, &px, &py) == 0 &&
           std::abs(px - x) < 1e-6 && std::abs(py - y) < 1e-6;
}

// Steps the clock until the screen's modal run is over.
void TickUntilEnded(HWND screen) {
    for (int i = 0; i < 100; ++i) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
        if (dialog == nullptr || !dialog->ContinueModal())
            return;
        testkit::advance(5);
    }
}

class CrossShellRecalc : public shell::test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::filesystem::create_symlink(std::filesystem::path(testkit::bin_dir()) / "libcrosscalc.so",
                                        bin() / "libcrosscalc.so");
    }
};

TEST_F(CrossShellRecalc, ResultsFollowAMovedPointAndAMissingOneStopsTheRun) {
    ASSERT_TRUE(start());
    // Two circles about A and B, 8 m apart, and the midpoint of A and D, registered as the
    // method screens would have; then B and D move.
    PutPoint(1, u"A", 0, 0);
    PutPoint(2, u"B", 8, 0);
    PutPoint(4, u"D", 10, 20);
    PutPoint(101, u"K1", 4, 3);
    PutPoint(102, u"K2", 4, -3);
    PutPoint(201, u"M1", 5, 10);
    MakeWorkRecord(u"KOUTEN",
                   {TwoCircles(1, 5, 2, 5, 101, u"K1", 102, u"K2"), Division(1, 4, 2, 201, u"M1")});
    PutPoint(2, u"B", 0, 8);
    PutPoint(4, u"D", 20, 40);
    // A second work record whose centre has no coordinates, and a third after it.
    PutPoint(7, u"NOXY", 0, 0, false);
    MakeWorkRecord(u"BROKEN", {TwoCircles(1, 5, 7, 5, 111, u"K1", 112, u"K2")});
    MakeWorkRecord(u"AFTER", {Division(1, 4, 2, 301, u"M1")});

    select_tab(1);
    testkit::tap(item(IDC_DAT_ALL));
    answer_box(IDC_TMB_OC_OK);
    next_screen([](HWND screen) {
        testkit::save_screenshot("crosscalc_shell_recalc");
        TickUntilEnded(screen);
    });
    Box stop;
    next_screen([&stop](HWND screen) {
        answer_box(IDC_TMB_OK, &stop);
        TickUntilEnded(screen);
    });
    testkit::tap(item(IDC_DAT_CALC));
    testkit::forget_pending_answers();

    EXPECT_EQ(stop.text, u"座標が存在しません。");
    EXPECT_EQ(stop.caption, u"座標エラー");
    // Circles about (0, 0) and (0, 8): (+-3, 4), the first right of A -> B (east), so south.
    EXPECT_TRUE(At(101, -3, 4));
    EXPECT_TRUE(At(102, 3, 4));
    EXPECT_TRUE(At(201, 10, 20));
    EXPECT_LT(JZaSearchNo(111), 0);
    EXPECT_LT(JZaSearchNo(301), 0) << "the run stopped at the second work record";
}

} // namespace
} // namespace olza::crosscalc
