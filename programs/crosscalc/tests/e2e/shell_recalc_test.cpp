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

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace olza::crosscalc {
namespace {

using namespace formkit::screen_test;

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
    MakeMovedWorkRecords();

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
    ExpectMovedResults();
}

} // namespace
} // namespace olza::crosscalc
