// The module as the plane-table program loads it from its "CadCmd" folder: the local coordinate
// command opens its screen over the map and Esc hands the slot back to the host.

#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

namespace olza::satplot::testing {
namespace {

class HostTest : public tableobs::testing::TableProgramTest {
protected:
    void TearDown() override {
        formkit::screen_test::answer_box(IDC_TMB_OK);
        TableProgramTest::TearDown();
        testkit::forget_pending_answers();
    }
    static HWND Window(const char16_t* caption) { return testkit::find_window_by_text(caption); }
};

TEST_F(HostTest, TheLocalSystemCommandOpensAndEscClosesIt) {
    SetIntJkn(u"CnvLocalMode", 1);
    SetStrJkn(u"CnvRotate", u"350.0000");
    Command(ID_TABLE_GPS_LOCAL);
    testkit::pump();
    HWND screen = Window(u"GPS任意座標系設定");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(IsWindowVisible(screen));
    EXPECT_EQ(testkit::text_of(GetDlgItem(screen, 1005)), u"350-00-00");
    testkit::save_screenshot("satplot_host_local_cs");
    PostMessage(screen, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    testkit::pump();
    EXPECT_EQ(Window(u"GPS任意座標系設定"), nullptr);
    // The slot is free again: the command opens once more.
    Command(ID_TABLE_GPS_LOCAL);
    testkit::pump();
    EXPECT_NE(Window(u"GPS任意座標系設定"), nullptr);
}

} // namespace
} // namespace olza::satplot::testing
