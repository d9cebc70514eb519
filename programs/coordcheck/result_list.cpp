#include "programs/coordcheck/result_list.h"

#include "programs/coordcheck/check_texts.h"
#include "programs/coordcheck/check_work.h"

#include "platform/user/commctrl/listview.h"

namespace olza::coordcheck {

void ResultList::Fill(CListCtrl& list) {
    m_list = &list;
    const CheckWork& w = CheckWork::Get();
    const CheckGeometry& g = CheckGeometry::Get();
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int c = 0; c < kResultColumns; ++c)
        list.InsertColumn(c, ResultColumnTitles()[size_t(c)], ResultColumnRight(c) ? LVCFMT_RIGHT : LVCFMT_LEFT);
    for (int c = 0; c < kResultColumns; ++c)
        list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
    m_views.clear();
    m_views.reserve(size_t(w.count()));
    for (int i = 0; i < w.count(); ++i) {
        m_views.push_back(g.MakeView(w.point(i)));
        const int row = list.InsertItem(i, ResultColumnText(m_views.back(), 0).c_str());
        list.SetItemData(row, static_cast<DWORD_PTR>(i));
        SetRow(i);
    }
    list.SetRedraw(TRUE);
}

void ResultList::SetRow(int i) {
    for (int c = 0; c < kResultColumns; ++c)
        m_list->SetItemText(i, c, ResultColumnText(m_views[size_t(i)], c).c_str());
}

void ResultList::Refresh(int i) {
    if (m_list == nullptr || i < 0 || size_t(i) >= m_views.size())
        return;
    m_views[size_t(i)] = CheckGeometry::Get().MakeView(CheckWork::Get().point(i));
    SetRow(i);
    Select(i);
}

void ResultList::Select(int i) {
    if (m_list == nullptr || i < 0)
        return;
    m_list->SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(i, FALSE);
}

} // namespace olza::coordcheck
