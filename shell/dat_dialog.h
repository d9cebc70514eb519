#pragma once
// DatDialog: the work-record tab. A program filter on top; below it the site's work records of
// the filtered program with check boxes, sortable by each column; buttons to recalculate,
// correct, delete and clear them.

#include "shell/page_style.h"

#include "platform/mfc/form_view.h"
#include "platform/mfc/list_ctrl.h"

#include <array>
#include <map>
#include <string>

class DatDialog : public CFormView {
    DECLARE_DYNCREATE(DatDialog)
public:
    DatDialog();
    ~DatDialog() override;

    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Orders two rows by a column: work-record numbers numerically, the texts in character
    // order; a strict weak order (equal keys compare equal), times the column's direction.
    int CompareRows(LPARAM a, LPARAM b, int column) const;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnFilterChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnRecordChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnRecordClick(NMHDR* pNotify, LRESULT* pResult);
    void OnRecordDoubleTap(NMHDR* pNotify, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNotify, LRESULT* pResult);
    void OnRecordKey(NMHDR* pNotify, LRESULT* pResult);
    void OnAll();
    void OnCalc();
    void OnDelete();
    void OnCorrect();
    void OnClearAll();
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgDone(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillFilter(int preselect);
    void FillRecords();
    void RefreshButtons();
    void SetChecked(int row, bool checked);
    bool IsChecked(int row) const;
    int TickedCount() const;

    int m_filterIndex = -1;
    int m_filterProgram = 0;
    std::array<int, 5> m_sortDirections{1, 1, 1, 1, 1};
    CListCtrl m_filter;
    CListCtrl m_records;
    CFont m_boldFont;
    olza::shell::PageStyle m_style;
    // Each row's column texts by its work-record number.
    std::map<LPARAM, std::array<std::u16string, 5>> m_rowTexts;
};
