/*
 * Edits one stored figure: its attribute and the points that belong to it. OnInitDialog reads the
 * figure and fills two tables, one of attributes and one of member points. The number box and the
 * attribute table follow each other, through OnNumberLeft one way and OnAttributeChanged the
 * other. Removing a member just sets a flag in m_removed; the database is written in OnOK, in a
 * single call that carries the header and the remaining members.
 */
#include "programs/tableobs/figure_change.h"

#include "programs/tableobs/data_list.h"
#include "programs/tableobs/list_rows.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/list_handlers.h"
#include "libs/formkit/write_error_box.h"
#include "outside/attrkit/attrkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <cstring>

namespace olza::tableobs {
namespace {

constexpr ListColumn kAttributeColumns[] = {{u"属性", 0, 7}, {u"備考", 0, 19}, {u"図形区分", 0, 15}};
constexpr ListColumn kMemberColumns[] = {
    {u"No", 0, 7}, {u"名称", 0, 13}, {u"Ｘ座標", 1, 13}, {u"Ｙ座標", 1, 13}, {u"Ｚ座標", 1, 13},
};
// These are values as CnvZukeiNo returns them, so a class code has to go through that conversion
// before it is compared with them.
constexpr int kLineClass = 13;
constexpr int kMarkClass = 15;
constexpr int kTextClass = 18;
constexpr int kMarks = 15; // mark numbers 0-14

void AddColumns(HWND list, std::span<const ListColumn> columns) {
    ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    AddListColumns(list, columns);
}

// Appends a row and ties data to it as the item parameter, which stays with the row when its
// position changes. The cells must not be empty, because the first one is read unconditionally.
// The casts drop const since the list view structure has one text pointer for both reading and
// writing.
void AddRow(HWND list, std::initializer_list<std::u16string> cells, LPARAM data) {
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<LPWSTR>(cells.begin()->c_str());
    item.lParam = data;
    // The cells are written to the index the control returns, which is where the row really went.
    const int row = static_cast<int>(::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    int column = 0;
    for (const std::u16string& text : cells) {
        LVITEM sub{};
        sub.iSubItem = column++;
        sub.pszText = const_cast<LPWSTR>(text.c_str());
        ::SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
}

int RowCount(HWND list) {
    return static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
}

std::u16string ClassName(int classCode) {
    WCHAR name[16] = {};
    GetZukeiName(CnvZukeiNo(classCode), name);
    return name;
}

// The kind and its values that a figure of the class takes; other classes keep the figure's.
void TakeClass(GenHeadRec* head, const AttrRecord& attribute) {
    const int klass = CnvZukeiNo(attribute.classCode);
    if (klass != kLineClass && klass != kMarkClass && klass != kTextClass)
        return;
    // Clears the values of the earlier kind, so that they are not taken for values of the new one.
    std::memset(&head->line, 0, sizeof head->text);
    if (klass == kLineClass) {
        head->kind = 1;
        head->line.markOrType = 1;
        head->line.width = 1;
    } else if (klass == kMarkClass) {
        head->kind = 0;
        // Numbers past the last mark wrap round: 14 stays 14, 15 becomes 0 and 17 becomes 2.
        head->line.markOrType = attribute.mark >= kMarks ? attribute.mark % kMarks : attribute.mark;
    } else {
        head->kind = 2; // an empty text
    }
}

} // namespace

BEGIN_MESSAGE_MAP(GenkyoChg, TDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_TABLE_FIGURE_ATTRIBUTES, OnAttributeChanged)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_TABLE_FIGURE_ATTRIBUTES, OnAttributeHeader)
ON_EN_KILLFOCUS(IDC_TABLE_FIGURE_NUMBER, OnNumberLeft)
ON_BN_CLICKED(IDC_TABLE_LIST_DELETE, OnRemoveMember)
END_MESSAGE_MAP()

GenkyoChg::GenkyoChg(int32_t figure, CWnd* parent) : TDialog(IDD_TABLE_FIGURE_CHANGE, parent), m_id(figure) {}

BOOL GenkyoChg::OnInitDialog() {
    TDialog::OnInitDialog();
    {
        // Lives to the end of this block and so covers the filling of both tables; the selection
        // made by ShowAttribute comes after it is gone.
        formkit::ReportsHeld held;
        int32_t count = 0;
        if (MapdbGen_Get(m_id, &count, &m_head, &m_time) == 0 && count > 0) {
            m_members.resize(static_cast<size_t>(count));
            // The call takes neither a figure nor a size, so it has to follow the MapdbGen_Get for
            // this figure, with the buffer already sized to its count. If it fails, the dialog
            // goes on without members.
            if (MapdbGen_GetLst(m_members.data()) != 0)
                m_members.clear();
        }
        // Kept the same length as m_members, so that one index means the same member in both.
        m_removed.assign(m_members.size(), false);
        ShowMemberCount(count);
        SetDlgItemText(IDC_TABLE_FIGURE_STAMP, ShortDateTime(m_time).c_str());
        LinkEdit(m_number, IDC_TABLE_FIGURE_NUMBER, m_head.attribute, 1, 9999, 4);
        m_attributes = ::GetDlgItem(m_hWnd, IDC_TABLE_FIGURE_ATTRIBUTES);
        m_memberList = ::GetDlgItem(m_hWnd, IDC_TABLE_LIST);
        AddColumns(m_attributes, kAttributeColumns);
        AddColumns(m_memberList, kMemberColumns);
        FillAttributes();
        FillMembers();
    }
    ShowAttribute(m_head.attribute);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void GenkyoChg::FillAttributes() {
    ::SendMessage(m_attributes, WM_SETREDRAW, FALSE, 0);
    const int count = JZokuseiFileCntGet();
    LPARAM data = 0;
    for (int i = 0; i < count; ++i) {
        AttrRecord rec{};
        // An attribute that cannot be read is left out and the rest are still listed.
        if (JZokuseiFileIdxGet(i, &rec) != 0)
            continue;
        WCHAR name[30] = {};
        JCharToTChar(rec.name, name, 30);
        AddRow(m_attributes, {format(u"%4d", rec.number), name, ClassName(rec.classCode)}, data++);
    }
    ::SendMessage(m_attributes, WM_SETREDRAW, TRUE, 0);
}

void GenkyoChg::FillMembers() {
    ::SendMessage(m_memberList, WM_SETREDRAW, FALSE, 0);
    for (size_t i = 0; i < m_members.size(); ++i) {
        MapPntRec p{};
        if (MapdbPnt_Get(m_members[i], &p) != 0)
            continue; // unlisted, still a member
        const PointRow texts = PointRowTexts(p);
        // The row carries the member's index in m_members, not its row number. If member 1 of
        // three cannot be read, the two rows carry 0 and 2.
        AddRow(m_memberList, {texts[0], texts[1], texts[2], texts[3], texts[4]}, static_cast<LPARAM>(i));
    }
    ::SendMessage(m_memberList, WM_SETREDRAW, TRUE, 0);
}

void GenkyoChg::ShowMemberCount(int count) {
    SetDlgItemText(IDC_TABLE_LIST_COUNT, format(u"%d点", count).c_str());
}

// Rows are matched by their text, so the format here must equal the one in FillAttributes: number
// 12 is "  12" in both. Without a match the selection stays as it is.
void GenkyoChg::ShowAttribute(int number) {
    const std::u16string text = format(u"%4d", number);
    for (int r = 0; r < RowCount(m_attributes); ++r)
        if (formkit::ListItemText(m_attributes, r, 0) == text) {
            formkit::ListShowRow(m_attributes, r);
            return;
        }
}

void GenkyoChg::OnAttributeChanged(NMHDR* notify, LRESULT* result) {
    *result = 0;
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(notify);
    // Passes just the change from unselected to selected. An item index of -1 stands for a change
    // to the whole list and names no row.
    if ((change->uNewState & LVIS_SELECTED) == 0 || (change->uOldState & LVIS_SELECTED) != 0 ||
        change->iItem < 0)
        return;
    m_number.SetVal(formkit::ListSeqOfRow(m_attributes, change->iItem) + 1);
    m_number.DisplayValText();
}

void GenkyoChg::OnAttributeHeader(NMHDR* notify, LRESULT* result) {
    formkit::SortListByColumn(m_attributes, reinterpret_cast<const NMLISTVIEW*>(notify)->iSubItem,
                              &m_sortMask);
    *result = 0;
}

void GenkyoChg::OnNumberLeft() {
    if (m_number.EnterFocus() != 0 && !m_number.IsNull())
        ShowAttribute(m_number.GetVal());
}

void GenkyoChg::OnRemoveMember() {
    const int row = formkit::ListSelectedRow(m_memberList);
    if (row < 0)
        return;
    // Read before the row is deleted, because afterwards the same row number belongs to the next
    // row.
    const auto member = static_cast<size_t>(RowData(m_memberList, row));
    if (member < m_removed.size())
        m_removed[member] = true;
    ::SendMessage(m_memberList, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
    ShowMemberCount(RowCount(m_memberList));
}

void GenkyoChg::OnOK() {
    AttrRecord chosen{}, current{};
    if (m_number.IsNull() || JZokuseiFileZnoGet(m_number.GetVal(), &chosen) != 0 ||
        RowCount(m_memberList) == 0)
        return;
    // Changes go into a copy, so after a refused write another attempt starts again from the
    // figure as it was read.
    GenHeadRec head = m_head;
    const bool known = JZokuseiFileZnoGet(head.attribute, &current) == 0;
    // With the attribute unchanged, the figure keeps its own layer and colour, even where they
    // differ from the attribute's.
    if (chosen.number != head.attribute) {
        head.attribute = chosen.number;
        // The figure's layer number is one higher than the attribute's: 0 becomes 1.
        head.layer = chosen.layer + 1;
        head.colour = chosen.colour;
    }
    // Going from one line attribute to another keeps the line type and width. They are replaced
    // when the class differs, or when the old attribute is unknown and there is nothing to
    // compare.
    if (!known || CnvZukeiNo(chosen.classCode) != CnvZukeiNo(current.classCode))
        TakeClass(&head, chosen);
    std::vector<int32_t> members;
    // The rest keep their order, and members that were never listed carry no flag and so pass
    // through. With index 2 of four removed, 0, 1 and 3 are written.
    for (size_t i = 0; i < m_members.size(); ++i)
        if (!m_removed[i])
            members.push_back(m_members[i]);
    // The write takes the id by pointer, so it is given a copy and m_id cannot change.
    int32_t id = m_id;
    if (MapdbGen_PutAll(&id, static_cast<int32_t>(members.size()), members.data(), head) != 0) {
        formkit::WriteErrorBox(m_hWnd);
        return;
    }
    EndDialog(IDOK);
}

} // namespace olza::tableobs
