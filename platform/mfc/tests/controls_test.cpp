// The control wrappers: a few round trips through their messages, and an owner-drawn button
// drawing itself from the WM_DRAWITEM its parent passes back.

#include "window_test.h"

#include "platform/mfc.h"
#include "platform/mfc/button.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/edit.h"
#include "platform/mfc/list_box.h"
#include "platform/mfc/scroll_bar.h"
#include "platform/mfc/static_control.h"

namespace olza::test {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

// The popup has no frame and sits at the screen's origin, so a child's position inside it is also
// its position on the screen. The pixel checks depend on that.
class ControlsTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }
    CWnd m_parent;
};

TEST_F(ControlsTest, ListsAndFieldsRoundTrip) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 100, 80), &m_parent, 10));
    EXPECT_EQ(combo.AddString(u"一"), 0);
    EXPECT_EQ(combo.AddString(u"二"), 1);
    // Inserting at 0 moves the two earlier entries to 1 and 2. The style has no sorting, so
    // entries stay where they were put.
    EXPECT_EQ(combo.InsertString(0, u"零"), 0);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    CString text;
    combo.GetLBText(2, text);
    EXPECT_EQ(text, u"二");
    // A start of -1 searches the list from its beginning.
    EXPECT_EQ(combo.FindStringExact(-1, u"一"), 1);
    EXPECT_NE(combo.SetItemData(1, 4711), CB_ERR);
    EXPECT_EQ(combo.GetItemData(1), 4711u);

    CListBox list;
    ASSERT_TRUE(list.Create(LBS_NOTIFY | WS_VISIBLE, CRect(0, 100, 100, 180), &m_parent, 11));
    list.AddString(u"a");
    list.AddString(u"bc");
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetTextLen(1), 2);
    list.GetText(1, text);
    EXPECT_EQ(text, u"bc");
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 200, 100, 220), &m_parent, 12));
    edit.SetWindowText(u"12345");
    // The start is included and the end is not, so 1 to 3 selects the 23 of 12345, and replacing
    // it gives 1x45.
    edit.SetSel(1, 3);
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    edit.ReplaceSel(u"x");
    edit.GetWindowText(text);
    EXPECT_EQ(text, u"1x45");
    // The limit applies to text entered later and does not shorten the four characters already
    // there. Selecting everything with 0 and -1 makes room, and abc is then cut to ab.
    edit.LimitText(2);
    edit.SetSel(0, -1);
    edit.ReplaceSel(u"abc");
    edit.GetWindowText(text);
    EXPECT_EQ(text, u"ab");

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(SBS_HORZ | WS_VISIBLE, CRect(0, 230, 200, 246), &m_parent, 13));
    bar.SetScrollRange(0, 50);
    bar.SetScrollPos(20);
    int low = -1;
    int high = -1;
    bar.GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 50);
    EXPECT_EQ(bar.GetScrollPos(), 20);

    CButton check;
    ASSERT_TRUE(check.Create(u"固定", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(120, 0, 200, 20), &m_parent, 14));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    // The mask separates the button type from the other style bits.
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTOCHECKBOX));
}

// Fills itself with one color and counts its draws, so a test can check both that DrawItem ran and
// what it left on the screen.
class RedButton : public CButton {
public:
    int m_draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        ++m_draws;
        // The device context comes with the draw request, so it is wrapped for the call and not
        // released here.
        CDC::FromHandle(lpDrawItemStruct->hDC)->FillSolidRect(&lpDrawItemStruct->rcItem, kRed);
    }
};

TEST_F(ControlsTest, OwnerDrawnButtonDrawsItself) {
    RedButton button;
    ASSERT_TRUE(button.Create(u"", BS_OWNERDRAW | WS_VISIBLE, CRect(10, 10, 50, 30), &m_parent, 20));
    // The button is drawn in answer to messages, so these have to be handled before the count and
    // the pixels are read.
    mfc_pump_until_idle();
    EXPECT_GE(button.m_draws, 1);
    // Right and bottom edges lie outside the rectangle: (49, 29) is its last pixel and (50, 30)
    // the first one beyond it.
    EXPECT_EQ(screen_pixel(10, 10), kRed);
    EXPECT_EQ(screen_pixel(49, 29), kRed);
    EXPECT_NE(screen_pixel(50, 30), kRed);
}

} // namespace
} // namespace olza::test
