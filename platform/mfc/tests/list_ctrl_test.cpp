// CListCtrl: the members the suite calls, round trips through the list view, a sort whose
// comparison reads the list through the wrapper, label editing, and an owner-drawn list control
// drawing its rows from the WM_DRAWITEM its parent passes back.

#include "window_test.h"

#include "platform/mfc.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::test {
namespace {

// Drives CListCtrl against a real list view that is a child of the fixture's parent window. Most
// tests create a list, load the same four rows with fill, change something through the wrapper and
// read it back through another member. The sort test passes a callback that queries the list while
// it is being sorted, and the owner-draw test records the rows it is asked to paint and then looks
// at the screen.
constexpr COLORREF kRed = RGB(255, 0, 0);

class ListCtrlTest : public MfcWindowTest {
protected:
    // The base set-up runs first, then the parent is made, since the lists are WS_CHILD windows
    // and cannot be created without one.
    void SetUp() override {
        MfcWindowTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    }
    // Rows carry a number, a name and item data 10 + index; row 2, for instance, is "3",
    // "charlie", 12. The name column is tied to sub-item 1. Later expectations depend on these
    // exact values and on the names being out of alphabetical order.
    void fill(CListCtrl& list) {
        list.InsertColumn(0, u"No", LVCFMT_LEFT, 60);
        list.InsertColumn(1, u"名称", LVCFMT_RIGHT, 100, 1);
        const char16_t* names[] = {u"delta", u"alpha", u"charlie", u"bravo"};
        for (int i = 0; i < 4; ++i) {
            // One digit and the terminator; i = 3 gives "4". The scheme holds for at most nine
            // rows.
            char16_t number[2] = {static_cast<char16_t>(u'1' + i), 0};
            EXPECT_EQ(list.InsertItem(i, number), i);
            EXPECT_TRUE(list.SetItemText(i, 1, names[i]));
            EXPECT_TRUE(list.SetItemData(i, 10 + i));
        }
    }
    // As a fixture member it outlives the list objects, which are locals of the test bodies.
    CWnd m_parent;
};

TEST_F(ListCtrlTest, MembersRoundTripThroughTheListView) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 280, 200), &m_parent, 1000));
    fill(list);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetColumnWidth(1), 100);
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_SUBITEM;
    ASSERT_TRUE(list.GetColumn(1, &column));
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(column.iSubItem, 1);
    EXPECT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER));
    EXPECT_GE(list.GetColumnWidth(0), list.GetStringWidth(u"No"));

    EXPECT_EQ(list.GetItemText(2, 1), u"charlie");
    EXPECT_EQ(list.GetItemData(3), 13u);
    // Texts longer than the first buffer come whole.
    CString longer(u'x', 300);
    EXPECT_TRUE(list.SetItemText(0, 1, longer));
    EXPECT_EQ(list.GetItemText(0, 1), longer);
    char16_t small[4] = {};
    // A buffer of 4 has room for three characters and the terminator, so "charlie" is cut to "cha"
    // and the count excludes the terminator.
    EXPECT_EQ(list.GetItemText(2, 1, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"cha");

    // Selection: positions walk the selected items in order.
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
    // The second argument is the new state and the third the mask of bits to change; bits outside
    // the mask keep their value.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    std::vector<int> selected;
    // GetNextSelectedItem returns the item at pos and moves pos on, leaving it null after the last
    // one, so the loop needs no step of its own.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
    // The selection mark is separate from the focus: item 3 has the focus while the mark is still
    // 1. Setting it returns the previous mark.
    EXPECT_EQ(list.GetSelectionMark(), 1);
    EXPECT_EQ(list.SetSelectionMark(3), 1);
    EXPECT_EQ(list.GetItemState(3, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);

    // Check boxes are state images 1 and 2.
    EXPECT_EQ(list.GetCheck(0), -1) << "no state image yet";
    EXPECT_TRUE(list.SetCheck(0));
    EXPECT_EQ(list.GetCheck(0), TRUE);
    // The state image index sits in bits 12 to 15, so image 2 is 0x2000. The check value is that
    // index less one: 2 reads as TRUE, 1 as FALSE and 0, no image, as -1.
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    list.SetCheck(0, FALSE);
    EXPECT_EQ(list.GetCheck(0), FALSE);

    EXPECT_EQ(list.SetExtendedStyle(LVS_EX_FULLROWSELECT), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT));
    CRect row;
    ASSERT_TRUE(list.GetItemRect(2, &row, LVIR_BOUNDS));
    UINT flags = 0;
    // With full-row select on, a point 80 pixels into the row counts as a hit on the item's label,
    // although the first column's text is just "3".
    EXPECT_EQ(list.HitTest(CPoint(row.left + 80, row.top + 1), &flags), 2);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    // The page has room for the four rows, so nothing scrolls and the top index stays 0.
    EXPECT_TRUE(list.EnsureVisible(3, FALSE));
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_GE(list.GetCountPerPage(), 4);
    EXPECT_TRUE(list.SetBkColor(kRed));
    EXPECT_EQ(list.GetBkColor(), kRed);
    EXPECT_TRUE(list.RedrawItems(0, 3));

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListCtrlTest, CheckBoxesOfTheExtendedStyle) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 280, 200), &m_parent, 1000));
    fill(list);
    // Ticked before the style is set, to show in the loop below that switching the check boxes on
    // resets rows that already had a state image.
    list.SetCheck(1);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    ASSERT_NE(list.GetImageList(LVSIL_STATE), nullptr) << "the control made its boxes";
    for (int i = 0; i < list.GetItemCount(); ++i)
        EXPECT_EQ(list.GetCheck(i), FALSE) << "every box starts clear, item " << i;
    EXPECT_TRUE(list.SetCheck(2));
    EXPECT_EQ(list.GetCheck(2), TRUE);
    EXPECT_EQ(ListView_GetCheckState(list.m_hWnd, 2), 1u);
    // The space key ticks the focused item.
    list.SetFocus();
    // The space key acts on the focused item, so row 0 gets the focus first; it need not be
    // selected.
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(list.GetCheck(0), TRUE);
    EXPECT_FALSE(list.SetCheck(9)) << "no such item";
}

// The suite's sorter: both rows found by their data, their texts compared.
struct NameSorter {
    CListCtrl* list;
    int column;
};

// The list view passes the two rows' item data, not their indexes, so each row is looked up again
// by its data at its current position. This needs the data to be unique. With the rows of fill, a
// = 10 and b = 11 compare "delta" with "alpha" and give 1, which puts row "alpha" first.
int compare_names(LPARAM a, LPARAM b, LPARAM sort) {
    auto* s = reinterpret_cast<NameSorter*>(sort);
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = a;
    CString ta = s->list->GetItemText(s->list->FindItem(&find), s->column);
    find.lParam = b;
    CString tb = s->list->GetItemText(s->list->FindItem(&find), s->column);
    return ta < tb ? -1 : (tb < ta ? 1 : 0);
}

TEST_F(ListCtrlTest, SortItemsWithAComparisonThatReadsTheList) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 280, 200), &m_parent, 1000));
    fill(list);
    // Its address travels through SortItems as an integer, so it has to stay alive until the sort
    // returns; column 1 selects the names.
    NameSorter sorter{&list, 1};
    ASSERT_TRUE(list.SortItems(compare_names, reinterpret_cast<DWORD_PTR>(&sorter)));
    std::vector<std::u16string> names, numbers;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        names.push_back(std::u16string(list.GetItemText(i, 1)));
        numbers.push_back(std::u16string(list.GetItemText(i, 0)));
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"bravo", u"charlie", u"delta"}));
    // The numbers and item data must move with their names: "alpha" was row 1, so it brings "2"
    // and 11 to the top.
    EXPECT_EQ(numbers, (std::vector<std::u16string>{u"2", u"4", u"3", u"1"}));
    EXPECT_EQ(list.GetItemData(0), 11u);
}

TEST_F(ListCtrlTest, EditLabelHandsOutTheEditBox) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, CRect(0, 0, 280, 200),
                            &m_parent, 1000));
    fill(list);
    EXPECT_EQ(list.GetEditControl(), nullptr);
    CEdit* edit = list.EditLabel(1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(list.GetEditControl(), edit);
    CString text;
    edit->GetWindowText(text);
    // The box opens holding the item's own label, column 0 of row 1, not its name.
    EXPECT_EQ(text, u"2");
    edit->LimitText(8);
    list.SetFocus();
    mfc_pump_until_idle();
    EXPECT_EQ(list.GetEditControl(), nullptr) << "the edit ended when the box lost the focus";
}

class RedRows : public CListCtrl {
public:
    std::vector<UINT> m_drawn;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        // For a list view itemID is the row index, so the vector records which rows were painted
        // and in what order.
        m_drawn.push_back(lpDrawItemStruct->itemID);
        CDC::FromHandle(lpDrawItemStruct->hDC)->FillSolidRect(&lpDrawItemStruct->rcItem, kRed);
    }
};

TEST_F(ListCtrlTest, OwnerDrawnRowsDrawThemselves) {
    RedRows list;
    // Owner drawing makes the list view send WM_DRAWITEM to its parent, from where it has to come
    // back to DrawItem. Without a header the rows start at the top of the list.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER,
                            CRect(10, 10, 210, 110), &m_parent, 1000));
    list.InsertColumn(0, u"", LVCFMT_LEFT, 200);
    list.InsertItem(0, u"a");
    list.InsertItem(1, u"b");
    // Painting happens while messages are pumped; before this no row has to be drawn.
    mfc_pump_until_idle();
    EXPECT_EQ(list.m_drawn, (std::vector<UINT>{0, 1}));
    CRect second;
    ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_BOUNDS));
    // The parent sits at the screen origin without a border and the list at 10,10 inside it, so
    // adding 10 turns list coordinates into screen ones.
    EXPECT_EQ(screen_pixel(10 + 5, 10 + second.top + 1), kRed);
    EXPECT_NE(screen_pixel(10 + 5, 10 + second.bottom + 2), kRed) << "below the rows";
}

} // namespace
} // namespace olza::test
