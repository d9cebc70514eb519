#pragma once
// The modal pickers of the TP screens: the TP search (143) makes a TP of the current run, or the
// new one, current; the TP point list (134) picks a TP point observed before the current TP.

#include "libs/formkit/tdialog.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::profobs {

class TpSearchDialog : public TDialog {
public:
    TpSearchDialog();
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnItemChanged(NMHDR*, LRESULT* result);
    void OnDoubleTap(NMHDR*, LRESULT* result);
    void OnNew();
    void OnFigureOn();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void WriteCounter();
    // The profile of the selected TP alone, computed by the service.
    void DrawTp(int row);
    CListCtrl m_list;
    int m_drawn = -1; // the row the figure shows
};

// `row` is the row of the points before the current TP, in list order: in, the one selected at
// the start (-1 none); out, the one chosen.
class TpPointListDialog : public TDialog {
public:
    explicit TpPointListDialog(int* row);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnDoubleTap(NMHDR*, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int* m_row;
    CListCtrl m_list;
};

} // namespace olza::profobs
