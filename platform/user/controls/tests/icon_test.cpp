// Icons: the system icons and their masks, and bad handles.

#include "control_test.h"

namespace olza::test {
namespace {

// Checks the system icons through the public calls, first with a good handle and then with bad
// names and handles. Drawing goes to a 40 x 40 memory bitmap whose pixels are read back, so no
// window is involved.
class IconTest : public ControlTest {};

TEST_F(IconTest, SystemIconsAreSharedAndDrawnWithTheirMask) {
    HICON hand = LoadIcon(nullptr, IDI_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, IDI_ERROR), hand);
    EXPECT_EQ(icon_size(hand).cx, 32);
    EXPECT_TRUE(DestroyIcon(hand)) << "a system icon stays";
    EXPECT_EQ(icon_size(hand).cy, 32);

    // Drawn on green: the corners stay green, the middle is the icon's.
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    GdiObject<HBITMAP> canvas(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueDc dc(CreateCompatibleDC(nullptr));
    DcSelect sel(dc, canvas.get());
    RECT all{0, 0, 40, 40};
    GdiObject<HBRUSH> green(CreateSolidBrush(RGB(0, 255, 0)));
    FillRect(dc, &all, green);
    SetTextColor(dc, RGB(255, 0, 255)); // must not leak into the mask
    // Drawn at 4, 4 the 32 x 32 icon covers 4 to 35 both ways, so pixel 4, 4 is its transparent
    // corner and 8, 20 is its own point 4, 16.
    EXPECT_TRUE(DrawIcon(dc, 4, 4, hand));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 8, 20), RGB(210, 0, 0));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 255));
}

TEST_F(IconTest, UnknownIconsAndHandles) {
    // A marker value, so that the code read afterwards must come from the call under test.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, reinterpret_cast<HICON>(0x1234)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(0x1234)));
}

} // namespace
} // namespace olza::test
