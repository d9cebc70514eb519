/*
 * Fills and reads dialog controls, and runs the picker of point-number ranges. RangeList keeps no
 * copy of its rows: the list control is their only store, where Add writes formatted numbers and
 * Read parses the text back. Attach has to come first, since every other method reaches the
 * controls through the m_dialog and m_ids it sets.
 */
#include "utilities/filexfer/screen_parts.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"

#include <algorithm>
#include <cstdlib>

namespace olza::filexfer {
namespace {

// The value that stands for an empty field; it lies outside 1 to 99999, so no number typed there
// can be mistaken for it.
constexpr int kEmpty = 999999999;

// Gathers the digits of a cell and skips the rest, so the padding written by Add drops out: a
// padded 120 builds up as 1, 12, 120. A cell without digits gives -1, which Read takes as no last
// number.
int RowNumber(HWND list, int row, int column) {
    WCHAR text[32] = {};
    LVITEM lv{};
    lv.iSubItem = column;
    lv.pszText = text;
    lv.cchTextMax = 32;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&lv));
    int v = 0;
    bool any = false;
    for (const WCHAR* p = text; *p != 0; ++p) {
        if (*p >= u'0' && *p <= u'9') {
            v = v * 10 + (*p - u'0');
            any = true;
        }
    }
    return any ? v : -1;
}

} // namespace

void FillCombo(CWnd* dialog, int id, std::initializer_list<const char16_t*> entries, int selected) {
    HWND combo = ::GetDlgItem(dialog->GetSafeHwnd(), id);
    // Emptied first, so that filling the same box again does not double its entries.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (const char16_t* e : entries)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e));
    const int count = static_cast<int>(entries.size());
    // An index outside the entries falls back to the first: with three entries, 3 and -1 both
    // select 0.
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected >= 0 && selected < count ? selected : 0),
                0);
}

int ComboIndex(CWnd* dialog, int id) {
    // CB_GETCURSEL gives -1 when nothing is selected, and that is passed on.
    return static_cast<int>(SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), id), CB_GETCURSEL, 0, 0));
}

void EnableItem(CWnd* dialog, int id, bool on) {
    ::EnableWindow(::GetDlgItem(dialog->GetSafeHwnd(), id), on ? TRUE : FALSE);
}

HWND RangeList::List() const {
    return ::GetDlgItem(m_dialog->GetSafeHwnd(), m_ids.list);
}

void RangeList::Attach(TDialog* dialog, Ids ids) {
    m_dialog = dialog;
    m_ids = ids;
    dialog->LinkEdit(m_from, ids.from, kEmpty, 1, 99999, 5);
    dialog->LinkEdit(m_to, ids.to, kEmpty, 1, 99999, 5);
    HWND list = List();
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    // Eight wide letters leave room for the six characters Add writes.
    const int width =
        static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(u"OOOOOOOO")));
    const char16_t* titles[] = {u"From", u"To"};
    for (int c = 0; c < 2; ++c) {
        LVCOLUMN col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        col.fmt = LVCFMT_LEFT;
        col.cx = width;
        col.pszText = const_cast<WCHAR*>(titles[c]);
        SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
    }
}

bool RangeList::Add() {
    int from = m_from.GetVal();
    int to = m_to.GetVal();
    if (from == kEmpty && to == kEmpty)
        return false;
    if (from == kEmpty)
        from = to;
    if (to == kEmpty)
        to = from;
    // Ordered here because the display loops from first to last and would show nothing for a
    // reversed range; 20 and 5 become 5 to 20.
    if (from > to)
        std::swap(from, to);
    HWND list = List();
    const int row = rows();
    std::u16string first = format(u"%6d", from);
    // A single number leaves the second column blank: 7 and 7 are stored as 7 and nothing, and
    // Read makes 7 to 7 of it again.
    std::u16string last = to > from ? format(u"%6d", to) : std::u16string();
    LVITEM lv{};
    lv.mask = LVIF_TEXT;
    lv.iItem = row;
    lv.pszText = first.data();
    // The index the control returns, not the one asked for, is used for the second column and the
    // scrolling.
    const int at = static_cast<int>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&lv)));
    lv.iSubItem = 1;
    lv.pszText = last.data();
    SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&lv));
    SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(at), FALSE);
    ::SetWindowText(::GetDlgItem(m_dialog->GetSafeHwnd(), m_ids.from), u"");
    ::SetWindowText(::GetDlgItem(m_dialog->GetSafeHwnd(), m_ids.to), u"");
    // The fields take the empty text as their value.
    m_from.GetVal();
    m_to.GetVal();
    m_dialog->GotoDlgCtrl(m_dialog->GetDlgItem(m_ids.from));
    return true;
}

void RangeList::RemoveSelected() {
    HWND list = List();
    // Starting from -1 searches from the first row on; -1 comes back when no row is selected.
    const int row =
        static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row >= 0)
        SendMessage(list, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
}

int RangeList::rows() const {
    return static_cast<int>(SendMessage(List(), LVM_GETITEMCOUNT, 0, 0));
}

Ranges RangeList::Read() const {
    Ranges out;
    HWND list = List();
    // Rows keep the order of the list and are neither sorted nor merged.
    for (int r = 0; r < rows(); ++r) {
        const int first = RowNumber(list, r, 0);
        const int last = RowNumber(list, r, 1);
        out.emplace_back(first, last < 0 ? first : last);
    }
    return out;
}

void RangeList::Clear() {
    SendMessage(List(), LVM_DELETEALLITEMS, 0, 0);
}

void RangeList::Enable(bool on) {
    // Only the controls are switched; the rows stay in the list and are there again when it is
    // enabled.
    for (int id : {m_ids.from, m_ids.to, m_ids.add, m_ids.remove, m_ids.list})
        EnableItem(m_dialog, id, on);
}

} // namespace olza::filexfer
