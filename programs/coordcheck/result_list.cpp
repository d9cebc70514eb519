#include "programs/coordcheck/result_list.h"

#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/check_work.h"

#include "libs/formkit/column_width.h"
#include "libs/pointstore/point_list_hold.h"

#include <algorithm>

namespace olza::coordcheck {

namespace {

// The columns fitted to their words and texts, and each at least as wide as the widest value it
// shows: before the first measurement the columns stand as they will once measured, instead of
// crowding to their header words and moving when the values come.
void FitColumns(HWND list) {
    formkit::FitColumnsToWords(list);
    constexpr int kInsets = 6; // three pixels either side, as the list's own fit
    for (int c = 0; c < kResultColumns; ++c) {
        const int room = static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0,
                                                      reinterpret_cast<LPARAM>(ResultColumnSample(c)))) +
                         kInsets;
        if (SendMessage(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0) < room)
            SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), MAKELPARAM(room, 0));
    }
}

} // namespace

void ResultList::Fill(CListCtrl& list) {
    m_list = &list;
    const CheckWork& w = CheckWork::Get();
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (m_columnsOn != &list) {
        m_columnsOn = &list;
        for (int c = 0; c < kResultColumns; ++c)
            list.InsertColumn(c, ResultColumnTitles()[size_t(c)],
                              ResultColumnRight(c) ? LVCFMT_RIGHT : LVCFMT_LEFT);
    }
    m_views.assign(size_t(w.count()), CheckPointView{});
    m_names.assign(size_t(w.count()), std::u16string());
    m_built.assign(size_t(w.count()), false);
    // A row per check point, its index the check point's; every text is asked for when shown.
    list.SetItemCount(w.count());
    // The headers' blanks would push DX past the screen's edge: widths follow the values.
    FitColumns(list.GetSafeHwnd());
    list.SetRedraw(TRUE);
}

void ResultList::DispInfo(NMLVDISPINFO* info) {
    const size_t i = static_cast<size_t>(info->item.iItem);
    if ((info->item.mask & LVIF_TEXT) == 0 || i >= m_views.size() || info->item.cchTextMax <= 0)
        return;
    Build(i);
    m_text = ResultCellText(m_views[i], info->item.iSubItem, m_names[i]);
    const size_t n = std::min(m_text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
    std::copy_n(m_text.c_str(), n, info->item.pszText);
    info->item.pszText[n] = 0;
}

void ResultList::Refresh(int i) {
    if (m_list == nullptr || i < 0 || size_t(i) >= m_views.size())
        return;
    m_built[size_t(i)] = false;
    Build(size_t(i));
    FitColumns(m_list->GetSafeHwnd());
    m_list->RedrawItems(i, i);
    Select(i);
}

void ResultList::Build(size_t i) {
    if (m_built[i])
        return;
    const CheckPointRecord& r = CheckWork::Get().point(static_cast<int>(i));
    m_views[i] = CheckGeometry::Get().MakeView(r);
    m_names[i] = GetPointName(r.pointNo);
    // The list shows the name without the blanks that pad it to its field's width: they would
    // widen the name column and push DX past the screen's edge.
    m_names[i].erase(m_names[i].find_last_not_of(u' ') + 1);
    m_built[i] = true;
}

const std::vector<CheckPointView>& ResultList::views() {
    // Every point's coordinates and name are read: the coordinate list stays open meanwhile.
    const pointstore::PointListHold points;
    for (size_t i = 0; i < m_views.size(); ++i)
        Build(i);
    return m_views;
}

void ResultList::Select(int i) {
    if (m_list == nullptr || i < 0)
        return;
    m_list->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(i, FALSE);
}

} // namespace olza::coordcheck
