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
#include "plugins/satplot/tests/map_points.h"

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
    static void PutPoint(int32_t number, double x, double y) { PutMapPoint(number, x, y); }
    // A tap on the map where the world point X, Y lies, the view centred `south` metres south of it
    // (clear of a screen in the middle).
    // A tap on the map at a world point panned `south` metres south of the view's centre, which
    // must leave it clear of the screen shown over the map.
    static void TapMap(double x, double y, double south, HWND over) {
        MapWin_Pan(x - south, y);
        testkit::pump();
        geopane::WindowState& map = geopane::window_state();
        int32_t px = 0, py = 0;
        map.view->world_to_screen(x, y, px, py);
        POINT at{px, py};
        ClientToScreen(map.wnd->m_hWnd, &at);
        RECT covered{}, shown{};
        GetWindowRect(over, &covered);
        GetWindowRect(map.wnd->m_hWnd, &shown);
        const auto inside = [&at](const RECT& r) {
            return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom;
        };
        ASSERT_FALSE(inside(covered)) << at.x << " " << at.y;
        ASSERT_TRUE(inside(shown)) << at.x << " " << at.y;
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
    TapMap(120.0, -40.0, -240.0, screen);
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

namespace olza::satplot::testing {
namespace {

// The rover's panel on the real map: a track of 20 vertices starts again from its first vertex
// (the positions are those of the link without a receiver, each notification a vertex).
TEST_F(HostTest, TheRoverTrackStartsAgainFromItsFirstVertex) {
    testkit::on_next_modal([](HWND w) { PostMessage(w, WM_COMMAND, IDCANCEL, 0); }); // no receiver port
    Command(ID_TABLE_GPS_RTK_ROVER);
    for (int i = 0; i < 50 && Window(u"RTK観測") == nullptr; ++i)
        testkit::pump();
    HWND setup = Window(u"RTK観測");
    ASSERT_NE(setup, nullptr);
    HWND panel = GetParent(setup);
    ASSERT_NE(panel, nullptr);
    PostMessage(setup, WM_COMMAND, MAKEWPARAM(IDC_GS_START, BN_CLICKED), 0);
    testkit::pump();
    testkit::pump();
    ASSERT_NE(Window(u"RTK観測(1点目)"), nullptr);
    const int kExpected[] = {1, 2, 19, 20, 2, 3};
    const int kAfter[] = {1, 2, 19, 20, 21, 22};
    int sent = 0;
    for (size_t k = 0; k < std::size(kAfter); ++k) {
        while (sent < kAfter[k]) {
            SendMessage(panel, 2024, 12, 0);
            ++sent;
        }
        int32_t count = 0;
        ASSERT_EQ(MapdbVo_Get(&count), 0);
        EXPECT_EQ(count, kExpected[k]) << sent;
    }
    testkit::save_screenshot("satplot_host_rover_panel");
    formkit::screen_test::answer_box(IDC_TMB_OK);
}

} // namespace
} // namespace olza::satplot::testing
