// Where the screens sit with the instrument's status bar at the foot of the screen (in the
// topmost band, as the instrument library keeps it): the GNSS panel over the bar, every other
// screen in the work area above it, where a tap reaches its buttons.

#include "plugins/satplot/tests/satplot_fixture.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tests/fake_instrument/fake_instrument.h"
#include "platform/user/position.h"

#include <memory>
#include <tuple>

namespace olza::satplot::testing {
namespace {

class PlacementTest : public SatplotTest {
protected:
    void SetUp() override {
        SatplotTest::SetUp();
        m_instrument = std::make_unique<formkit_test::FakeInstrument>();
        bar = CreateWindowEx(0, u"Static", u"status", WS_POPUP | WS_VISIBLE, 0, 559, 480, 81, nullptr,
                             nullptr, nullptr, nullptr);
        SetWindowPos(bar, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_instrument->set_hwnd(bar);
    }
    void TearDown() override {
        SatplotTest::TearDown();
        DestroyWindow(bar);
        m_instrument.reset();
    }
    static RECT Rect(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }
    // Whether `upper` lies above `lower` among the top-level windows.
    static bool Above(HWND upper, HWND lower) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            if (w == upper)
                return true;
            if (w == lower)
                return false;
        }
        return false;
    }
    HWND bar = nullptr;

private:
    std::unique_ptr<formkit_test::FakeInstrument> m_instrument;
};

struct PlaceCase {
    int subCommand;
    int event; // 0: the sub-command's first screen
    int shown;
};

constexpr PlaceCase kPlaces[] = {
    {1, 0, IDD_GS_VRS_SETUP},   {1, 11, IDD_GS_KNOWN_POINT}, {2, 0, IDD_GS_BASE_SETUP},
    {3, 0, IDD_GS_RTK_SETUP},   {3, 14, IDD_GS_OBSERVE},     {3, 30, IDD_GS_POINT_PROMPT},
    {3, 32, IDD_GS_LINE_WIDTH},
};

TEST_F(PlacementTest, ThePanelCoversTheStatusBarAndTheScreensSitAboveIt) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.shown);
        ASSERT_NO_FATAL_FAILURE(Start(c.subCommand));
        const RECT panel = Rect(Dialog(IDD_GS_PANEL));
        const RECT b = Rect(bar);
        EXPECT_EQ(std::make_tuple(panel.left, panel.top, panel.right, panel.bottom),
                  std::make_tuple(b.left, b.top, b.right, b.bottom));
        EXPECT_TRUE(IsWindowVisible(Dialog(IDD_GS_PANEL)));
        EXPECT_TRUE(Above(Dialog(IDD_GS_PANEL), bar));
        if (c.event != 0)
            Event(c.event);
        ASSERT_TRUE(Shown(c.shown));
        const RECT area = TDialog::WorkArea();
        const RECT r = Rect(Dialog(c.shown));
        EXPECT_EQ(area.bottom, b.top);
        EXPECT_GE(r.left, area.left);
        EXPECT_GE(r.top, area.top);
        EXPECT_LE(r.right, area.right);
        EXPECT_LE(r.bottom, area.bottom);
        answer_box(IDC_TMB_OK);
        FrameClose();
        pump();
    }
}

// 観測開始 and the panel's "_" answer real taps with the status bar in place.
TEST_F(PlacementTest, TapsReachTheSetUpAndThePanel) {
    Start(3);
    Tap(IDD_GS_RTK_SETUP, IDC_GS_START);
    ASSERT_TRUE(Shown(IDD_GS_OBSERVE));
    EXPECT_EQ(plugin().observing, 1);
    Tap(IDD_GS_OBSERVE, IDC_GS_HIDE);
    EXPECT_FALSE(Shown(IDD_GS_OBSERVE));
}

} // namespace
} // namespace olza::satplot::testing
