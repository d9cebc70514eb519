// The static control: taps through a plain static, STN_CLICKED with SS_NOTIFY, pictures that
// size the control, and owner drawing.

#include "control_test.h"

namespace olza::test {
namespace {

// Checks how static controls treat taps, pictures and owner drawing, by creating them on the
// test's parent window and reading the message log, window sizes and screen pixels. Where a test
// needs several controls, their ids count up from this one so that notifications can be told
// apart.
constexpr int kStatic = 50;

class StaticTest : public ControlTest {};

TEST_F(StaticTest, PlainStaticLetsTapsThroughNotifyingOneReports) {
    make(WC_STATIC, SS_LEFT, {10, 10, 110, 30}, kStatic, u"器械高");
    pump();
    MessageLog::get().clear();
    tap(20, 20);
    bool parent_got_it = false;
    for (const Logged& l : MessageLog::get().entries())
        parent_got_it = parent_got_it || (l.hwnd == m_parent && l.message == WM_LBUTTONDOWN);
    EXPECT_TRUE(parent_got_it) << "the tap reaches the window beneath the label";
    MessageLog::get().clear();
    HWND notifying = make(WC_STATIC, SS_LEFT | SS_NOTIFY, {10, 40, 110, 60}, kStatic + 1, u"Tap");
    tap(20, 50);
    // 100 ms is short enough for the second tap to count as a double tap, so it reports STN_DBLCLK
    // and not another STN_CLICKED.
    clock_advance(100);
    tap(20, 50);
    EXPECT_EQ(notifications(kStatic + 1), (std::vector<WORD>{STN_CLICKED, STN_DBLCLK}));
    EXPECT_EQ(SendMessage(notifying, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(StaticTest, IconAndBitmapSizeTheControl) {
    // Made with no width or height, so the 32 x 32 measured below can only come from the icon.
    HWND icon = make(WC_STATIC, SS_ICON, {10, 10, 10, 10}, kStatic);
    HICON question = LoadIcon(nullptr, IDI_QUESTION);
    // The return value is the icon held before; there was none.
    EXPECT_EQ(SendMessage(icon, STM_SETICON, reinterpret_cast<WPARAM>(question), 0), 0);
    RECT r{};
    GetWindowRect(icon, &r);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 32);
    EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(question));

    GdiObject<HBITMAP> bitmap(CreateBitmap(12, 8, 1, 32, nullptr));
    HWND centred = make(WC_STATIC, SS_BITMAP | SS_CENTERIMAGE, {100, 10, 160, 70}, kStatic + 1);
    HWND sized = make(WC_STATIC, SS_BITMAP, {200, 10, 260, 70}, kStatic + 2);
    SendMessage(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
    SendMessage(sized, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
    GetWindowRect(centred, &r);
    EXPECT_EQ(r.right - r.left, 60) << "SS_CENTERIMAGE keeps the control's size";
    GetWindowRect(sized, &r);
    EXPECT_EQ(r.right - r.left, 12);
    EXPECT_EQ(r.bottom - r.top, 8);
    pump();
    // The bitmap is black, centred in the 60 x 60 control.
    EXPECT_EQ(screen_pixel(130, 40), RGB(0, 0, 0));
    // The 12 x 8 bitmap covers 124 to 136 across and 36 to 44 down, so this point near the
    // control's corner shows the background.
    EXPECT_EQ(screen_pixel(102, 12), GetSysColor(COLOR_BTNFACE));
    // The controls go while the bitmap they show still exists.
    DestroyWindow(centred);
    DestroyWindow(sized);
}

TEST_F(StaticTest, OwnerDrawnStatic) {
    std::vector<DRAWITEMSTRUCT> drawn;
    // Set before the control is made, so that its first paint is caught.
    set_hook([&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
        if (m != WM_DRAWITEM)
            return false;
        // Copied, because the structure behind lp is only good while the message is handled.
        drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        r = TRUE;
        return true;
    });
    HWND h = make(WC_STATIC, SS_OWNERDRAW, {10, 10, 60, 30}, kStatic);
    pump();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_STATIC));
    EXPECT_EQ(drawn[0].hwndItem, h);
    // The item rectangle is in client coordinates: 60 - 10 = 50.
    EXPECT_EQ(drawn[0].rcItem.right, 50);
}

} // namespace
} // namespace olza::test
