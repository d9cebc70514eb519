// Picks on the figure: a tap on a point sends its id to the screen as WM_COMMAND, the figure
// placed over a rectangle of the screen, and the staked-point kind 8.

#include "outside/resultwin/resultwin.h"
#include "outside/resultwin/tests/figure_pixels.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/testkit/ui.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using olza::testkit::pump;
using olza::testkit::save_screenshot;
using olza::testkit::tap_at;

constexpr int kPick = 1050;
constexpr COLORREF kStaked = RGB(0, 160, 160);
constexpr COLORREF kStation = RGB(0, 0, 255);

std::vector<std::pair<WPARAM, LPARAM>>& Commands() {
    static std::vector<std::pair<WPARAM, LPARAM>> seen;
    return seen;
}

LRESULT CALLBACK ScreenProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_COMMAND)
        Commands().emplace_back(wp, lp);
    return DefWindowProc(w, message, wp, lp);
}

class FigurePicks : public olza::testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Commands().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = ScreenProc;
        wc.lpszClassName = u"FigurePickScreen";
        RegisterClass(&wc);
        m_screen = CreateWindowEx(0, u"FigurePickScreen", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 220, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_EQ(KakWin_Crt(), 0);
    }
    void TearDown() override {
        KakWin_Del();
        DestroyWindow(m_screen);
        ScreenTest::TearDown();
    }
    // Station 0, backsight -1 and a staked point 7; no titles, so that no legend repeats a colour.
    static void EnterThree() {
        KakWin_SelPntHan(10);
        KakWin_EntPnt(0, 1, u"S", 0, 0);
        KakWin_SelPntHan(11);
        KakWin_EntPnt(-1, 2, u"B", 100, 0);
        KakWin_SelPntHan(8);
        KakWin_EntPnt(7, 7, u"P", 50, 80);
        KakWin_Drw(0);
        pump();
    }
    // The centre of the pixels of a colour in the figure, in screen coordinates.
    static std::optional<POINT> Find(COLORREF colour) {
        auto p = olza::resultwin::testing::FigurePixelCentre(colour);
        if (p)
            ClientToScreen(KakWin_Wnd(), &*p);
        return p;
    }
    HWND m_screen = nullptr;
};

TEST_F(FigurePicks, TapsOnPointsSendTheirIds) {
    ASSERT_EQ(KakWin_LnkRct(m_screen, 10, 20, 230, 200, kPick), 0);
    RECT r{};
    GetWindowRect(KakWin_Wnd(), &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 230);
    EXPECT_EQ(r.bottom, 200);
    EnterThree();
    save_screenshot("resultwin_picks");
    const auto staked = Find(kStaked);
    const auto station = Find(kStation);
    ASSERT_TRUE(staked.has_value()) << "kind 8 draws in its own colour";
    ASSERT_TRUE(station.has_value());
    tap_at(staked->x, staked->y);
    pump();
    tap_at(station->x, station->y);
    pump();
    tap_at(r.right - 3, r.bottom - 3); // no point there
    pump();
    // The last tap in the screen's client coordinates (the screen's client area starts at 0, 0).
    int x = -1, y = -1;
    ASSERT_EQ(KakWin_GetLstPicCrd(&x, &y), 0);
    EXPECT_EQ(x, r.right - 3);
    EXPECT_EQ(y, r.bottom - 3);
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[0].first, static_cast<WPARAM>(kPick));
    EXPECT_EQ(Commands()[0].second, 7);
    EXPECT_EQ(Commands()[1].second, 0);
}

// A tap 5 px from a point picks it, 7 px nothing; of two points within reach the nearer wins.
TEST_F(FigurePicks, ReachIsSixPixelsAndTheNearerPointWins) {
    ASSERT_EQ(KakWin_LnkRct(m_screen, 10, 20, 230, 200, kPick), 0);
    EnterThree();
    const auto staked = Find(kStaked);
    ASSERT_TRUE(staked.has_value());
    tap_at(staked->x + 5, staked->y);
    tap_at(staked->x, staked->y + 7);
    tap_at(staked->x - 7, staked->y);
    pump();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].second, 7);

    // A traverse point a few pixels to the right of the staked one (the view kept).
    KakWin_SelPntHan(5);
    KakWin_EntPnt(8, 8, u"", 50, 85);
    KakWin_Drw(1);
    pump();
    const auto near = Find(RGB(0, 128, 0));
    ASSERT_TRUE(near.has_value());
    const int gap = near->x - staked->x;
    ASSERT_GE(gap, 6);
    ASSERT_LE(gap, 10);
    Commands().clear();
    tap_at(staked->x + gap * 4 / 10, staked->y); // both within reach, the staked point nearer
    tap_at(staked->x + gap * 7 / 10, staked->y);
    pump();
    ASSERT_EQ(Commands().size(), 2u);
    EXPECT_EQ(Commands()[0].second, 7);
    EXPECT_EQ(Commands()[1].second, 8);
}

TEST_F(FigurePicks, NoPickCommandSendsNothing) {
    CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 10, 20, 220, 180, m_screen,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(900)), nullptr, nullptr);
    ASSERT_EQ(KakWin_Lnk(m_screen, 900, 0, 0), 0);
    EnterThree();
    const auto staked = Find(kStaked);
    ASSERT_TRUE(staked.has_value());
    tap_at(staked->x, staked->y);
    pump();
    EXPECT_TRUE(Commands().empty());
    // The same with a pick command sends the id.
    ASSERT_EQ(KakWin_Lnk(m_screen, 900, kPick, 0), 0);
    EnterThree();
    tap_at(staked->x, staked->y);
    pump();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].second, 7);
}

// The label's ink (dark pixels) right of the staked point, counted in the figure's client area.
int LabelPixelsRightOfStaked() {
    const auto at = olza::resultwin::testing::FigurePixelCentre(kStaked);
    if (!at)
        return -1;
    RECT area{};
    GetClientRect(KakWin_Wnd(), &area);
    HDC dc = GetDC(KakWin_Wnd());
    int n = 0;
    // Inside the area's black frame.
    for (int y = at->y - 8; y <= at->y + 12; ++y)
        for (int x = at->x + 5; x <= std::min<int>(at->x + 40, area.right - 3); ++x)
            if (const COLORREF c = GetPixel(dc, x, y);
                GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128)
                ++n;
    ReleaseDC(KakWin_Wnd(), dc);
    return n;
}

// 1024 with a pick command asks for a figure to pick points from: its points show their numbers
// (also when KakWin_SetBtn takes its buttons away); 1024 alone is the buttons only. A shown
// number 0 is no number and shows none, whatever the style word.
TEST_F(FigurePicks, PickFiguresOf1024NumberTheirPointsAndNumberZeroShowsNone) {
    CreateWindowEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 10, 20, 220, 180, m_screen,
                   reinterpret_cast<HMENU>(static_cast<intptr_t>(900)), nullptr, nullptr);
    const struct {
        int pick, style, setBtn, shownNo;
        bool label;
    } cases[] = {
        {kPick, 1024, -1, 7, true},
        {kPick, 1024, 0, 7, true},
        {0, 1024, -1, 7, false},
        {kPick, 0, -1, 7, false},
        {kPick, 1024, -1, 0, false},
        {0, KAKWIN_SHOW_NUMBERS, -1, 0, false},
        {0, KAKWIN_SHOW_NUMBERS, -1, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pick << " " << c.style << " " << c.setBtn << " " << c.shownNo);
        ASSERT_EQ(KakWin_Crt(), 0);
        if (c.setBtn >= 0)
            KakWin_SetBtn(c.setBtn);
        ASSERT_EQ(KakWin_Lnk(m_screen, 900, c.pick, c.style), 0);
        KakWin_SelPntHan(10);
        KakWin_EntPnt(0, 1, u"S", 0, 0);
        KakWin_SelPntHan(8);
        KakWin_EntPnt(7, c.shownNo, u"P", 50, 80);
        KakWin_Drw(0);
        pump();
        UpdateWindow(KakWin_Wnd());
        EXPECT_EQ(LabelPixelsRightOfStaked() > 0, c.label) << LabelPixelsRightOfStaked();
        if (c.pick == kPick && c.style == 1024 && c.setBtn < 0 && c.shownNo == 7)
            save_screenshot("resultwin_pick_numbers");
    }
}

TEST_F(FigurePicks, NoFigureNoLink) {
    KakWin_Del();
    EXPECT_EQ(KakWin_LnkRct(m_screen, 0, 0, 10, 10, kPick), -1);
}

} // namespace

TEST_F(FigurePicks, LabelsChangeOnlyOnEnteredPoints) {
    int x = 0, y = 0;
    EXPECT_EQ(KakWin_GetLstPicCrd(&x, &y), -1) << "no linked figure yet";
    ASSERT_EQ(KakWin_LnkRct(m_screen, 10, 20, 230, 200, kPick), 0);
    EnterThree();
    EXPECT_EQ(KakWin_ChgPntNoNam(7, 107, u"Q"), 0);
    EXPECT_EQ(KakWin_ChgPntNoNam(99, 1, u"X"), -1);
    double v1 = 0, v2 = 0;
    ASSERT_EQ(KakWin_GetPntCrd(7, &v1, &v2), 0); // relabelled, still where it was
    EXPECT_DOUBLE_EQ(v1, 50);
    EXPECT_DOUBLE_EQ(v2, 80);
}
