// The drawing and list-view helpers the observation and plane-table screens share: the frame's
// four edges, an image-list image drawn through the platform's function found by name, sorting
// by a column both ways, the double tap as OK and the check-box rows.

#include "libs/formkit/column_sort.h"
#include "libs/formkit/column_width.h"
#include "libs/formkit/draw_helpers.h"
#include "libs/formkit/list_handlers.h"

#include "platform/core/constants.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace olza::formkit {
namespace {

// Gives each test a real report list inside a popup parent, so that the helpers work on live
// list-view messages. Tests add rows, call a helper or hand it a notification built by hand, and
// then read back the row order, the check state or the column widths. The parent counts the OK
// commands that reach it, which is how a double tap is seen to act. The drawing tests use memory
// bitmaps instead and read single pixels.
class SharedHelpers : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = u"SharedHelpersParent";
        RegisterClass(&wc);
        // The counter is static because the window procedure has no fixture object to reach. It
        // outlives each test, so it must start again here.
        s_oks = 0;
        m_parent = CreateWindowEx(0, u"SharedHelpersParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                  nullptr, nullptr, nullptr, nullptr);
        // For a child window the menu argument carries the control id, which the notifications
        // later repeat in idFrom.
        m_list =
            CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 200, m_parent,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(kListId)), nullptr, nullptr);
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 80;
        column.pszText = const_cast<LPWSTR>(u"No");
        SendMessage(m_list, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    }
    void TearDown() override {
        // Destroying the parent takes the child list with it, so the list needs no call of its
        // own.
        DestroyWindow(m_parent);
        ScreenTest::TearDown();
    }
    // Appends rows in the order given, each at the current count. The item data runs from 100
    // upwards and starts at 100 again on every call.
    void AddRows(std::initializer_list<const char16_t*> texts) {
        LPARAM data = 100;
        for (const char16_t* t : texts) {
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
            item.iItem = static_cast<int>(SendMessage(m_list, LVM_GETITEMCOUNT, 0, 0));
            item.pszText = const_cast<LPWSTR>(t);
            item.lParam = data++;
            item.stateMask = LVIS_STATEIMAGEMASK;
            // State image 1 is the unchecked box and 2 the checked one, so every row starts
            // unchecked.
            item.state = INDEXTOSTATEIMAGEMASK(1);
            SendMessage(m_list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    // Reads the first column from top to bottom as the list now stands, so a sort shows up as a
    // changed order. The buffer holds 63 characters and the closing zero.
    std::vector<std::u16string> Rows() const {
        std::vector<std::u16string> out;
        const int n = static_cast<int>(SendMessage(m_list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            WCHAR text[64] = {};
            LVITEM item{};
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessage(m_list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            out.emplace_back(text);
        }
        return out;
    }
    // The state image index sits in bits 12 to 15: 0x1000 comes back as 1, unchecked, and 0x2000
    // as 2, checked.
    UINT Check(int row) const {
        return (static_cast<UINT>(
                    SendMessage(m_list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK)) &
                LVIS_STATEIMAGEMASK) >>
               12;
    }
    // Builds a tap from the row's real icon rectangle: one pixel left of the icon for the check
    // box, two pixels into it for the row itself. iItem stays 0 whatever the row, so only the
    // point tells the handlers which row was tapped.
    NMITEMACTIVATE Tap(int row, bool leftOfIcon) const {
        RECT icon{};
        // LVM_GETITEMRECT reads the wanted part from the left member before it overwrites the
        // rectangle.
        icon.left = LVIR_ICON;
        SendMessage(m_list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon));
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = m_list;
        n.hdr.idFrom = kListId;
        n.ptAction = {leftOfIcon ? icon.left - 1 : icon.left + 2, (icon.top + icon.bottom) / 2};
        return n;
    }

    static constexpr int kListId = 1200;
    HWND m_parent = nullptr;
    HWND m_list = nullptr;
    static inline int s_oks = 0;

private:
    static LRESULT CALLBACK ParentProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
        if (message == WM_COMMAND && LOWORD(wp) == IDOK)
            ++s_oks;
        return DefWindowProc(w, message, wp, lp);
    }
};

TEST_F(SharedHelpers, FrameRectEdgesPaintsOnlyTheEdges) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 10);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 10, 10};
    FillRect(dc, &all, white);
    // Right and bottom are exclusive: the frame's last column is x = 7 and its last row y = 6.
    RECT r{2, 2, 8, 7};
    EXPECT_TRUE(FrameRectEdges(dc, &r, red));
    for (POINT p : {POINT{2, 2}, POINT{7, 2}, POINT{7, 6}, POINT{2, 6}, POINT{5, 2}, POINT{2, 4}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(255, 0, 0)) << p.x << "," << p.y;
    // Two points lie inside the frame, two just past its right and bottom edges, and one outside
    // its top left corner.
    for (POINT p : {POINT{3, 3}, POINT{6, 5}, POINT{8, 2}, POINT{2, 7}, POINT{1, 1}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(red);
    DeleteObject(white);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(SharedHelpers, DrawImageListItemThroughThePlatformFunction) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
    HGDIOBJ old = SelectObject(dc, target);
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR, 1, 1);
    HBITMAP image = CreateCompatibleBitmap(screen, 4, 4);
    {
        HDC idc = CreateCompatibleDC(screen);
        HGDIOBJ iold = SelectObject(idc, image);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        RECT r{0, 0, 4, 4};
        FillRect(idc, &r, blue);
        // The image must be out of this context before ImageList_Add, which cannot work with a
        // bitmap that is still selected elsewhere.
        SelectObject(idc, iold);
        DeleteObject(blue);
        DeleteDC(idc);
    }
    ASSERT_EQ(ImageList_Add(list, image, nullptr), 0);
    EXPECT_TRUE(DrawImageListItem(list, 0, dc, 2, 2, ILD_NORMAL));
    // The 4 by 4 image drawn at (2, 2) covers pixels 2 to 5 both ways, so (3, 3) must be blue.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 255));
    EXPECT_FALSE(DrawImageListItem(list, 5, dc, 0, 0, ILD_NORMAL)); // no such image
    ImageList_Destroy(list);
    SelectObject(dc, old);
    DeleteObject(image);
    DeleteObject(target);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(SharedHelpers, SortByColumnTurnsTheDirection) {
    // Plain text order would put "1-10" before "1-9" and "10" before "2". Here the parts compare
    // as numbers, and the text without a number comes last.
    AddRows({u"10", u"2", u"1-10", u"1-9", u"A"});
    // One bit for each column holds the direction of its next sort: clear means ascending, set
    // means descending. The sort turns the bit afterwards.
    unsigned mask = 0;
    ListSortToggle(m_list, 0, &mask);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"1-9", u"1-10", u"2", u"10", u"A"}));
    EXPECT_EQ(mask, 1u);
    // Through the column-click handler of a dialog with several lists: the other way.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = m_list;
    click.hdr.idFrom = kListId;
    click.iItem = -1;
    click.iSubItem = 0;
    LRESULT result = -1;
    // Bit 0 is still set from the first sort, so this one descends and clears it.
    ListColumnClickWait(m_parent, &click, &result, &mask);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"A", u"10", u"2", u"1-10", u"1-9"}));
    EXPECT_EQ(mask, 0u);
    // A list window's own sort, called with the clicked column.
    int sortedBy = -1;
    // The list has no column 3. That does no harm, since the handler only passes the number on to
    // the callback.
    click.iSubItem = 3;
    ListColumnClick(m_list, &click, &result, [&sortedBy](int column) { sortedBy = column; });
    EXPECT_EQ(sortedBy, 3);
}

// The list screens' column tap: numbered-name order or plain text, the column's bit turned after
// each sort; a column past the 32 bits of the word always sorts ascending and turns nothing.
TEST_F(SharedHelpers, ColumnTapSortsByNameOrPlainText) {
    AddRows({u"12-10", u"7", u"12-3-1", u"12", u"12-3"});
    unsigned mask = 0;
    // Names compare part by part as numbers, and a shorter name comes before the longer ones that
    // begin with it: "12-3", "12-3-1", then "12-10".
    SortListByColumn(m_list, 0, &mask);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"7", u"12", u"12-3", u"12-3-1", u"12-10"}));
    EXPECT_EQ(mask, 1u);
    SortListByColumn(m_list, 0, &mask);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"12-10", u"12-3-1", u"12-3", u"12", u"7"}));
    EXPECT_EQ(mask, 0u);
    // With plain text the characters decide, so "12-10" comes before "12-3" because '1' sorts
    // before '3'. The mask is 0 again at this point, so the order is ascending.
    SortListByColumn(m_list, 0, &mask, true);
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"12", u"12-10", u"12-3", u"12-3-1", u"7"}));
    // The top bit is set beforehand so that any change to the word would show, whether a bit is
    // lost or a wrapped column number sets another one.
    mask = 0x80000000u;
    SortColumnToggle(m_list, 40, &mask);
    EXPECT_EQ(mask, 0x80000000u);
}

// Number columns read each cell with "%lf": an empty or wordy cell is 0.0 and sorts with the
// zeros, 9 before 10, negatives first; two taps give ascending then descending.
TEST_F(SharedHelpers, NumberColumnsSortByValue) {
    AddRows({u"10", u"", u"9", u"-2.5", u"0.0", u"なし", u"100.25"});
    unsigned mask = 0;
    SortListByColumn(m_list, 0, &mask, ColumnOrder::Number);
    const std::vector<std::u16string> up = Rows();
    EXPECT_EQ(up.front(), u"-2.5");
    EXPECT_EQ(std::vector<std::u16string>(up.end() - 3, up.end()),
              (std::vector<std::u16string>{u"9", u"10", u"100.25"}));
    // The empty cell, "0.0" and the wordy cell all count as 0.0 and fill rows 1 to 3. Their order
    // among themselves is left open, so only their values are checked.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(ColumnNumber(up[i]), 0.0) << i;
    EXPECT_EQ(mask, 1u);
    SortListByColumn(m_list, 0, &mask, ColumnOrder::Number);
    EXPECT_EQ(Rows().front(), u"100.25");
    EXPECT_EQ(Rows().back(), u"-2.5");
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(ColumnNumber(u"  12.5000"), 12.5);
    EXPECT_EQ(ColumnNumber(u"VRS(FIX)"), 0.0);
}

// A column is as wide as the list measures its template, with the title and alignment asked for.
TEST_F(SharedHelpers, ListColumnTakesTheTemplateWidth) {
    // The third argument picks the alignment: 1 gives the right-aligned column checked at the end.
    AddListColumn(m_list, 1, 1, u"OOOOOOOOO", u"器械No");
    AddListColumn(m_list, 2, 0, u"OOO", u"属性");
    // The expected width is measured by the list itself, so the test holds for whatever font is in
    // use.
    const int nine =
        static_cast<int>(SendMessage(m_list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(u"OOOOOOOOO")));
    EXPECT_GT(nine, 0);
    EXPECT_EQ(SendMessage(m_list, LVM_GETCOLUMNWIDTH, 1, 0), nine);
    EXPECT_LT(SendMessage(m_list, LVM_GETCOLUMNWIDTH, 2, 0), nine);
    WCHAR title[16] = {};
    LVCOLUMN column{};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 16;
    ASSERT_TRUE(SendMessage(m_list, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(std::u16string(title), u"器械No");
    EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
}

TEST_F(SharedHelpers, DoubleTapIsOkOnlyWithASelectedRow) {
    AddRows({u"1", u"2"});
    // The notification names no row, so the handler has to ask the list for its selection.
    NMHDR n{m_list, kListId, static_cast<UINT>(NM_DBLCLK)};
    LRESULT result = -1;
    ListDblClkOk(m_parent, &n, &result);
    // The result is set even when nothing is selected and no OK is sent.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s_oks, 0);
    LVITEM sel{};
    sel.stateMask = sel.state = LVIS_SELECTED;
    SendMessage(m_list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&sel));
    ListDblClkOk(m_parent, &n, &result);
    EXPECT_EQ(s_oks, 1);
}

TEST_F(SharedHelpers, SearchRowsAnswerTheRecordOfTheirSeqNumber) {
    // Sorted lists show the rows out of order: the number in the first column says the record.
    AddRows({u"  3", u" 12", u"  1", u"x"});
    EXPECT_EQ(ListSelectedRow(m_list), -1);
    EXPECT_EQ(ListSeqOfRow(m_list, -1), -1);
    // The numbers count from 1 and the records from 0, so "  3" stands for record 2. Leading
    // blanks are skipped.
    EXPECT_EQ(ListSeqOfRow(m_list, 0), 2);
    EXPECT_EQ(ListSeqOfRow(m_list, 1), 11);
    EXPECT_EQ(ListSeqOfRow(m_list, 2), 0);
    EXPECT_EQ(ListSeqOfRow(m_list, 3), -1) << "a row without a number stands for no record";
    LVITEM sel{};
    sel.stateMask = sel.state = LVIS_SELECTED;
    SendMessage(m_list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&sel));
    EXPECT_EQ(ListSelectedRow(m_list), 1);
}

TEST_F(SharedHelpers, CheckRowsTurnLeftOfTheIconOrOnADoubleTap) {
    AddRows({u"1", u"2"});
    // Starts at -1, so that the 0 checked below must have come from the handler.
    LRESULT result = -1;
    NMITEMACTIVATE right = Tap(0, false);
    CheckListTap(&right, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Check(0), 1u) << "a tap on the row itself leaves the check";
    NMITEMACTIVATE left = Tap(0, true);
    CheckListTap(&left, &result);
    EXPECT_EQ(Check(0), 2u);
    // The same tap a second time takes the check away again: 1, 2, 1.
    CheckListTap(&left, &result);
    EXPECT_EQ(Check(0), 1u);
    // The point lies on the second row while iItem says 0. That row alone turns, so the row is
    // found from the point.
    NMITEMACTIVATE twice = Tap(1, false);
    CheckListDblTap(&twice, &result);
    EXPECT_EQ(Check(1), 2u);
    EXPECT_EQ(Check(0), 1u);
    NMITEMACTIVATE nowhere{};
    nowhere.hdr.hwndFrom = m_list;
    // Near the foot of the 200-pixel list, below both rows, so the double tap meets no row and
    // changes nothing.
    nowhere.ptAction = {5, 190};
    CheckListDblTap(&nowhere, &result);
    EXPECT_EQ(Check(1), 2u);
}

// The columns of a list fitted to their texts: the numbers side by side on the list's width, the
// name column taking what is left, or its own texts when nothing is.
TEST_F(SharedHelpers, ColumnsFitTheirTextsAndTheNameTakesTheRest) {
    struct Case {
        const char* name;
        int list_width;
        bool name_takes_the_rest;
    };
    // The same six columns go into a list wide enough for all their texts and into one that is
    // not, to reach both ways of sizing the name column.
    const Case cases[] = {{"room for all", 400, true}, {"too narrow", 150, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND list = CreateWindowEx(0, WC_LISTVIEW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0,
                                   c.list_width, 150, m_parent, nullptr, nullptr, nullptr);
        const struct {
            const char16_t* head;
            int fmt;
        } columns[] = {{u"Chk", LVCFMT_LEFT},   {u"No", LVCFMT_RIGHT},     {u"名称", LVCFMT_LEFT},
                       {u"較差", LVCFMT_RIGHT}, {u"距離差", LVCFMT_RIGHT}, {u"定数", LVCFMT_LEFT}};
        for (int i = 0; i < 6; ++i) {
            LVCOLUMN column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = columns[i].fmt;
            // The starting width is the same for every column, so the differing widths found later
            // come from the fitting.
            column.cx = ColumnWidth(55); // drawn for the small screen
            column.pszText = const_cast<LPWSTR>(columns[i].head);
            SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        const std::vector<std::vector<const char16_t*>> rows = {
            {u"○", u"   12", u"T12", u"  3", u"  1", u"359-59-58"},
            {u"×", u"12345", u"境界点の名称", u"-999", u"999", u"0-00-02"}};
        for (size_t r = 0; r < rows.size(); ++r) {
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.pszText = const_cast<LPWSTR>(rows[r][0]);
            SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            // LVM_INSERTITEM fills only the first column; the other cells can be set once the row
            // exists.
            for (int i = 1; i < 6; ++i) {
                item.iSubItem = i;
                item.pszText = const_cast<LPWSTR>(rows[r][static_cast<size_t>(i)]);
                SendMessage(list, LVM_SETITEMTEXT, r, reinterpret_cast<LPARAM>(&item));
            }
        }
        // Column 2 is the name column, the one that may take the space left over.
        FitColumnsToTexts(list, 2);
        auto width = [&](int i) { return static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, i, 0)); };
        auto text = [&](const char16_t* t) {
            return static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(t)));
        };
        int total = 0;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            total += width(i);
            // The heading counts as well as the cells, so a column with short texts still shows
            // its title.
            int widest = text(columns[i].head);
            for (const auto& row : rows)
                widest = std::max(widest, text(row[static_cast<size_t>(i)]));
            if (i != 2) {
                // Together the two limits allow 1 to 11 pixels beyond the widest text. The name
                // column is left out, since its width may come from the space left over.
                EXPECT_GT(width(i), widest) << "the column's widest text with its inset";
                EXPECT_LT(width(i), widest + 12) << "and no more";
            }
        }
        RECT client{};
        GetClientRect(list, &client);
        if (c.name_takes_the_rest) {
            // An exact match means the name column got the client width less the other five
            // columns.
            EXPECT_EQ(total, client.right) << "the numbers show without scrolling";
        } else {
            // The columns may run past the edge here, so the list scrolls and the name is not
            // squeezed below its longest text.
            EXPECT_GT(total, client.right);
            EXPECT_GT(width(2), text(u"境界点の名称")) << "the name's own width";
        }
        DestroyWindow(list);
    }
}

} // namespace
} // namespace olza::formkit
