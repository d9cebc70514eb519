// The wrappers of the common controls: each member's message reaches the control and its answer
// comes back (ranges not cut short, previous values returned, buddies as wrappers).

#include "window_test.h"

#include "platform/mfc/edit.h"
#include "platform/mfc/geometry.h"
#include "platform/mfc/progress_ctrl.h"
#include "platform/mfc/slider_ctrl.h"
#include "platform/mfc/spin_button_ctrl.h"
#include "platform/mfc/tab_ctrl.h"

namespace olza::test {
namespace {

// Gives each test a visible popup window as parent for its controls. A failed assertion in SetUp
// keeps the test body from running. The controls are locals of the test body, so their wrappers
// are destroyed before m_parent.
class CommonControlsTest : public MfcWindowTest {
protected:
    void SetUp() override {
        MfcWindowTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }
    CWnd m_parent;
};

TEST_F(CommonControlsTest, TabItemsSelectionAndGeometry) {
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 120), &m_parent, 20));
    EXPECT_EQ(tabs.InsertItem(0, u"ボタン"), 0);
    // The mask names text and parameter only, so the image argument 0 is not used and 77 is stored
    // as the tab's lParam.
    EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, u"分度器", 0, 77), 1);
    EXPECT_EQ(tabs.InsertItem(2, u"設定", -1), 2);
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 0) << "the first tab of an empty control is selected";

    char16_t text[16] = {};
    TCITEM item{};
    // The mask selects the fields GetItem fills in. The text is copied into the caller's buffer,
    // whose size of 16 includes the terminator.
    item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_STATE;
    item.pszText = text;
    item.cchTextMax = 16;
    // Limits the state that is read to this one bit; the checks below follow it from clear to set
    // and back.
    item.dwStateMask = TCIS_HIGHLIGHTED;
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(std::u16string(text), u"分度器");
    EXPECT_EQ(item.lParam, 77);
    EXPECT_EQ(item.dwState & TCIS_HIGHLIGHTED, 0u);
    EXPECT_TRUE(tabs.HighlightItem(1));
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(item.dwState & TCIS_HIGHLIGHTED, static_cast<DWORD>(TCIS_HIGHLIGHTED));
    EXPECT_TRUE(tabs.HighlightItem(1, FALSE));
    ASSERT_TRUE(tabs.GetItem(1, &item));
    EXPECT_EQ(item.dwState & TCIS_HIGHLIGHTED, 0u);

    // With the mask reduced to text, SetItem leaves the tab's parameter and state alone.
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char16_t*>(u"変更");
    EXPECT_TRUE(tabs.SetItem(2, &item));
    // pszText still points at a literal, which GetItem must not write to, so the writable buffer
    // is put back first.
    item.pszText = text;
    item.cchTextMax = 16;
    tabs.GetItem(2, &item);
    EXPECT_EQ(std::u16string(text), u"変更");

    EXPECT_EQ(tabs.SetCurSel(2), 0) << "the previous selection";
    EXPECT_EQ(tabs.GetCurSel(), 2);
    // Three tabs end at index 2, so 7 is refused and the selection stays.
    EXPECT_EQ(tabs.SetCurSel(7), -1);
    EXPECT_EQ(tabs.GetCurSel(), 2);

    CRect second;
    ASSERT_TRUE(tabs.GetItemRect(1, &second));
    EXPECT_FALSE(second.IsRectEmpty());
    TCHITTESTINFO hit{};
    // The center of the tab's rectangle lies on its label, which is what the flags report.
    hit.pt = second.CenterPoint();
    EXPECT_EQ(tabs.HitTest(&hit), 1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));

    // FALSE turns the window rectangle into the display area and TRUE turns a display area back
    // into a window rectangle, so the two calls together restore the start value.
    CRect area(0, 0, 240, 120);
    tabs.AdjustRect(FALSE, &area);
    EXPECT_GE(area.top, second.bottom) << "the display area lies below the tabs";
    tabs.AdjustRect(TRUE, &area);
    EXPECT_EQ(area, CRect(0, 0, 240, 120));

    // Tab 2 is selected; with tab 0 gone the same tab has index 1.
    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetCurSel(), 1) << "the selection follows its tab";
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);
    EXPECT_EQ(tabs.GetCurSel(), -1);
}

TEST_F(CommonControlsTest, ProgressPositionsStepsAndRanges) {
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 16), &m_parent, 21));
    bar.SetRange(0, 100);
    // Starting at -1 shows that GetRange really writes both values.
    int low = -1, high = -1;
    bar.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    // SetPos, OffsetPos and StepIt return the position before the change, so each expected result
    // is the position the previous call left.
    EXPECT_EQ(bar.SetPos(40), 0);
    EXPECT_EQ(bar.GetPos(), 40);
    EXPECT_EQ(bar.SetPos(150), 40);
    EXPECT_EQ(bar.GetPos(), 100) << "kept inside the range";
    EXPECT_EQ(bar.OffsetPos(-30), 100);
    EXPECT_EQ(bar.GetPos(), 70);
    EXPECT_EQ(bar.SetStep(20), 10) << "the first step is 10";
    // Moves by the step set above, from 70 to 90, and returns the 70.
    EXPECT_EQ(bar.StepIt(), 70);
    EXPECT_EQ(bar.GetPos(), 90);

    // These ends do not fit in 16 bits, where the lowest signed value is -32768.
    bar.SetRange32(-50000, 50000);
    bar.GetRange(low, high);
    EXPECT_EQ(low, -50000);
    EXPECT_EQ(high, 50000);
    bar.SetRange32(10, 10);
    bar.GetRange(low, high);
    EXPECT_EQ(high, 50000) << "an empty range is refused";
}

TEST_F(CommonControlsTest, SliderRangeSizesTicksAndPosition) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(0, 0, 200, 30), &m_parent, 22));
    slider.SetRange(0, 10, TRUE);
    EXPECT_EQ(slider.GetRangeMin(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 10);
    // The starting sizes are read and not assumed; the test requires only that the setter returns
    // the value it replaces.
    const int old_line = slider.GetLineSize();
    EXPECT_EQ(slider.SetLineSize(2), old_line);
    EXPECT_EQ(slider.GetLineSize(), 2);
    const int old_page = slider.GetPageSize();
    EXPECT_EQ(slider.SetPageSize(1), old_page);
    EXPECT_EQ(slider.GetPageSize(), 1);
    slider.SetTicFreq(1);
    EXPECT_EQ(slider.GetNumTics(), 11u) << "a tick at every step, both ends included";
    // Ticks at 0, 5 and 10 make three.
    slider.SetTicFreq(5);
    EXPECT_EQ(slider.GetNumTics(), 3u);

    slider.SetPos(7);
    EXPECT_EQ(slider.GetPos(), 7);
    slider.SetPos(12);
    EXPECT_EQ(slider.GetPos(), 10) << "kept inside the range";

    CRect thumb, channel;
    slider.GetThumbRect(&thumb);
    slider.GetChannelRect(&channel);
    EXPECT_FALSE(thumb.IsRectEmpty());
    EXPECT_GT(channel.Width(), thumb.Width());

    // Ends beyond 16 bits stay whole.
    slider.SetRange(-100000, 100000);
    int low = 0, high = 0;
    slider.GetRange(low, high);
    EXPECT_EQ(low, -100000);
    EXPECT_EQ(high, 100000);
}

TEST_F(CommonControlsTest, SpinButtonBaseRangeBuddyAndPosition) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &m_parent, 23));
    CSpinButtonCtrl spin;
    // UDS_SETBUDDYINT makes the control write its position into the buddy's text, which the text
    // checks below rely on.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(60, 0, 76, 20), &m_parent, 24));
    EXPECT_EQ(spin.SetBase(16), 10) << "base 10 at first";
    EXPECT_EQ(spin.GetBase(), 16u);
    EXPECT_EQ(spin.SetBase(7), 0) << "neither 10 nor 16";
    EXPECT_EQ(spin.SetBase(10), 16);

    // The result is the previous buddy, and there was none.
    EXPECT_EQ(spin.SetBuddy(&edit), nullptr);
    ASSERT_NE(spin.GetBuddy(), nullptr);
    EXPECT_EQ(spin.GetBuddy()->m_hWnd, edit.m_hWnd);
    EXPECT_EQ(spin.GetBuddy(), &edit) << "the attached wrapper, not a temporary";

    spin.SetRange(1, 30);
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 30);
    // Read as unsigned 16-bit values these ends would come back as 65531 and 65535.
    spin.SetRange(-5, -1);
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, -5) << "16-bit ends keep their sign";
    EXPECT_EQ(upper, -1);
    spin.SetRange(1, 30);

    // Sets a known position first, so that the next call has a definite previous value to return.
    spin.SetPos(1);
    EXPECT_EQ(spin.SetPos(12), 1);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, u"12") << "the buddy shows the position";
    EXPECT_EQ(spin.GetPos(), 12) << "no error in the high word";
    // GetPos reads the buddy's text. When that is no number the high word reports an error, while
    // the low word keeps the last good position, 12.
    edit.SetWindowText(u"abc");
    EXPECT_NE(HIWORD(spin.GetPos()), 0) << "the buddy's text is no number";
    EXPECT_EQ(LOWORD(spin.GetPos()), 12);

    spin.SetRange32(0, 99999);
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 99999);
    // Writing the position also replaces the abc in the buddy, so the read that follows finds a
    // number again.
    spin.SetPos32(54321);
    // Starts as TRUE so that the check fails unless GetPos32 clears it.
    BOOL error = TRUE;
    EXPECT_EQ(spin.GetPos32(&error), 54321);
    EXPECT_FALSE(error);
}

} // namespace
} // namespace olza::test
