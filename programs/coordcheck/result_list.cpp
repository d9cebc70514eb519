#include "programs/coordcheck/result_list.h"

#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/check_work.h"

#include <algorithm>

namespace olza::coordcheck {

void ResultList::Fill(CListCtrl& list) {
    m_list = &list;
    const CheckWork& w = CheckWork::Get();
    const CheckGeometry& g = CheckGeometry::Get();
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (m_columnsOn != &list) {
        m_columnsOn = &list;
        for (int c = 0; c < kResultColumns; ++c)
            list.InsertColumn(c, ResultColumnTitles()[size_t(c)], ResultColumnRight(c) ? LVCFMT_RIGHT : LVCFMT_LEFT);
        for (int c = 0; c < kResultColumns; ++c)
            list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
    }
    m_views.clear();
    m_names.clear();
    m_views.reserve(size_t(w.count()));
    m_names.reserve(size_t(w.count()));
    for (int i = 0; i < w.count(); ++i) {
        m_views.push_back(g.MakeView(w.point(i)));
        m_names.push_back(GetPointName(w.point(i).pointNo));
    }
    // A row per check point, its index the check point's; every text is asked for when shown.
    list.SetItemCount(w.count());
    list.SetRedraw(TRUE);
}

void ResultList::DispInfo(NMLVDISPINFO* info) {
    const size_t i = static_cast<size_t>(info->item.iItem);
    if ((info->item.mask & LVIF_TEXT) == 0 || i >= m_views.size() || info->item.cchTextMax <= 0)
        return;
    m_text = ResultCellText(m_views[i], info->item.iSubItem, m_names[i]);
    const size_t n = std::min(m_text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
    std::copy_n(m_text.c_str(), n, info->item.pszText);
    info->item.pszText[n] = 0;
}

void ResultList::Refresh(int i) {
    if (m_list == nullptr || i < 0 || size_t(i) >= m_views.size())
        return;
    m_views[size_t(i)] = CheckGeometry::Get().MakeView(CheckWork::Get().point(i));
    m_names[size_t(i)] = GetPointName(CheckWork::Get().point(i).pointNo);
    m_list->RedrawItems(i, i);
    Select(i);
}

void ResultList::Select(int i) {
    if (m_list == nullptr || i < 0)
        return;
    m_list->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(i, FALSE);
}

} // namespace olza::coordcheck
