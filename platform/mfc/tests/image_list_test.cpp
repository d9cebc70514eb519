// CImageList: made from a bitmap resource with a mask colour, owning its list, the same wrapper
// back from FromHandle, temporaries that do not own, and a list view's state images.

#include "window_test.h"

#include "commctrl/commctrl_resource.h"

#include "platform/core/errors.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/geometry.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::test {
namespace {

// Checks CImageList from outside, through counts, handles and painted pixels. Canvas supplies a
// white surface on which pictures of the bitmap strip are drawn, and single pixels read back tell
// painted from masked areas. Other tests follow one HIMAGELIST through creation, Detach and
// Attach, asking FromHandle along the way which wrapper answers for it.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class ImageListTest : public MfcWindowTest {};

// A white 64 x 16 memory DC to draw pictures into.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    Canvas() {
        dc.CreateCompatibleDC(nullptr);
        CDC* screen = CDC::FromHandle(GetDC(nullptr));
        // Matched to the screen DC because a fresh memory DC holds a one-pixel monochrome bitmap,
        // and a bitmap matched to that would have no colours.
        bitmap.CreateCompatibleBitmap(screen, 64, 16);
        ReleaseDC(nullptr, screen->m_hDC);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 64, 16, kWhite);
    }
    // The bitmap has to leave the DC first: members are destroyed in reverse order, bitmap before
    // dc, and GDI does not delete a bitmap that is still selected.
    ~Canvas() { dc.SelectObject(old); }
    COLORREF at(int x, int y) { return dc.GetPixel(x, y); }
};

TEST_F(ImageListTest, MadeFromABitmapResourceWithAMaskColour) {
    CImageList list;
    ASSERT_TRUE(list.Create(IDB_STRIP, 16, 1, kRed));
    EXPECT_EQ(list.GetImageCount(), 3);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16) << "as high as the bitmap";

    Canvas c;
    // Steps of 20 put the 16-pixel pictures at x 0-15, 20-35 and 40-55, so x 25 is column 5 of
    // picture 1 and x 37 lies in a gap.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(list.Draw(&c.dc, i, CPoint(i * 20, 0), ILD_TRANSPARENT));
    EXPECT_EQ(c.at(2, 5), kWhite) << "the mask colour leaves the destination";
    EXPECT_EQ(c.at(12, 5), kBlue);
    EXPECT_EQ(c.at(25, 5), kGreen);
    EXPECT_EQ(c.at(45, 5), kYellow);
    EXPECT_EQ(c.at(37, 5), kWhite) << "between the pictures";

    CImageList opaque;
    ASSERT_TRUE(opaque.Create(IDB_STRIP, 16, 1, CLR_NONE));
    Canvas d;
    opaque.Draw(&d.dc, 0, CPoint(0, 0), ILD_NORMAL);
    EXPECT_EQ(d.at(2, 5), kRed) << "no mask colour: every pixel is drawn";
}

TEST_F(ImageListTest, CreateFailures) {
    CImageList list;
    EXPECT_FALSE(list.Create(IDB_MISSING, 16, 1, kRed));
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
    EXPECT_FALSE(list.Create(IDB_STRIP, 0, 1, kRed)) << "no picture width";
    // Succeeds on the same object because the failed calls above left the wrapper empty.
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR | ILC_MASK, 4, 4));
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_FALSE(list.Create(IDB_STRIP, 16, 1, kRed)) << "the wrapper holds a list already";
    EXPECT_FALSE(list.Create(16, 16, ILC_COLOR, 1, 1));
}

TEST_F(ImageListTest, OwnsItsListAndComesBackFromItsHandle) {
    HIMAGELIST handle = nullptr;
    {
        CImageList list;
        ASSERT_TRUE(list.Create(16, 16, ILC_COLOR, 1, 1));
        handle = list;
        EXPECT_EQ(CImageList::FromHandle(handle), &list);
        CBitmap strip;
        ASSERT_TRUE(strip.LoadBitmap(IDB_STRIP));
        EXPECT_EQ(list.Add(&strip, kRed), 0);
        // The cast picks the overload that takes a mask bitmap. The first Add filled indexes 0 to
        // 2, so this one reports 3, the index of its first new picture.
        EXPECT_EQ(list.Add(&strip, static_cast<CBitmap*>(nullptr)), 3);
        EXPECT_EQ(list.GetImageCount(), 6);
        // An index of -1 removes all pictures but keeps the list itself.
        EXPECT_TRUE(list.Remove(-1));
        EXPECT_EQ(list.GetImageCount(), 0);
    }
    int cx = 0, cy = 0;
    // A marker value, so that the error compared below must come from the failing call and not
    // from an earlier one.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ImageList_GetIconSize(handle, &cx, &cy)) << "destroyed with its wrapper";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    CImageList keeper;
    ASSERT_TRUE(keeper.Create(8, 8, ILC_COLOR, 1, 1));
    HIMAGELIST kept = keeper.Detach();
    EXPECT_EQ(keeper.GetSafeHandle(), nullptr);
    EXPECT_FALSE(keeper.DeleteImageList());
    // A handle nobody attached: a temporary wrapper that leaves the list alone when it goes.
    CImageList* temporary = CImageList::FromHandle(kept);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHandle(), kept);
    EXPECT_EQ(CImageList::FromHandle(kept), temporary);
    // The temporary pointer dangles after this call. The handle stays valid but has no owner until
    // keeper attaches it again.
    mfc_delete_temp_maps();
    EXPECT_TRUE(ImageList_GetIconSize(kept, &cx, &cy)) << "still alive";
    EXPECT_EQ(cx, 8);
    EXPECT_TRUE(keeper.Attach(kept));
    EXPECT_EQ(CImageList::FromHandle(kept), &keeper);
    EXPECT_FALSE(keeper.Attach(kept));
    EXPECT_EQ(CImageList::FromHandle(nullptr), nullptr);
}

TEST_F(ImageListTest, StateImagesOfAListView) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    CListCtrl view;
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 200), &parent, 30));
    CImageList states;
    ASSERT_TRUE(states.Create(IDB_STRIP, 16, 1, kRed));
    // Returns the list that was set before, so null means there was none.
    EXPECT_EQ(view.SetImageList(&states, LVSIL_STATE), nullptr);
    EXPECT_EQ(view.GetImageList(LVSIL_STATE), &states);
    EXPECT_EQ(view.GetImageList(LVSIL_SMALL), nullptr);
}

} // namespace
} // namespace olza::test
