// The strip's 測距 and REC buttons held down with the pen: a hold of 500 ms with the pen still on
// the button is a long press, one the pen has slid off is not; and the measure button's caption
// while measuring.

#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "libs/tslinkT/statusbar/statusbar_resource.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

using tsbar_test::played;
using tsbar_test::run_for;
using tsbar_test::run_until;
using tsbar_test::StatusBarTest;

POINT centre_of(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

using HeldButtons = StatusBarTest;

// REC held: a long press sends event 42 (gate code 124) on release, a short one event 41.
// 測距 held: a long press stops measuring with sound 897 on release, a short one starts it
// (event 40). A hold the pen slides off before 500 ms and back onto the button before release is a
// short press.
TEST_F(HeldButtons, ALongPressNeedsThePenOnTheButtonWhenTheHoldEnds) {
    ASSERT_TRUE(ready());
    const struct {
        int button;
        bool slide_off;
        int event; // the event the release sends (0: none)
        int sound; // the sound the release plays (0: none)
    } cases[] = {
        {IDC_SB_RECORD, false, 42, 0},
        {IDC_SB_RECORD, true, 41, 0},
        {IDC_SB_MEASURE, false, 0, 897},
        {IDC_SB_MEASURE, true, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "button " << c.button << (c.slide_off ? ", slid off" : ""));
        view().clear();
        olza::wave_log_clear();
        const POINT on = centre_of(control(c.button));
        RECT strip{};
        GetWindowRect(TSLINKHwnd(), &strip);
        const POINT off{on.x, strip.top - 40};
        olza::input_stylus_down(on.x, on.y);
        if (c.slide_off)
            olza::input_stylus_move(off.x, off.y);
        run_for(700);
        EXPECT_EQ(played(894), !c.slide_off) << "the long-press sound";
        if (c.slide_off)
            olza::input_stylus_move(on.x, on.y);
        olza::input_stylus_up(on.x, on.y);
        run_for(700);
        const std::vector<int> sent = view().since(0, {0, 10, 21, 22, 26, 20});
        EXPECT_EQ(sent, c.event ? std::vector<int>{c.event} : std::vector<int>{});
        if (c.sound) {
            EXPECT_TRUE(played(c.sound));
        }
        TSLINKStopDist();
        run_for(300);
    }
}

// The pixels of text in `colour` at full strength in a window or bitmap DC, as points.
std::set<std::pair<int, int>> full_pixels(HDC dc, const RECT& area, COLORREF colour) {
    std::set<std::pair<int, int>> out;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(dc, x, y) == colour)
                out.insert({x, y});
    return out;
}

// The points moved so that their box starts at (0, 0).
std::set<std::pair<int, int>> from_corner(const std::set<std::pair<int, int>>& points) {
    int left = INT_MAX, top = INT_MAX;
    for (const auto& [x, y] : points) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    std::set<std::pair<int, int>> out;
    for (const auto& [x, y] : points)
        out.insert({x - left, y - top});
    return out;
}

// "中止" as the font of the button's face draws it 14 pixels high at a weight, alone.
std::set<std::pair<int, int>> drawn_alone(HWND button, int weight) {
    LOGFONT lf{};
    GetObject(reinterpret_cast<HFONT>(SendMessage(button, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    lf.lfHeight = 14;
    lf.lfWidth = 0;
    lf.lfWeight = weight;
    HFONT font = CreateFontIndirect(&lf);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 40);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HGDIOBJ old_font = SelectObject(dc, font);
    RECT all{0, 0, 100, 40};
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, u"中止", 2);
    const auto points = from_corner(full_pixels(dc, all, RGB(255, 0, 0)));
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return points;
}

// While measuring the caption is "中止" in red, weight 800, 14 pixels high, centred at the
// bottom of the face (inside the button's 2-pixel frame).
TEST_F(HeldButtons, TheStopCaptionIsHeavyAndSitsAtTheBottom) {
    ASSERT_TRUE(ready());
    ASSERT_EQ(TSLINKStartDist(), 0);
    ASSERT_TRUE(run_until([&] { return view().count(22) > 0; }));
    const HWND button = control(IDC_SB_MEASURE);
    InvalidateRect(button, nullptr, FALSE);
    olza::testkit::pump();
    olza::testkit::save_screenshot("tslinkT_statusbar_measuring");
    RECT client{};
    GetClientRect(button, &client);
    // Below the running bar and the laser mark across the top of the face.
    const RECT below_top{client.left, client.top + 8, client.right, client.bottom};
    HDC dc = GetDC(button);
    const std::set<std::pair<int, int>> seen = full_pixels(dc, below_top, RGB(255, 0, 0));
    ReleaseDC(button, dc);
    TSLINKStopDist();
    ASSERT_FALSE(seen.empty());
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const auto& [x, y] : seen) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const RECT face{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    EXPECT_GE(top, face.bottom - 14) << "within the 14 pixels of the face's foot";
    EXPECT_GE(bottom, face.bottom - 5) << "down at the foot";
    EXPECT_LE(std::abs((left + right + 1) - (face.left + face.right)), 2) << "centred";
    const auto heavy = drawn_alone(button, FW_EXTRABOLD);
    EXPECT_NE(heavy, drawn_alone(button, FW_NORMAL));
    EXPECT_EQ(from_corner(seen), heavy) << "drawn 14 pixels high at weight 800";
}

} // namespace
