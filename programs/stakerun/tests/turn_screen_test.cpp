// The turning screen (134): the remaining angle and its arrow for both link kinds, the frames as
// painted, the turn and focus, 中止, and the move on with the first distance.

#include "programs/stakerun/tests/screen_fixture.h"

#include "programs/stake-common/stake_turn_dialog.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"

#include <cmath>
#include <cstdio>

namespace olza::stakerun {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

class TurnScreenTest : public StakeScreenTest {
protected:
    StakeTurnDialog* Open() {
        StakeSwitchScreen(IDD_STAKE_TURN);
        pump();
        return dynamic_cast<StakeTurnDialog*>(Program().screen.get());
    }
    // The turning screen's pixel at a point of the frame drawn at the arrow position.
    static COLORREF FramePixel(HWND screen, int fx, int fy) {
        RECT box{};
        GetWindowRect(GetDlgItem(screen, IDC_TURN_BOX), &box);
        POINT top{box.left, box.top}, bottom{box.right, box.bottom};
        ScreenToClient(screen, &top);
        ScreenToClient(screen, &bottom);
        const int m = (top.y + bottom.y) / 2;
        HDC dc = GetDC(screen);
        const COLORREF c = GetPixel(dc, top.x + 76 + fx, m - 38 + fy);
        ReleaseDC(screen, dc);
        return c;
    }
    void Horizontal(HWND screen, int ha) {
        instrument->Set("angle1", ha);
        SendMessage(screen, WM_USER + 100, 10, 0);
        pump();
    }
};

TEST_F(TurnScreenTest, RemainingAngleAndArrowForBothLinkKinds) {
    WriteSetup(999999999.0, {3}); // 2D; 3 is at 90° from the backsight, 50 m
    StakeTurnDialog* turn = Open();
    ASSERT_NE(turn, nullptr);
    HWND s = turn->GetSafeHwnd();
    EXPECT_EQ(text_of(item(s, IDC_TURN_TITLE)), u"測設");
    EXPECT_EQ(turn->DistanceText(), u"距離 ：   50.000m");
    EXPECT_EQ(turn->Arrow(), kStakeArrowNone) << "no angle yet";
    EXPECT_EQ(instrument->Calls("SetRotateAngle"), std::vector<std::string>{"SetRotateAngle 324000 -1"});
    EXPECT_EQ(instrument->Calls("AutoFocus"), std::vector<std::string>{"AutoFocus 50.000"});
    EXPECT_EQ(instrument->Calls("SetMsrMode"), std::vector<std::string>{"SetMsrMode 4 0"});
    struct Case {
        int link, ha, arrow;
        std::u16string text;
    };
    const Case cases[] = {
        {1, 324000, kStakeArrowOk, u"αHA      0-00-00"},
        {1, 324000 - 648000 + 1296000, kStakeArrowRight, u"αHA    180-00-00"},
        {1, 324000 - 648001 + 1296000, kStakeArrowLeft, u"αHA    179-59-59"},
        {1, 324000 - 10, kStakeArrowRight, u"αHA      0-00-10"},
        {2, 324000 - 10, kStakeArrowLeft, u"αHA      0-00-10"},
        {2, 324000 + 10, kStakeArrowRight, u"αHA      0-00-10"},
        {0, 324000 - 648000 + 1296000, kStakeArrowLeft, u"αHA    180-00-00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ha);
        instrument->Set("status0", c.link);
        Horizontal(s, c.ha);
        EXPECT_EQ(turn->Arrow(), c.arrow);
        EXPECT_EQ(turn->AngleText(), c.text);
    }
}

TEST_F(TurnScreenTest, TrackingUnderConditionOne) {
    SetCondition(1, 1);
    WriteSetup(999999999.0, {3});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(instrument->Calls("SetMsrMode"),
              (std::vector<std::string>{"SetMsrMode 1 2", "SetMsrMode 4 0"}));
}

TEST_F(TurnScreenTest, FramesAsPainted) {
    WriteSetup(999999999.0, {3});
    instrument->Set("status0", 1);
    HWND s = Open()->GetSafeHwnd();
    // The OK frame: a blue disc; the arrows: a red disc with the tip left or right.
    Horizontal(s, 324000);
    save_screenshot("stakerun_turn_ok");
    EXPECT_EQ(FramePixel(s, 12, 3), kBlue);
    Horizontal(s, 324000 + 3600);
    save_screenshot("stakerun_turn_left");
    EXPECT_EQ(FramePixel(s, 12, 3), kRed);
    EXPECT_EQ(FramePixel(s, 11, 7), kWhite) << "the head on the left";
    EXPECT_EQ(FramePixel(s, 13, 7), kRed);
    Horizontal(s, 324000 - 3600);
    save_screenshot("stakerun_turn_right");
    EXPECT_EQ(FramePixel(s, 12, 3), kRed);
    EXPECT_EQ(FramePixel(s, 13, 7), kWhite) << "the head on the right";
    EXPECT_EQ(FramePixel(s, 11, 7), kRed);
}

TEST_F(TurnScreenTest, TurnAbortAndTheFirstDistance) {
    WriteSetup(1.5, {4}); // 3D: 4 is 50 m away, 1 m above the station
    HWND s = Open()->GetSafeHwnd();
    // Focus at the slope distance to the target.
    int ha = 0, za = -1;
    double hd = 0, vd = 0;
    ASSERT_EQ(StakeTargetValuesFs(4, &ha, &za, &hd, &vd), 0);
    ASSERT_NE(vd, 1e-37);
    char focus[64];
    std::snprintf(focus, sizeof focus, "AutoFocus %.3f", std::sqrt(hd * hd + vd * vd));
    ASSERT_EQ(instrument->Calls("AutoFocus").size(), 1u);
    EXPECT_EQ(instrument->Calls("AutoFocus")[0], focus);
    const auto rotate = instrument->Calls("SetRotateAngle");
    ASSERT_EQ(rotate.size(), 1u);
    EXPECT_EQ(rotate[0], "SetRotateAngle " + std::to_string(ha) + " " + std::to_string(za));
    EXPECT_NE(za, -1) << "a zenith in 3D";
    tap(item(s, IDC_TURN_ROTATE));
    EXPECT_EQ(instrument->Calls("SttRotateAngle").size(), 1u);
    EXPECT_EQ(instrument->Calls("AutoFocus").size(), 2u);
    // Both measure keys start a distance.
    SendMessage(s, WM_USER + 100, 40, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 1u);
    SendMessage(s, WM_USER + 100, 41, 0);
    EXPECT_EQ(instrument->Calls("StartDist").size(), 2u);
    // 中止, cancelled: the screen stays, the distance stopped.
    Box asked;
    answer_box(IDC_TMB_OC_CANCEL, &asked);
    tap(item(s, IDC_TURN_ABORT));
    pump();
    EXPECT_EQ(asked.text, u"測設作業を中止します。よろしいですか？");
    EXPECT_EQ(asked.caption, u"確認");
    EXPECT_EQ(Screen(), s);
    EXPECT_EQ(instrument->Calls("StopDist").size(), 2u) << "旋回 and 中止 each stop it";
    // A distance moves on, whatever the remaining angle; the video is closed first.
    SendMessage(s, WM_USER + 100, 22, 0);
    pump();
    EXPECT_NE(Screen(), s);
    EXPECT_EQ(instrument->Calls("DlgExecute"), std::vector<std::string>{"DlgExecute 11"});
}

TEST_F(TurnScreenTest, AbortConfirmedGoesBackToTheSelection) {
    WriteSetup(999999999.0, {3});
    HWND s = Open()->GetSafeHwnd();
    answer_box(IDC_TMB_OC_OK);
    tap(item(s, IDC_TURN_ABORT));
    pump();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_NE(Screen(), s);
    EXPECT_NE(find_control(Screen(), IDC_SEL_START), nullptr) << "the selection";
}

} // namespace
} // namespace olza::stakerun
