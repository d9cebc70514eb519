// Image lists: adding strips with a mask bitmap or a key colour, drawing at named pixels, bad
// handles, the class registration, and ImageList_Draw found by name in "coredll.dll".

#include "commctrl_test.h"

#include "platform/core/errors.h"
#include "platform/kernel/module.h"

namespace olza::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kKey = RGB(216, 243, 250);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A colour DIB section drawn with rectangles.
struct Picture {
    // Declared before dc so that it is destroyed after it: a bitmap still selected into a DC
    // cannot be deleted.
    GdiObject<HBITMAP> bitmap;
    UniqueDc dc{CreateCompatibleDC(nullptr)};
    HGDIOBJ old = nullptr;
    Picture(int w, int h, COLORREF background) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height makes the rows run top-down, so y = 0 is the first row in memory.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // The DC's original bitmap is kept because release_dc needs something to select in place
        // of this one.
        old = SelectObject(dc, static_cast<HGDIOBJ>(bitmap.get()));
        paint(RECT{0, 0, w, h}, background);
    }
    // Reaches the bitmap only while it is selected into dc, so painting has to be finished before
    // release_dc is called.
    void paint(RECT r, COLORREF c) {
        GdiObject<HBRUSH> brush(CreateSolidBrush(c));
        FillRect(dc, &r, brush);
    }
    // Lets go of the bitmap, so that it can be added to a list.
    HBITMAP release_dc() {
        SelectObject(dc, old);
        return bitmap.get();
    }
};

using ImageListTest = testkit::ScreenTest;

TEST_F(ImageListTest, AddMaskedDrawsOnlyTheOpaquePixels) {
    // The initial size of 2 is no limit: the test ends up with four pictures in this list.
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 2, 2);
    ASSERT_NE(list, nullptr);
    // Two pictures: red and blue, each with a key-coloured 4 x 4 corner at the top left.
    Picture strip(16, 8, kKey);
    strip.paint(RECT{0, 0, 8, 8}, kRed);
    strip.paint(RECT{8, 0, 16, 8}, kBlue);
    // The corners go on after the red and blue squares, which would otherwise cover them.
    strip.paint(RECT{0, 0, 4, 4}, kKey);
    strip.paint(RECT{8, 0, 12, 4}, kKey);
    // The 16 pixel wide strip is cut into 8 pixel pictures, giving indexes 0 and 1. The return
    // value is the index of the first picture added, so adding the strip again yields 2 and the
    // count becomes 4.
    EXPECT_EQ(ImageList_AddMasked(list, strip.release_dc(), kKey), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap.get(), kKey), 2) << "indexes go on";
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 8);

    Picture target(20, 20, kWhite);
    struct Case {
        UINT style;
        int index;
        POINT at;
        COLORREF colour;
    };
    // Each picture is drawn at (2, 2), so a target pixel maps to the picture pixel two less in
    // both directions. (3, 3) is picture pixel (1, 1), inside the 4 x 4 key corner; (6, 3) is (4,
    // 1), just right of it; (9, 9) is (7, 7), the last pixel; (10, 10) is already outside.
    static const Case cases[] = {
        {ILD_TRANSPARENT, 0, {3, 3}, kWhite}, // key corner: the destination shows
        {ILD_TRANSPARENT, 0, {6, 3}, kRed},     {ILD_TRANSPARENT, 0, {9, 9}, kRed},
        {ILD_TRANSPARENT, 0, {10, 10}, kWhite}, // outside the picture
        {ILD_NORMAL, 1, {5, 5}, kWhite},        {ILD_NORMAL, 1, {2, 9}, kBlue},
    };
    for (const Case& c : cases) {
        // Packs the point into one number for the failure message: (6, 3) shows as 603.
        SCOPED_TRACE(c.at.x * 100 + c.at.y);
        // Wiped before each draw, so a pixel left by an earlier case cannot satisfy a later one.
        target.paint(RECT{0, 0, 20, 20}, kWhite);
        EXPECT_TRUE(ImageList_Draw(list, c.index, target.dc, 2, 2, c.style));
        EXPECT_EQ(GetPixel(target.dc, c.at.x, c.at.y), c.colour);
    }
    // A marker value set beforehand proves that the failing call itself sets the error. Index 4 is
    // the first one past the four pictures.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ImageList_Draw(list, 4, target.dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST_F(ImageListTest, AddWithAMaskBitmap) {
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR16 | ILC_MASK, 1, 1);
    Picture image(4, 4, kRed);
    // Monochrome mask: the top row is white (transparent).
    const BYTE rows[4][2] = {{0xF0, 0}, {0, 0}, {0, 0}, {0, 0}};
    // One bit per pixel, and each row padded to two bytes: the top row's 0xF0 sets its four
    // leftmost bits and the other rows are clear. Set bits leave the destination showing.
    GdiObject<HBITMAP> mask(CreateBitmap(4, 4, 1, 1, rows));
    EXPECT_EQ(ImageList_Add(list, image.release_dc(), mask), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 1);
    Picture target(6, 6, kBlue);
    EXPECT_TRUE(ImageList_Draw(list, 0, target.dc, 1, 1, ILD_TRANSPARENT));
    // Drawn at (1, 1), so this is picture pixel (1, 0) in the masked top row and the blue target
    // shows. (2, 2) is picture pixel (1, 1), and (5, 5) lies just past the 4 x 4 picture.
    EXPECT_EQ(GetPixel(target.dc, 2, 1), kBlue);
    EXPECT_EQ(GetPixel(target.dc, 2, 2), kRed);
    EXPECT_EQ(GetPixel(target.dc, 4, 4), kRed);
    EXPECT_EQ(GetPixel(target.dc, 5, 5), kBlue);

    // Without ILC_MASK nothing is transparent, whatever the mask or key says.
    HIMAGELIST opaque = ImageList_Create(4, 4, ILC_COLOR32, 1, 1);
    EXPECT_EQ(ImageList_Add(opaque, image.bitmap.get(), mask), 0);
    // The key equals the colour of the whole picture, so with a mask nothing of it would be drawn;
    // the red pixel below shows that the key was ignored.
    EXPECT_EQ(ImageList_AddMasked(opaque, image.bitmap.get(), kRed), 1);
    EXPECT_TRUE(ImageList_Draw(opaque, 1, target.dc, 1, 1, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(target.dc, 2, 1), kRed);
    // Removing one index leaves the other picture in the list, while -1 removes all that remain.
    EXPECT_TRUE(ImageList_Remove(opaque, 0));
    EXPECT_EQ(ImageList_GetImageCount(opaque), 1);
    EXPECT_TRUE(ImageList_Remove(opaque, -1));
    EXPECT_EQ(ImageList_GetImageCount(opaque), 0);
    ImageList_Destroy(opaque);
    ImageList_Destroy(list);
}

TEST_F(ImageListTest, BadHandlesAndArgumentsFail) {
    SetLastError(0xdeadbeef);
    EXPECT_EQ(ImageList_Create(0, 8, ILC_MASK, 1, 1), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HIMAGELIST list = ImageList_Create(8, 8, ILC_MASK, 1, 1);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(ImageList_Destroy(list));

    Picture target(4, 4, kWhite);
    SetLastError(0xdeadbeef);
    // The handle is stale here, so the error is ERROR_INVALID_HANDLE and not the
    // ERROR_INVALID_PARAMETER that bad arguments to a live list give.
    EXPECT_FALSE(ImageList_Draw(list, 0, target.dc, 0, 0, ILD_NORMAL)) << "destroyed";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    int cx = 0, cy = 0;
    // The address of a local int stands for a handle that never was a list; the call has to refuse
    // it rather than read a list from it.
    EXPECT_FALSE(ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(&cx), &cx, &cy));
}

TEST_F(ImageListTest, CoredllExportsImageListDraw) {
    HMODULE core = LoadLibrary(u"\\Windows\\COREDLL.DLL");
    ASSERT_NE(core, nullptr);
    using DrawFn = BOOL (*)(HIMAGELIST, int, HDC, int, int, UINT);
    auto draw = reinterpret_cast<DrawFn>(GetProcAddress(core, "ImageList_Draw"));
    ASSERT_NE(draw, nullptr);
    // The export must be the very function the tests link against, not a wrapper around it.
    EXPECT_EQ(draw, &ImageList_Draw);

    // Called through the looked-up address, it draws.
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32, 1, 1);
    Picture image(2, 2, kRed);
    ImageList_Add(list, image.release_dc(), nullptr);
    Picture target(4, 4, kWhite);
    EXPECT_TRUE(draw(list, 0, target.dc, 1, 1, ILD_NORMAL));
    EXPECT_EQ(GetPixel(target.dc, 1, 1), kRed);
    EXPECT_EQ(GetPixel(target.dc, 0, 0), kWhite);
    ImageList_Destroy(list);
    EXPECT_TRUE(FreeLibrary(core));
}

TEST_F(ImageListTest, DrawingLeavesNoDrawingObjectsBehind) {
    // Counted before anything is created. The inner block ends before the second count, so the
    // bitmaps and DCs of both Pictures are gone by then and a difference could only come from the
    // list or its drawing.
    size_t before = gdi_object_count();
    {
        HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
        // Eight pixels wide gives two 4 x 4 pictures, of which only the first has a key-coloured
        // corner; the loop thus draws one with and one without transparent pixels.
        Picture image(8, 4, kRed);
        image.paint(RECT{0, 0, 2, 2}, kKey);
        ImageList_AddMasked(list, image.release_dc(), kKey);
        Picture target(8, 8, kWhite);
        for (UINT style : {ILD_NORMAL, ILD_TRANSPARENT})
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(ImageList_Draw(list, i, target.dc, 0, 0, style));
        ImageList_Destroy(list);
    }
    EXPECT_EQ(gdi_object_count(), before);
}

TEST_F(ImageListTest, InitCommonControlsRegistersEveryClass) {
    // The first field is the structure's size, and 4 is too small for its two 32-bit fields.
    INITCOMMONCONTROLSEX bad{4, ICC_WIN95_CLASSES};
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(InitCommonControlsEx(&bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));

    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init)) << "already registered at load: still a success";
    InitCommonControls();
    for (const char16_t* name : {WC_TABCONTROL, PROGRESS_CLASS, TRACKBAR_CLASS, UPDOWN_CLASS}) {
        SCOPED_TRACE(utf8(name));
        WNDCLASS wc{};
        EXPECT_TRUE(GetClassInfo(nullptr, name, &wc));
    }
}

} // namespace
} // namespace olza::test
