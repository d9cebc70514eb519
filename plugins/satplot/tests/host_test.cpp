// The module as the plane-table program loads it from its "CadCmd" folder: the local coordinate
// command opens its screen over the map and Esc hands the slot back to the host.

#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "plugins/satplot/satplot_resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/window_state.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/testkit/ui.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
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
    static void PutPoint(int32_t number, double x, double y) {
        MapPntRec p{};
        p.number = number;
        p.x = x;
        p.y = y;
        int32_t id = -1;
        ASSERT_EQ(MapdbPnt_Put(&id, p), 0);
    }
    // A tap on the map where the world point X, Y lies, the view centred `south` metres south of it
    // (clear of a screen in the middle).
    static void TapMap(double x, double y, double south) {
        MapWin_Pan(x - south, y);
        testkit::pump();
        geopane::WindowState& map = geopane::window_state();
        int32_t px = 0, py = 0;
        map.view->world_to_screen(x, y, px, py);
        POINT at{px, py};
        ClientToScreen(map.wnd->m_hWnd, &at);
        testkit::advance(1000); // never a double tap
        testkit::tap_at(at.x, at.y);
        testkit::pump();
    }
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

namespace olza::satplot::testing {
namespace {

TEST_F(HostTest, ABaseTakesAMapPointWithoutHeightAsElevationZero) {
    PutPoint(7, 120.0, -40.0);
    JknPutSnap(1);
    // No receiver: the link's port choice is cancelled.
    std::u16string modal;
    testkit::on_next_modal([&](HWND w) {
        modal = testkit::text_of(w);
        PostMessage(w, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_TABLE_GPS_RTK_BASE);
    EXPECT_EQ(modal, u"接続開始");
    for (int i = 0; i < 50 && Window(u"RTK基準局設置") == nullptr; ++i)
        testkit::pump();
    HWND screen = Window(u"RTK基準局設置");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(IsWindowVisible(screen));
    SetActiveWindow(screen);
    testkit::pump();
    TapMap(120.0, -40.0, 150.0);
    EXPECT_EQ(testkit::text_of(GetDlgItem(screen, IDC_GS_X)), u"120.000");
    EXPECT_EQ(testkit::text_of(GetDlgItem(screen, IDC_GS_Y)), u"-40.000");
    EXPECT_EQ(testkit::text_of(GetDlgItem(screen, IDC_GS_ELEVATION)), u"0.000");
    testkit::save_screenshot("satplot_host_base_pick");
    PostMessage(screen, WM_COMMAND, IDCANCEL, 0);
    testkit::pump();
    EXPECT_EQ(Window(u"RTK基準局設置"), nullptr);
}

} // namespace
} // namespace olza::satplot::testing
