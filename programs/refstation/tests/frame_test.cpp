// The frame headless with a stand-in GNSS link: the page it opens on, the moves of both modes
// through the navigation table, the radio parameters reloaded only after a confirmed settings
// page, the record under construction zeroed, and notifications with no page to take them.

#include "programs/refstation/frame.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "libs/formkit/tests/full_screen_layout.h"
#include "libs/prefstore/prefstore.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::refstation {
namespace {

// The frame fills the screen and its pages fill the frame, their controls above the GNSS window
// (26 units) docked along its foot; a panel or tab takes the size of the control it is placed
// over. The modal screens keep their own size.
TEST(Layout, TheFrameAndItsPagesFillTheScreen) {
    using namespace olza::formkit::screen_test;
    // Templates are looked up in the running module itself, so the dialog resources have to be
    // linked into the test program for these checks to find them.
    const auto find = [](UINT id) { return olza::find_dialog_template(GetModuleHandle(nullptr), id); };
    const UINT pages[] = {IDD_SETTINGS_CHECK_PAGE, IDD_BASE_POINT_PAGE,  IDD_RECEIVER_PAGE,
                          IDD_ANTENNA_PAGE,        IDD_COORDINATES_PAGE, IDD_MAIN_PAGE,
                          IDD_REGISTER_PAGE,       IDD_ENV_DATUM_PAGE,   IDD_ENV_ZONE_PAGE,
                          IDD_ENV_GEOID_PAGE,      IDD_ENV_INPUT_PAGE,   IDD_ENV_DEVICE_PAGE,
                          IDD_ENV_PORT_PAGE,       IDD_ENV_LINE_PAGE};
    ASSERT_NE(find(IDD_BASE_FRAME), nullptr);
    expect_spans_the_screen(*find(IDD_BASE_FRAME));
    for (UINT id : pages) {
        // Puts the page id into the message of a failure inside the shared layout check, which
        // otherwise couldn't tell which of the pages broke it.
        SCOPED_TRACE(id);
        const olza::DialogTemplate* t = find(id);
        ASSERT_NE(t, nullptr);
        expect_fills_the_screen_above_the_gnss_window(*t);
    }
    // Each row names a panel, the template that hosts it and the host's control whose size it must
    // match. The three registration tabs share one holder because they take turns in the same
    // place. The plane and latitude-longitude entries do the same one level deeper, inside the
    // base tab, whose own holder has the same id. A panel that is resized therefore has to be
    // changed together with its holder.
    const struct {
        UINT panel, host;
        int place;
    } panels[] = {{IDD_COORD_PANEL, IDD_MAIN_PAGE, IDC_MAIN_PANEL1},
                  {IDD_RECEIVER_PANEL, IDD_MAIN_PAGE, IDC_MAIN_PANEL2},
                  {IDD_BASE_INFO_TAB, IDD_REGISTER_PAGE, IDC_REGISTER_HOLDER},
                  {IDD_ANTENNA_TAB, IDD_REGISTER_PAGE, IDC_REGISTER_HOLDER},
                  {IDD_RECEIVER_TAB, IDD_REGISTER_PAGE, IDC_REGISTER_HOLDER},
                  {IDD_PLANE_ENTRY, IDD_BASE_INFO_TAB, IDC_REGISTER_HOLDER},
                  {IDD_LATLON_ENTRY, IDD_BASE_INFO_TAB, IDC_REGISTER_HOLDER}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        const olza::DialogTemplate* panel = find(p.panel);
        const olza::DialogTemplate* host = find(p.host);
        ASSERT_TRUE(panel && host);
        for (const olza::DialogControl& c : host->controls()) {
            if (c.id == p.place) {
                EXPECT_TRUE(panel->cx == c.cx && panel->cy == c.cy);
            }
        }
    }
    for (UINT id : {IDD_CONFIRM, IDD_BASE_LIST, IDD_RESULT_LIST})
        EXPECT_LE(find(id)->cx, 132) << id;
}

// NextPage is called directly, without a frame, so a row depends on nothing but page, button and
// mode. The mode matters where VRS leaves steps out: 143 with 1005 leads to 144 in RTK but
// straight to 146 in VRS. Rows that expect kStay pin the pairs that must not move the frame, such
// as 133 with 1004.
TEST(Navigation, TableOfBothModes) {
    struct Case {
        int page, button;
        bool rtk;
        int next;
    };
    const Case cases[] = {
        {130, 1000, true, kEndProgram}, {130, 1004, true, 133},          {130, 1005, true, kStay},
        {133, 1000, true, 130},         {133, 1005, false, 130},         {133, 1004, true, kStay},
        {141, 1000, true, kEndProgram}, {141, 1001, true, 147},          {141, 1005, true, 143},
        {141, 1004, true, kStay},       {143, 1005, true, 144},          {144, 1005, true, 145},
        {145, 1005, true, 146},         {143, 1005, false, 146},         {146, 1005, true, kStay},
        {144, 1000, true, kEndProgram}, {146, 1000, false, kEndProgram}, {143, 1004, true, kStay},
        {147, 1000, true, 141},         {150, 1000, false, 141},         {147, 1004, true, kStay},
        {148, 1004, true, 147},         {147, 1005, true, 148},          {153, 1005, true, kStay},
        {152, 1005, true, 153},         {142, 1000, true, kStay},        {139, 1005, true, kStay},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextPage(c.page, c.button, c.rtk), c.next) << c.page << " " << c.button << " " << c.rtk;
}

// Replaces the link's functions with recorders, so a test can count how often the frame opens or
// closes the GNSS window and reloads the radio parameters. The recorders write into the fixture's
// own members, which the tests read after driving the frame.
class FrameTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        GnssLink& l = Link();
        // Keeps the message number and the mode the frame passes and drops the window handle. The
        // mode is the DisplayMode setting of the test, so an entry also shows which value the
        // frame read when it was created.
        l.createWin = [this](HWND, UINT message, int mode) {
            windows.push_back({message, mode});
            return 0;
        };
        l.destroyWin = [this] {
            ++destroyed;
            return 0;
        };
        l.radioParam = [this](int kind) {
            radio.push_back(kind);
            return 0;
        };
        l.calcInit = [this] { ++calcInits; };
    }
    // The recorders hold a pointer to this fixture, so the link is reset before the fixture goes
    // away. The frame member is released later still, with the fixture itself, and the tests that
    // call Open destroy its window before they end.
    void TearDown() override {
        ResetLink();
        ScreenTest::TearDown();
    }
    // Program and DisplayMode are set before Create because the frame picks its first page and
    // opens the GNSS window while it is being created: with mode 0 the tests find it on 141, with
    // mode 1 on 130. The ASSERT leaves this helper, not the test that called it.
    void Open(int program, int displayMode) {
        StartProgram(program, program == kProgramRtkBase ? u"RTK基準局設置" : u"VRS基準局設置", 0);
        SetIntJkn(u"DisplayMode", displayMode);
        frame = std::make_unique<BaseFrame>();
        ASSERT_TRUE(frame->Create(IDD_BASE_FRAME_ID, nullptr));
        testkit::pump();
    }
    // Sends the frame the same pair that NextPage takes, the page shown and the button, without
    // touching the page's own controls. It needs a page to name, so a test without one has to send
    // the message itself. The pump lets posted messages run before the caller looks at the result.
    void Press(int button) {
        ASSERT_NE(frame->Page(), nullptr);
        SendMessage(frame->GetSafeHwnd(), kWmBasePage, static_cast<WPARAM>(frame->Page()->Id()), button);
        testkit::pump();
    }
    int Shown() const { return frame->Page() != nullptr ? frame->Page()->Id() : 0; }

    static constexpr int IDD_BASE_FRAME_ID = 129;
    struct Window {
        UINT message;
        int mode;
    };
    std::vector<Window> windows;
    std::vector<int> radio;
    int destroyed = 0;
    int calcInits = 0;
    std::unique_ptr<BaseFrame> frame;
};

// The callback is registered before DoModal, which doesn't return until the wizard has ended, so
// the walk happens inside it. From 141 each 1005 moves on through 143, 144, 145 and 146, and 1000
// on the last page ends the loop with IDCANCEL.
TEST_F(FrameTest, RtkWizardWalksEveryPageAndEndsTheModalFrame) {
    StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
    SetIntJkn(u"DisplayMode", 0);
    BaseFrame modal;
    std::vector<int> seen;
    testkit::on_next_modal([&](HWND d) {
        // Reads the page anew at each call. A page id kept from before a press would name the page
        // already left, and the pair sent would be looked up in the wrong row.
        auto shown = [&] { return modal.Page() != nullptr ? modal.Page()->Id() : 0; };
        auto press = [&](int button) { SendMessage(d, kWmBasePage, static_cast<WPARAM>(shown()), button); };
        EXPECT_EQ(testkit::text_of(d), u"RTK基準局設置");
        // Shown with the device's command 11: maximised over the work area, not hidden.
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_NE(GetWindowLong(d, GWL_STYLE) & WS_MAXIMIZE, 0);
        RECT work{}, placed{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        GetWindowRect(d, &placed);
        EXPECT_EQ(placed.top, work.top);
        EXPECT_EQ(placed.bottom, work.bottom);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows[0].message, 1525u);
        EXPECT_EQ(windows[0].mode, 0);
        testkit::save_screenshot("refstation_129_frame");
        seen.push_back(shown());
        // A value is planted before the first step, so the zero found afterwards shows that
        // leaving 141 cleared the record, not that it had never been filled.
        modal.Building().number = 77;
        press(1005);
        const records::BaseStationRec building = modal.Building();
        EXPECT_EQ(building.number, 0) << "the wizard starts on a zero record";
        EXPECT_EQ(building.geoid, 0.0);
        for (int i = 0; i < 3; ++i) {
            seen.push_back(shown());
            press(1005);
        }
        seen.push_back(shown());
        press(1000);
    });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<int>{141, 143, 144, 145, 146}));
    EXPECT_EQ(destroyed, 1) << "the GNSS window goes with the frame";
}

TEST_F(FrameTest, VrsSkipsReceiverAndAntennaAndOpensOnTheMainScreen) {
    Open(kProgramVrsBase, 1);
    EXPECT_EQ(Shown(), 130);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].mode, 1);
    Press(1004);
    EXPECT_EQ(Shown(), 133);
    Press(1005);
    EXPECT_EQ(Shown(), 130);
    // Jumps straight to the wizard's first page, since this frame opened on the main screen. From
    // there two presses of 1005 give 143 and then 146, without 144 and 145.
    frame->ShowPage(141);
    Press(1005);
    EXPECT_EQ(Shown(), 143);
    Press(1005);
    EXPECT_EQ(Shown(), 146);
    frame->DestroyWindow();
}

// Visits the settings pages three times. The first visit leaves with 1000 at once and reloads
// nothing. The second confirms 147 with 1005, comes back from 148 and then leaves, which gives one
// reload of kind 0 and one calcInit. The third leaves at once again and must add nothing.
TEST_F(FrameTest, RadioParametersReloadOnlyAfterAConfirmedSettingsPage) {
    Open(kProgramRtkBase, 0);
    Press(1001);
    EXPECT_EQ(Shown(), 147);
    Press(1000);
    EXPECT_EQ(Shown(), 141);
    EXPECT_TRUE(radio.empty()) << "left without 次へ>: nothing reloaded";
    EXPECT_EQ(calcInits, 0);
    Press(1001);
    Press(1005);
    Press(1004);
    EXPECT_EQ(Shown(), 147);
    // The flag is set by confirming 147 and has to survive the way back from 148, because the
    // reload waits until the settings pages are left for 141.
    EXPECT_TRUE(frame->SettingsChanged());
    Press(1000);
    EXPECT_EQ(radio, (std::vector<int>{0}));
    EXPECT_EQ(calcInits, 1);
    EXPECT_FALSE(frame->SettingsChanged());
    Press(1001);
    Press(1000);
    EXPECT_EQ(radio.size(), 1u) << "the flag was cleared when the wizard was left";
    frame->DestroyWindow();
}

// Page 999 doesn't exist, so ShowPage leaves the frame without a page, and both messages must be
// handled without reaching for one. They are sent directly because Press insists on a page being
// shown.
TEST_F(FrameTest, NotificationWithoutAPageIsDropped) {
    Open(kProgramRtkBase, 0);
    frame->ShowPage(999);
    EXPECT_EQ(frame->Page(), nullptr);
    EXPECT_EQ(SendMessage(frame->GetSafeHwnd(), kWmGpsNotify, 12, 0), 0);
    SendMessage(frame->GetSafeHwnd(), kWmBasePage, 999, 1005);
    EXPECT_EQ(frame->Page(), nullptr) << "a pair without a row does nothing";
    frame->DestroyWindow();
}

} // namespace
} // namespace olza::refstation
