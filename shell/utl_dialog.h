#pragma once
// UtlDialog: the utility tab. Six categories on the left; the items of the chosen one on the
// right, each run at once through its utility library or the instrument library's own dialog.

#include "shell/page_style.h"

#include "platform/mfc/form_view.h"
#include "platform/mfc/list_box.h"
#include "platform/mfc/list_ctrl.h"

class UtlDialog : public CFormView {
    DECLARE_DYNCREATE(UtlDialog)
public:
    UtlDialog();
    ~UtlDialog() override;

    void OnInitialUpdate() override;
    int current_category() const { return m_category; }
    // What an item of a category runs: the utility library and the item number it is given, or
    // (null library) the instrument library's dialog of that number.
    static int ItemCall(int category, int item, const char16_t** library);

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnCategoryChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnItemChanged();
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillItems();

    int m_category = -1;
    CListCtrl m_categories;
    CListBox m_items;
    olza::shell::PageStyle m_style;
};
